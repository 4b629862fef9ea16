#pragma once

#include "game/util/LaunchOptions.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

// A command line the game cannot run with; the message is the reason, naming the option.
class LaunchOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rushline command line: "--name value" or "--name=value" per option, parsed into the
// launch values that the game's layers read (game/util/LaunchOptions.h).
struct CommandLine {
    // Parses the arguments after the program name; throws LaunchOptionError.
    static LaunchOptions Parse(std::span<const std::string_view> args);
    // Reads what the options name that must be there before the run starts: the --remote-config
    // file (a source with "://" is an address, fetched later), into remoteConfigContent. A file
    // that is missing, not a plain file, unreadable or larger than MAX_REMOTE_CONFIG_BYTES is a
    // bad option: throws LaunchOptionError naming it and why.
    static void ReadFiles(LaunchOptions& options);
    static constexpr std::uintmax_t MAX_REMOTE_CONFIG_BYTES = 1 << 20;
    static std::string HelpText(); // one line per option
};

} // namespace game
