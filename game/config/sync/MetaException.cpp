/*
 * Puts the error code's name into the text that SyncSafe logs.
 */
#include "game/config/sync/MetaException.h"

#include <string>

namespace game {

MetaException::MetaException(MetaIoError code)
    : std::runtime_error("MetaException: " + std::string(MetaIoErrorName(code))), err(code) {}

} // namespace game
