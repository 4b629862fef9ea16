#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace game {

// What a content check looks at.
struct ContentCheckContext {
    std::filesystem::path assetsDir; // the asset root of the run
};

// The checks that `rushline --check-content` runs over the game's content. A layer that owns
// content (templates, data assets, the configuration bundle) adds its checks at start, from
// code the executable calls, so that a static library's registration is never dropped by the
// linker.
class ContentChecks {
public:
    // A check returns the problems it found, each naming the file and what is wrong there.
    using Check = std::function<std::vector<std::string>(const ContentCheckContext&)>;

    static void Add(std::string name, Check check); // a later check of the same name replaces it
    static void Clear();
    static std::size_t Count();

    // Runs every check and writes one line per problem and a summary to out; returns the exit
    // code: 0 when nothing was found (or there is nothing to check), 1 otherwise.
    static int Run(const ContentCheckContext& context, std::ostream& out);
};

} // namespace game
