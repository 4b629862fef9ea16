/*
 * Start makes the look point and a default target, and Update moves the point toward whichever
 * target is current. The Loot methods put another target in place and SetDefaultState brings the
 * default back. Changing target never moves the point itself, so the gaze glides over from where
 * it was.
 */
#include "game/units/LookAtObjectController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game {

LookAtObjectController::LookAtTransform::LookAtTransform(engine::Transform* target,
                                                         const glm::vec3& offset)
    : _target(target), _offset(offset) {
    // Gives a valid position at once, before the controller's next Update.
    Update(0.0f);
}

void LookAtObjectController::LookAtTransform::Update(float /*deltaTime*/) {
    if (engine::Transform* target = _target.get()) {
        _position = target->position() + _offset;
    }
}

// The copy gets no point or targets, as sharing them would tie it to the original figure; its own
// Start makes them.
LookAtObjectController::LookAtObjectController(const LookAtObjectController& other)
    : engine::Component(other), _moveSpeed(other._moveSpeed), _lookHeight(other._lookHeight) {}

void LookAtObjectController::Reflect(engine::Reflector& r) {
    r.Field("moveSpeed", _moveSpeed);
    r.Field("lookHeight", _lookHeight);
}

void LookAtObjectController::Start() {
    engine::Transform* parent = transform().parent();
    // The point hangs beside the figure, not under it, so the figure's own turns and steps do not
    // carry it past the speed limit.
    engine::GameObject* point =
        world().CreateObject(LOOK_POINT_NAME, parent ? &parent->gameObject() : nullptr);
    const glm::vec3 ahead =
        DEFAULT_DISTANCE * transform().forward() + glm::vec3(0.0f, _lookHeight, 0.0f);
    point->transform().SetLocalPosition(ahead);
    _lookAtObject = &point->transform();
    // The offset keeps the facing the figure has now: facing +z with a look height of 1.5 it is
    // (0, 1.5, 2), and later turns do not change it.
    _defaultTarget = std::make_shared<LookAtTransform>(&transform(), ahead);
    // A target chosen before Start is kept.
    if (!_target) {
        _target = _defaultTarget;
    }
}

void LookAtObjectController::Update() {
    const float deltaTime = engine::Time::deltaTime();
    // Refreshed even while another target is followed, so that a return to it finds the figure's
    // present place.
    if (_defaultTarget) {
        _defaultTarget->Update(deltaTime);
    }
    if (_target && _target != _defaultTarget) {
        _target->Update(deltaTime);
    }
    if (_lookAtObject && _target) {
        // At speed 10 and a frame of 0.02 s the point moves at most 0.2, and it stops on the
        // target instead of overshooting.
        _lookAtObject->SetPosition(engine::Mathf::MoveTowards(
            _lookAtObject->position(), _target->Position(), _moveSpeed * deltaTime));
    }
}

glm::vec3 LookAtObjectController::LookPosition() const {
    return _lookAtObject ? _lookAtObject->position() : transform().position();
}

void LookAtObjectController::SetDefaultState() {
    _target = _defaultTarget;
}

// The offset is taken in world axes, as LookAtTransform adds it: the point lands on `position`
// however the figure is turned, and moves on with the figure (the finish looks at a point while
// the agent flies toward it).
void LookAtObjectController::LootAtWorldPosition(const glm::vec3& position) {
    // With the figure at x = 5 and the position at x = 8 the offset is 3; once the figure reaches
    // 6, the target is at 9.
    _target = std::make_shared<LookAtTransform>(&transform(), position - transform().position());
}

void LookAtObjectController::LootAtTransform(engine::Transform* target, const glm::vec3& offset) {
    _target = std::make_shared<LookAtTransform>(target, offset);
}

} // namespace game
