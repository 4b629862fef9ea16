/*
 * Passes a vehicle's moving flag on to an animator looked up once on waking; without an animator
 * the flag is dropped.
 */
#include "game/units/DesignAnimator.h"

#include "engine/anim/Animator.h"

namespace game {

DesignAnimator::DesignAnimator(const DesignAnimator& other) : engine::Component(other) {}

void DesignAnimator::Awake() {
    _animator = GetComponentInChildren<engine::Animator>(true);
}

void DesignAnimator::Moving(bool /*moving*/) {}

void Robot::Moving(bool moving) {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool(MOVING, moving);
    }
}

} // namespace game
