#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A failure of the configuration bundle in strict mode; what() is the failure's text, exactly as
// the game reports it ("Bad config read 12 DATA_MISSING", "Unknown format", ...).
class ConfigsError : public std::runtime_error {
public:
    explicit ConfigsError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace game
