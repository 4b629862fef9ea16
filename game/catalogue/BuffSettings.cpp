#include "game/catalogue/BuffSettings.h"

#include "engine/locale/Localization.h"

namespace game {

// Keeps only the kinds in use; the order of loading is the catalogue's order.
BuffSettings::BuffSettings(std::vector<BuffConfig> loaded) {
    for (BuffConfig& config : loaded) {
        if (config.ActiveFlag == 0) {
            _loadedBuffs.push_back(std::move(config));
        }
    }
}

// The first kind whose first level is exactly of that class.
const BuffConfig* BuffSettings::Find(std::type_index kind) const {
    for (const BuffConfig& config : _loadedBuffs) {
        if (config.Levels.empty() || !config.Levels.front()) {
            continue;
        }
        const auto& first = *config.Levels.front();
        if (std::type_index(typeid(first)) == kind) {
            return &config;
        }
    }
    return nullptr;
}

// The number of levels of the kind, 0 when it is missing.
int BuffSettings::MaxLevelOf(std::type_index kind) const {
    const BuffConfig* config = Find(kind);
    return config ? int(config->Levels.size()) : 0;
}

// The designers write a term; the player reads its translation.
bool BuffSettings::TryGetTitleOf(std::type_index kind, std::string& title) const {
    const BuffConfig* config = Find(kind);
    title = config ? engine::Localization::Translate(config->Title) : "Error";
    return config != nullptr;
}

// Searches every kind for the object itself, not for an equal one.
int BuffSettings::GetBuffLevelData(const BaseBuff& buff) const {
    for (const BuffConfig& config : _loadedBuffs) {
        for (std::size_t i = 0; i < config.Levels.size(); ++i) {
            if (config.Levels[i].get() == &buff) {
                return int(i) + 1;
            }
        }
    }
    return 1;
}

} // namespace game
