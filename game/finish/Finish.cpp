#include "game/finish/Finish.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/movement/JumpCurve.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/Unit.h"

#include <glm/geometric.hpp>

#include <memory>

namespace game {

namespace {

// The finish jump: a parabola from the take-off to a landing as high, `height` above the line
// between them at its middle.
class FinishArc : public JumpCurve {
public:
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

Finish::Finish(const Finish& other)
    : Component(), _enemiesTransform(other._enemiesTransform), _jumpLength(other._jumpLength),
      _jumpHeight(other._jumpHeight), _maxActionTime(other._maxActionTime) {}

void Finish::Reflect(engine::Reflector& r) {
    r.Field("enemiesTransform", _enemiesTransform);
    r.Field("jumpLength", _jumpLength);
    r.Field("jumpHeight", _jumpHeight);
    r.Field("maxActionTime", _maxActionTime);
}

void Finish::StartAction(Unit& player) {
    if (_acting) {
        return;
    }
    _player = engine::Ref<Unit>(&player);
    _acting = true;
    PlayerMovement* movement = player.movement();
    if (movement && _jumpLength > 0.0f && !movement->isJump()) {
        const glm::vec3 from = player.transform().position();
        const glm::vec3 to = from + glm::vec3(0.0f, 0.0f, _jumpLength);
        movement->Jump(std::make_shared<FinishArc>(from, to, _jumpHeight));
    }
    StartRoutine(WaitForLanding());
}

// Ends once the agent is back on the ground (a frame later when there is no jump, so that the
// level has set the sequence up first), or when the time is up.
engine::Routine Finish::WaitForLanding() {
    const double start = engine::Time::time();
    do {
        co_await engine::NextFrame{};
    } while (_player && _player->movement() && _player->movement()->isJump() &&
             engine::Time::time() - start < _maxActionTime);
    EndAction();
}

void Finish::EndAction() {
    if (!_acting) {
        return;
    }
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
}

} // namespace game
