#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// JSON text from outside the program (content files, the player's data folder, the remote
// configuration), parsed with its nesting bounded. nlohmann's parser keeps its own stack, but
// copying, comparing and dumping a value recurse once per level, and so do the template parser
// and the object tree built from it: a file nested 20 000 deep would end the game by stack
// overflow, and a deep template path costs memory quadratic in its depth. The parse callback
// refuses the level past MAX_DEPTH as soon as it opens, before anything below it is built.
class JsonText {
public:
    // Objects and arrays inside one another, the top one counting 1. The game's deepest file
    // (a figure's bone tree) is 16 deep; the loaders of the object tree use the same limit for
    // objects inside objects.
    static constexpr int MAX_DEPTH = 100;

    // The value of text. A fault throws AssetError naming `file`, for a level too deep also the
    // path to it ("children[0].children[0]"), and what was wrong (nlohmann's reason and position
    // for a syntax error, a number out of range), never the text around it.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    // The same for callers that report by themselves: nothing, with the reason in `error`
    // ("line 1, column 3: syntax error ..." or "nested deeper than 100 levels at a[0]...").
    static std::optional<nlohmann::json> TryParse(std::string_view text, std::string& error);
};

} // namespace engine
