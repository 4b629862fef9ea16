#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/finish/Pickup.h"

namespace engine {
class Collider;
}

namespace game {

// A coin on the track: a unit riding through its trigger volume collects it, once; it hops up
// and goes, and OnCollect tells the level's coin counter its amount. Sent to the counter
// instead (the reward windows' coins), it flies up into the coin counter and tells OnCollect
// when it arrives.
class Coin : public Pickup {
public:
    static constexpr const char* SOUND = "Coin";
    static constexpr float HOP_TIME = 0.3f;    // seconds of scaled time
    static constexpr float HOP_HEIGHT = 2.5f;  // metres at the curve's 1
    static constexpr float HOP_TURN = 480.0f;  // degrees a second
    static constexpr float EFFECT_TIME = 2.0f; // seconds the pick-up effect stays

    Coin() = default;
    Coin(const Coin& other); // the designer settings; no listeners, not collected

    // Raised with the amount once: when collected on the track, or when it reaches the counter.
    engine::Event<int> OnCollect;

    int amount() const { return _amount; }

    // Flies into the coin counter: over the interface (overUI) at the coin's own depth before
    // the camera, else at the depth of where it was made. A collected coin stays as it is.
    void MoveToCounter(bool overUI);

    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Hop();

    int _amount = 1;
    engine::AnimationCurve _jumpCurve = engine::AnimationCurve(
        {{0.0f, 0.0f, 4.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.6f, -1.6f, -1.6f}});
    engine::AssetRef<engine::Template> _pickUpVFX;
};

} // namespace game
