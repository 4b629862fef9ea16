/*
 * Runs the finish action from the agent's take-off to OnEnd. StartAction marks the action as
 * running, throws the agent along a parabola and starts a routine that polls the jump each frame.
 * When the jump is over the routine calls OnLanded, which ends the action here and which
 * subclasses override to hold the agent instead. The acting flag guards both ends, so a start
 * during an action and an end without one do nothing. The grid fade runs apart from this, driven
 * by the reported distances.
 */
#include "game/finish/Finish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/finish/IFinishStage.h"
#include "game/movement/JumpCurve.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/IdleState.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"
#include "game/units/Unit.h"

#include <glm/geometric.hpp>

#include <memory>

namespace game {

namespace {

// The finish jump: a parabola from the take-off to a landing as high, `height` above the line
// between them at its middle.
class FinishArc : public JumpCurve {
public:
    // The length is the sum of 32 straight chords between points on the arc, so it comes out
    // slightly under the true length when the arc is curved.
    FinishArc(const glm::vec3& from, const glm::vec3& to, float height)
        : _from(from), _to(to), _height(height) {
        constexpr int PIECES = 32;
        glm::vec3 previous = GetPoint(0.0f);
        for (int i = 1; i <= PIECES; ++i) {
            const glm::vec3 point = GetPoint(float(i) / float(PIECES));
            _length += glm::length(point - previous);
            previous = point;
        }
    }
    glm::vec3 GetPoint(float t) const override {
        // The term 4t(1-t) is 0 at both ends and 1 at t = 0.5, so a height of 3 adds 4 * 3 * 0.5 *
        // 0.5 = 3 metres at the middle.
        return _from + (_to - _from) * t + glm::vec3(0.0f, 4.0f * _height * t * (1.0f - t), 0.0f);
    }
    float GetDistance() const override { return _length; }

private:
    glm::vec3 _from;
    glm::vec3 _to;
    float _height;
    float _length = 0.0f;
};

} // namespace

// The player, grid, acting flag and last distance are left out of the list and so start from their
// defaults. A new designer setting has to be added here as well as in Reflect, or copies lose it.
Finish::Finish(const Finish& other)
    : Component(), _enemiesTransform(other._enemiesTransform), _finishGrid(other._finishGrid),
      _gridTint(other._gridTint), _jumpLength(other._jumpLength), _jumpHeight(other._jumpHeight),
      _maxActionTime(other._maxActionTime) {}

void Finish::Reflect(engine::Reflector& r) {
    r.Field("enemiesTransform", _enemiesTransform);
    r.Field("finishGrid", _finishGrid);
    r.Field("gridTint", _gridTint);
    r.Field("jumpLength", _jumpLength);
    r.Field("jumpHeight", _jumpHeight);
    r.Field("maxActionTime", _maxActionTime);
}

IFinishStage* Finish::stage() {
    return IFinishStage::Current();
}

void Finish::Start() {
    Init();
}

void Finish::Init() {
    _grid.Init(_finishGrid.get(), _gridTint);
}

void Finish::StartAction(Unit& player) {
    if (_acting) {
        return;
    }
    _player = engine::Ref<Unit>(&player);
    _acting = true;
    PlayerMovement* movement = player.movement();
    // An agent already in a jump keeps that one, and the watch below then waits for it to end.
    if (movement && _jumpLength > 0.0f && !movement->isJump()) {
        const glm::vec3 from = player.transform().position();
        const glm::vec3 to = from + glm::vec3(0.0f, 0.0f, _jumpLength);
        movement->Jump(std::make_shared<FinishArc>(from, to, _jumpHeight));
    }
    StartRoutine(WatchJump());
}

// Waits until the agent is back on the ground (a frame at least, so that the level has set the
// sequence up first), or until the safety time is up.
engine::Routine Finish::WatchJump() {
    const double start = engine::Time::time();
    do {
        co_await engine::NextFrame{};
    } while (_acting && _player && _player->movement() && _player->movement()->isJump() &&
             engine::Time::time() - start < _maxActionTime);
    // EndAction may have run during the wait, and a finished action must not report a landing.
    if (_acting) {
        OnLanded();
    }
}

void Finish::OnLanded() {
    EndAction();
}

void Finish::HoldPlayer() {
    Unit* player = _player.get();
    // After a timeout the agent can still be in the air; it is then left to its jump rather than
    // put into the idle state.
    if (!player || !player->IsAlive() || (player->movement() && player->movement()->isJump())) {
        return;
    }
    player->ChangeState(std::make_shared<IdleState>());
    if (ModelController* model = player->modelController(); model && model->lookController()) {
        model->lookController()->LootAtWorldPosition(TargetsPosition());
    }
}

void Finish::EndAction() {
    if (!_acting) {
        return;
    }
    // Cleared before the event is raised, so a listener that calls EndAction again returns at once
    // and OnEnd is not raised twice.
    _acting = false;
    OnEnd.Invoke();
}

glm::vec3 Finish::TargetsPosition() const {
    if (engine::Transform* targets = _enemiesTransform.get()) {
        return targets->position();
    }
    return transform().position();
}

void Finish::TryShowFinishGrid(float remainDistance) {
    _lastRemainDistance = remainDistance;
    _grid.Report(remainDistance);
}

} // namespace game
