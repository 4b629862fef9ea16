// Arbitrary command lines through the launch option parser. The input is split at NUL bytes
// into arguments. A command line is either refused with a reason or gives options that the
// game can run with.

#include "apps/rushline/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    try {
        const game::LaunchOptions o = game::CommandLine::Parse(args);
        const bool runnable = std::isfinite(o.fixedDt) && o.fixedDt > 0.0 &&
                              (!o.seconds || (std::isfinite(*o.seconds) && *o.seconds >= 0.0)) &&
                              (!o.frames || *o.frames >= 0) && std::isfinite(o.remoteConfigDelay) &&
                              o.remoteConfigDelay >= 0.0 && o.screenshot.empty() == !o.screenshotAt;
        if (!runnable) {
            std::abort();
        }
    } catch (const game::LaunchOptionError& e) {
        if (std::string_view(e.what()).empty()) {
            std::abort(); // a refusal always says why
        }
    }
    return 0;
}
