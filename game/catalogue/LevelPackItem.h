#pragma once

#include "engine/core/Reflect.h"
#include "game/catalogue/EnumSettingsActivity.h"
#include "game/catalogue/StateType.h"

#include <vector>

namespace game {

// One level of the catalogue: its id (the template "Levels/Level{id}"), where it may stand in a
// sequence and which behaviours the agent gets in it.
struct LevelPackItem {
    int ID = 0;
    float Difficulty = 0.0f; // the designers' rating; the game does not read it
    EnumSettingsActivity ActivityFlag = EnumSettingsActivity::GAME;
    bool WithoutEnemy = false; // designers' flags, not read by the game
    bool WideRoad = false;
    bool SimpleFinish = false;
    bool IsBonus = false;     // stands 5th and 10th in a block of ten
    bool IsBossLevel = false; // stands 9th in a block of ten; shows the boss window
    std::vector<StateType> Behaviours = {StateType::Shoot, StateType::Defence, StateType::Breaking};

    void Reflect(engine::Reflector& r) {
        r.Field("ID", ID);
        r.Field("Difficulty", Difficulty);
        r.Field("ActivityFlag", ActivityFlag);
        r.Field("WithoutEnemy", WithoutEnemy);
        r.Field("WideRoad", WideRoad);
        r.Field("SimpleFinish", SimpleFinish);
        r.Field("IsBonus", IsBonus);
        r.Field("IsBossLevel", IsBossLevel);
        r.Field("Behaviours", Behaviours);
    }
};

} // namespace game
