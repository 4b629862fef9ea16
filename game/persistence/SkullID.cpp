#include "game/persistence/SkullID.h"

#include <nlohmann/json.hpp>

namespace game {

std::string SkullID::ToJson() const {
    return nlohmann::json{{"ids", ids}}.dump();
}

// Accepts only an object whose "ids" is an array of integers: other tools read this key too.
std::optional<SkullID> SkullID::FromJson(const std::string& text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    SkullID record;
    const auto ids = json.find("ids");
    if (ids == json.end()) {
        return record;
    }
    if (!ids->is_array()) {
        return std::nullopt;
    }
    for (const nlohmann::json& id : *ids) {
        if (!id.is_number_integer()) {
            return std::nullopt;
        }
        record.ids.push_back(id.get<int>());
    }
    return record;
}

} // namespace game
