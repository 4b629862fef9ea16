/*
 * Supplies the shared configuration if none is set yet, then drives a unit through two steps that
 * each happen once: taking its pose and dying. Update looks up the unit and its model afresh every
 * frame, and until both exist neither step runs and the age stands still.
 */
#include "game/units/FigurePose.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/Configs.h"
#include "game/units/Health.h"
#include "game/units/Unit.h"

#include <memory>

namespace game {

void FigurePose::Awake() {
    if (Configs::Game() != nullptr || !engine::Assets::Exists(BUNDLE_PATH)) {
        return;
    }
    auto configs = std::make_shared<Configs>();
    configs->Load(std::make_unique<BufferStream>(engine::Assets::ReadBytes(BUNDLE_PATH)));
    Configs::SetGame(configs);
}

// The weapon is drawn on the first frame after the unit's own first frame made the weapons.
void FigurePose::Update() {
    Unit* unit = GetComponent<Unit>();
    ModelController* model = unit ? unit->modelController() : nullptr;
    if (model == nullptr) {
        return;
    }
    if (!_posed && model->weaponCount() > 0) {
        // Set even when nothing is to be drawn, so posed() means that the weapons exist, not that
        // one is in hand.
        _posed = true;
        if (_draw) {
            model->SwitchWeapon(_weapon);
        }
    }
    _age += engine::Time::deltaTime();
    // An age that passes the limit before the health is initialised is not lost: the test repeats
    // each frame, and the kill comes once Kill would take effect.
    if (!_killed && _dieAfter >= 0.0f && _age >= _dieAfter && unit->health() != nullptr &&
        unit->health()->isInitialised()) {
        _killed = true;
        unit->health()->Kill();
    }
}

void FigurePose::Reflect(engine::Reflector& r) {
    r.Field("weapon", _weapon);
    r.Field("draw", _draw);
    r.Field("dieAfter", _dieAfter);
}

} // namespace game
