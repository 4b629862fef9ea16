#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerMovement;

// Marks the agent's object and keeps its movement at hand for whoever holds the agent by this
// component. Init is where the agent's own set-up goes; it has none yet.
class Player : public engine::Component {
public:
    void Init() {}
    PlayerMovement* movement() const { return _movement.get(); }

    void Awake() override;

private:
    engine::Ref<PlayerMovement> _movement;
};

} // namespace game
