#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// The levels won at least once, stored under "skulls" as the JSON object {"ids":[...]}.
struct SkullID {
    std::vector<int> ids;

    std::string ToJson() const;
    // The record of a stored text; nullopt when the text is not such an object.
    static std::optional<SkullID> FromJson(const std::string& text);
};

} // namespace game
