#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

// The animated part of a vehicle model that its design effects tell when the vehicle moves.
// This base has nothing to animate; a model whose parts move (Robot) says what moving means.
class DesignAnimator : public engine::Component {
public:
    DesignAnimator() = default;
    DesignAnimator(const DesignAnimator& other); // finds its own animator when woken

    virtual void Moving(bool moving);
    engine::Animator* animator() const { return _animator.get(); }

    void Awake() override;

protected:
    engine::Ref<engine::Animator> _animator; // on the model or below it
};

// A walking vehicle: the animator's bool "Moving" follows the vehicle's movement.
class Robot : public DesignAnimator {
public:
    static constexpr const char* MOVING = "Moving";

    void Moving(bool moving) override;
};

} // namespace game
