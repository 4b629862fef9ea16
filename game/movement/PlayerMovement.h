#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/movement/JumpCurve.h"

#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace game {

class MovementAnimation;

// The locomotion of every unit that moves along the track (the agent, and the enemies, whose
// speed target finding reads). The track runs along world +Z and nobody steers: each physics
// tick the unit's behaviour asks it to run or to stand; jump triggers and trampolines carry it
// along arcs, fall triggers drop it out of the level. It sits beside the unit, its rigid body
// and its collider, and tells the unit's figure (a MovementAnimation on the object or below it)
// how it moves.
class PlayerMovement : public engine::Component {
public:
    static constexpr float JUMP_SPEED = 20.0f;        // along the arc, whatever the run speed
    static constexpr float SLOW_MO_RATE = 0.2f;       // of a jump's pace in slow motion
    static constexpr const char* ROAD_LAYER = "Road"; // what the flying boss keeps its height over
    static constexpr float ROAD_AHEAD_PROBE = 5.0f;   // metres the boss looks ahead for rising road

    PlayerMovement() = default;
    // A copy has the designer settings and no listeners, and is neither jumping nor falling.
    PlayerMovement(const PlayerMovement& other);

    // Called once when the current jump lands, then emptied: a listener hears one landing.
    engine::Event<> OnJumpEnd;

    // One physics tick of running: straight ahead along +Z at the run speed (times the slow
    // factor while a slow lasts), keeping the body's vertical speed; stands instead while an
    // obstacle lies within the probe's length ahead. Does nothing while jumping or falling.
    void Run();
    // Stops dead, the vertical speed too.
    void Stay();
    // One physics tick of the flying boss keeping ahead of its target at `height` over the road:
    // within `distance` of the target it flies on at the run speed, farther away it slows by a
    // tenth of the distance (the target catches up); it climbs or sinks at half the run speed
    // until the whole metres of its gap over the road (from the bottom of its collider) equal
    // `height`, and where the road rises within ROAD_AHEAD_PROBE ahead it stops to climb over
    // it. The figure's pace is the flight's speed over the run speed, as running has it (the
    // forward speed may be 0 or below, which would make it meaningless).
    void FlyAway(const glm::vec3& targetPosition, float distance, float height);
    // Drops out of the level: from now on Run leaves the body to gravity, for good. A unit that
    // is falling already, or cannot be carried, is left as it is.
    void Fall();
    // Carries the unit along the curve, kinematic, at JUMP_SPEED units a second of arc (a fifth
    // of that in slow motion), one point per physics step; then hands it back to physics, shows
    // the curve's landing effect and calls the OnJumpEnd listeners once. One jump at a time:
    // while one runs, or while the unit cannot be carried, nothing starts (false). A curve whose
    // length is no number is refused with an error line; one of length 0 lands at once. A unit
    // that dies in the air is let go where it is, its body left to its death, with no landing.
    bool Jump(std::shared_ptr<const JumpCurve> curve);
    // Whether the track may carry the unit now: no owner (MovementOwner) says it cannot.
    bool CanBeCarried() const;
    // Jumps advance at 0.2 of their pace while set (the finish's slow-motion jump).
    void JumpSlowMo(bool on) { _jumpSlowMo = on; }
    // For the runs of the next `seconds` of game time, the run goes at (1 - power) of its speed
    // (power within [0, 1]): a crate the agent rams holds it back. The run sets the velocity
    // anew every tick, so a slow-down must be part of the run, not written onto the body. A
    // slow given while another lasts keeps the stronger factor and the later end. A power or a
    // time that is no number, or a time that is not positive, slows nothing.
    void Slow(float power, float seconds);
    // What the run's speed is multiplied by now: below 1 while a slow lasts, else 1.
    float slowFactor() const;

    float speed() const { return _speed; } // the run speed, a designer setting
    float currentSpeed() const;            // the body's speed now
    bool isJump() const { return _inJump; }
    bool isFalling() const { return _inFalling; }
    bool jumpSlowMo() const { return _jumpSlowMo; }
    float stayDistance() const { return _stayDistance; }
    engine::LayerMask obstacleMask() const { return _obstacleMask; }

    void Awake() override;
    void OnDisable() override;
    void Reflect(engine::Reflector& r) override;

private:
    MovementAnimation* Animation() const;
    engine::Routine JumpAlong(std::shared_ptr<const JumpCurve> curve, float length);

    // Designer settings.
    float _speed = 20.0f;            // world units a second
    float _stayDistance = 2.0f;      // length of the obstacle probe ahead of the unit
    engine::LayerMask _obstacleMask; // layers that stop the run

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Collider> _collider; // its box is where the boss measures the road from
    // The figure's component that implements MovementAnimation; a Ref, since models are swapped.
    engine::Ref<engine::Component> _animation;
    engine::Ref<engine::Component> _owner; // the unit, as its MovementOwner; none in a bare rig
    bool _inJump = false;                  // a jump routine moves the unit
    bool _inFalling = false;               // set by Fall, never cleared: the attempt is over
    bool _jumpSlowMo = false;              // jumps advance at 0.2 of their pace
    float _slowFactor = 1.0f;              // of the run speed, while the slow lasts
    double _slowEnd = -1.0;                // game time of the last run that is slowed; < 0 for none
};

} // namespace game
