#pragma once

#include "engine/core/Reflect.h"
#include "game/catalogue/EnumSettingsActivity.h"
#include "game/catalogue/LevelPackItem.h"

#include <vector>

namespace game {

// A group of levels in the catalogue; a tutorial pack's levels are played first, once.
struct LevelPack {
    bool IsTutorial = false;
    EnumSettingsActivity ActivityFlag = EnumSettingsActivity::GAME;
    std::vector<LevelPackItem> Levels;

    void Reflect(engine::Reflector& r) {
        r.Field("IsTutorial", IsTutorial);
        r.Field("ActivityFlag", ActivityFlag);
        r.Field("Levels", Levels);
    }
};

} // namespace game
