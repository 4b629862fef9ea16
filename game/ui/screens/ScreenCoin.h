#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

// One coin flying over the interface into the coin counter: it spins while it waits and flies,
// takes an arc to the counter, shrinks to the counter's coin as it arrives, tells OnArrive and
// goes. Positions are in its parent's space (the window it flies over), where the counter's
// place is given.
class ScreenCoin : public engine::Component {
public:
    static constexpr float FLIGHT_TIME = 0.45f; // seconds from its place to the counter
    static constexpr float SPIN_SPEED = 6.5f;   // radians a second about the screen's upright

    ScreenCoin() = default;
    ScreenCoin(const ScreenCoin& other) : Component(other) {}

    engine::Event<> OnArrive;

    // Flies to the counter's place (in the parent's space) at the size of the counter's coin;
    // the coin is destroyed on arrival. A second call while it flies does nothing.
    void MoveToCounter(const glm::vec3& target, const glm::vec3& arrivalScale);
    bool isFlying() const { return _flying; }
    // The coin's lean, about which it spins; a random one makes a handful of coins glint apart.
    void SetTilt(const glm::quat& tilt) { _tilt = tilt; }

    void Update() override;

private:
    engine::Routine Fly(glm::vec3 target, glm::vec3 arrivalScale);

    glm::quat _tilt{1.0f, 0.0f, 0.0f, 0.0f};
    float _spin = 0.0f; // the turn about the upright, radians
    bool _flying = false;
};

} // namespace game
