#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A volume under a hole in the track: whoever with a movement enters it starts falling out of
// the level (PlayerMovement::Fall), and from then on nothing drives its body but gravity.
class FallTrigger : public engine::Component {
public:
    int falls() const { return _falls; } // units that started falling here
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _falls = 0;
};

} // namespace game
