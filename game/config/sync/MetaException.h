#pragma once

#include "game/config/reader/MetaIoError.h"

#include <stdexcept>

namespace game {

// A failed read or write inside one record operation; Meta::SyncSafe turns it back into err.
class MetaException : public std::runtime_error {
public:
    explicit MetaException(MetaIoError code);

    MetaIoError err;
};

} // namespace game
