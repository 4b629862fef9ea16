#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Lays the coins of a scene that has no level to do it (a showcase): at its first frame every
// coin spawner in its object's tree lays its coins under a "Coins" child, and each collected
// coin is credited to the world's earnings, as a level hands them to its session.
class TrackCoins : public engine::Component {
public:
    static constexpr const char* HOLDER_NAME = "Coins";

    engine::GameObject* holder() const { return _holder.get(); }
    int laid() const { return _laid; }

    void Start() override;

private:
    engine::Ref<engine::GameObject> _holder;
    int _laid = 0;
};

} // namespace game
