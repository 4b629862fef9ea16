#pragma once

#include "engine/core/Component.h"
#include "game/units/ModelController.h"

namespace game {

// Holds a unit's figure in a pose for a showcase scene (the unit gallery): it draws a weapon
// once the unit has made its weapons and, when asked, kills the unit after a while so that the
// figure collapses as at death. A scene run on its own has no root object to load the game's
// configuration bundle, which the unit needs for its hit points: the pose loads it when nobody
// has, before the unit's first frame.
class FigurePose : public engine::Component {
public:
    static constexpr const char* BUNDLE_PATH = "ext_config/configs/packed_bundle";

    bool posed() const { return _posed; }

    void Awake() override;
    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    ModelController::WeaponType _weapon = ModelController::WeaponType::Range; // drawn at once
    bool _draw = true;
    float _dieAfter = -1.0f; // seconds of game time until the unit dies; < 0 never
    float _age = 0.0f;
    bool _posed = false;
    bool _killed = false;
};

} // namespace game
