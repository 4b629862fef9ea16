#pragma once

#include <stdexcept>
#include <string>

namespace game {

// Raised by the token reader for a malformed object: an undefined type byte, or a payload that
// the stream cannot deliver in full. The record boundary (Meta::SyncSafe) turns it into GENERIC.
class MsgPackFormatError : public std::runtime_error {
public:
    explicit MsgPackFormatError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace game
