/*
 * Keeps a weapon's subscription to its target's death, paces its shots and predicts where a moving
 * target can be hit. Start builds the pause from the designer's delay and Update runs it down;
 * both shot methods test and restart that one pause before handing over to a subclass's projectile
 * method. Aiming leaves the weapon's state alone: it solves for the meeting time from the muzzle
 * and turns that into a point.
 */
#include "game/units/BaseWeapon.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/units/ITarget.h"
#include "game/units/Unit.h"

#include <cmath>
#include <optional>

#include <glm/geometric.hpp>

namespace game {

namespace {

// The first moment, from now, at which a shot of bulletSpeed from the muzzle meets the target;
// none when it never does. c is never positive (it is minus the squared distance).
std::optional<float> MeetingTime(float a, float b, float c) {
    if (a == 0.0f) {
        // Bullet and target equally fast: the equation is linear.
        if (b == 0.0f) {
            return std::nullopt;
        }
        // Equal speeds of 10, the target coming head-on from 30 away: b = 600, c = -900, so t =
        // 1.5.
        const float t = -c / b;
        if (!std::isfinite(t) || t < 0.0f) {
            return std::nullopt;
        }
        return t;
    }
    const float discriminant = b * b - 4.0f * a * c;
    // Written as a negated test so that NaN, which fails any ordered comparison, is turned away
    // too.
    if (!(discriminant >= 0.0f) || !std::isfinite(discriminant)) {
        return std::nullopt;
    }
    const float root = std::sqrt(discriminant);
    const float t1 = (root - b) / (2.0f * a);
    const float t2 = (-b - root) / (2.0f * a);
    if (t1 < 0.0f && t2 < 0.0f) {
        return 0.0f; // the meeting lies in the past: shoot at where the target is
    }
    // With the bullet faster (a > 0) the roots have opposite signs and the larger one lies ahead;
    // with the target faster they share a sign, and the earlier meeting is taken.
    const float t = (t1 > 0.0f && t2 > 0.0f) ? std::min(t1, t2) : std::max(t1, t2);
    if (!std::isfinite(t) || t < 0.0f) {
        return std::nullopt;
    }
    return t;
}

} // namespace

// The list names the fields one by one, so a field added to the class keeps its default in copies
// until it is added here as well.
BaseWeapon::BaseWeapon(const BaseWeapon& other)
    : engine::Component(other), IWeapon(other), _rightHand(other._rightHand),
      _leftHand(other._leftHand), _bulletSpawn(other._bulletSpawn), _delay(other._delay),
      _delayAroundShoots(other._delayAroundShoots) {}

void BaseWeapon::Reflect(engine::Reflector& r) {
    r.Field("rightHand", _rightHand);
    r.Field("leftHand", _leftHand);
    r.Field("bulletSpawn", _bulletSpawn);
    r.Field("delay", _delay);
}

void BaseWeapon::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void BaseWeapon::SetOwnerUnit(Unit* owner) {
    _owner = owner;
}

// The pause is built here and not in the constructor because Reflect can still change _delay after
// construction.
void BaseWeapon::Start() {
    _delayAroundShoots = Delay(0.0f, _delay);
}

void BaseWeapon::Update() {
    _delayAroundShoots.Update(engine::Time::deltaTime());
}

void BaseWeapon::OnDisable() {
    RemoveTarget();
}

void BaseWeapon::OnDestroy() {
    RemoveTarget();
}

void BaseWeapon::SetTarget(ITarget* target) {
    if (_target && _target.get() != target) {
        _target->OnDie().Remove(this, &BaseWeapon::RemoveTarget);
    }
    _target = target;
    if (ITarget* held = _target.get()) {
        // Behaviour states pass the same target again on each tick; removing before adding keeps
        // it at a single subscription.
        held->OnDie().Remove(this, &BaseWeapon::RemoveTarget);
        held->OnDie().Add(this, &BaseWeapon::RemoveTarget);
    }
}

void BaseWeapon::RemoveTarget() {
    // The subscription has to go first, while the reference still leads to the target. A second
    // call, as when disabling is followed by destruction, finds nothing held.
    if (ITarget* held = _target.get()) {
        held->OnDie().Remove(this, &BaseWeapon::RemoveTarget);
    }
    _target.reset();
}

ShootResult BaseWeapon::Shoot() {
    if (!_delayAroundShoots.DelayIsOver()) {
        return ShootResult::WaitDelay;
    }
    _delayAroundShoots.SetDelay();
    UseProjectile();
    return ShootResult::Success;
}

ShootResult BaseWeapon::ShootSecondary() {
    if (!_delayAroundShoots.DelayIsOver()) {
        return ShootResult::WaitDelay;
    }
    _delayAroundShoots.SetDelay();
    UseSecondaryProjectile();
    return ShootResult::Success;
}

glm::vec3 BaseWeapon::BulletSpawnPosition() const {
    return _bulletSpawn ? _bulletSpawn->position() : transform().position();
}

glm::vec3 BaseWeapon::GetTargetPositionForHit(const ITarget& target,
                                              const glm::vec3& /*shootPosition*/,
                                              float bulletSpeed) const {
    const glm::vec3 muzzle = BulletSpawnPosition();
    const glm::vec3 straightAhead = muzzle + transform().forward();
    const glm::vec3 centre = target.GetCenter();
    const float speed = target.GetCurrentSpeed();
    if (!(bulletSpeed > 0.0f) || !std::isfinite(bulletSpeed) || !std::isfinite(speed)) {
        return straightAhead;
    }
    const glm::vec3 heading = target.GetForward();
    const glm::vec3 fromTarget = muzzle - centre;
    const float distance = glm::length(fromTarget);
    if (distance == 0.0f) {
        return centre;
    }
    // Squaring "distance from muzzle to target at t equals bulletSpeed * t" gives these
    // coefficients. A bullet of 20 after a target fleeing at 10 from 30 away: a = 300, b = -600, c
    // = -900, roots 3 and -1, so the aim is 30 ahead of the centre.
    const float a = bulletSpeed * bulletSpeed - speed * speed;
    const float b = 2.0f * glm::dot(fromTarget, heading * speed);
    const float c = -distance * distance;
    const std::optional<float> t = MeetingTime(a, b, c);
    if (!t) {
        return straightAhead;
    }
    return centre + heading * (speed * *t);
}

} // namespace game
