#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

namespace game {

// One piece of loot thrown out of a broken object or an opened chest, only for the look: it is
// thrown backward and up at a random angle, bounces four times lower and lower on the road,
// then flies into the agent and goes (with `destroyFx`). It credits nothing: the spawner has
// credited the coins already.
//
// A bounce ends on the road ("Road" layer) under the piece; one that finds no road ends after
// MAX_HOP_CLOCK of its clock, so that a piece thrown off the track still comes to the agent.
class LootCoin : public engine::Component {
public:
    static constexpr int HOPS = 4;
    static constexpr float HOP_CLOCK_RATE = 2.5f; // hop clock seconds per second
    static constexpr float MAX_HOP_CLOCK = 3.0f;
    static constexpr float ROAD_PROBE = 0.5f; // metres looked down for the road
    static constexpr float FLY_TIME = 0.4f;   // seconds into the agent
    static constexpr float SPIN = 360.0f;     // degrees a second about its own up

    // The throw's velocity: backward (-z) turned about the vertical by `turn` degrees, then up by
    // `tilt` degrees (at most straight up), at `speed`.
    static glm::vec3 ThrowVelocity(float turn, float tilt, float speed);

    void Move();
    bool isMoving() const { return _moving; }
    int hopsDone() const { return _hopsDone; }
    bool reachedAgent() const { return _reachedAgent; }

    void Update() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Moving(glm::vec3 velocity);
    engine::Routine Hop(glm::vec3 velocity);
    engine::Routine FlyIntoAgent();

    engine::AssetRef<engine::Template> _destroyFx;
    float _angle = 180.0f;     // spread of the throw about the vertical, degrees
    float _angleForce = 80.0f; // tilt of the throw up from the road, degrees
    float _gravity = 9.8f;
    float _minForce = 5.0f;
    float _maxForce = 7.0f;
    bool _moving = false;
    bool _spinning = false;
    bool _reachedAgent = false;
    int _hopsDone = 0;
};

} // namespace game
