#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

#include <glm/vec3.hpp>

namespace game {

class Unit;

// The finish across the end of the track, as the level talks to it: the level starts its action
// when the agent reaches it, hears its end, turns the agent's look toward its targets and tells
// it, at every progress poll, how far the agent still is.
//
// This first finish is the seam the finish-shooting work builds on: its action throws the agent
// over a short jump (which the level slows down) and ends when the agent lands, or at once when
// the jump has no length. The aiming games, the targets and the grid come with that work.
class Finish : public engine::Component {
public:
    Finish() = default;
    // A copy has the designer settings only: no listeners, no action running.
    Finish(const Finish& other);

    // Raised once when the action is over; the level subscribes before starting it.
    engine::Event<> OnEnd;

    // Starts the action with the agent; a second call while one runs is ignored.
    virtual void StartAction(Unit& player);
    // Ends the running action and raises OnEnd (once per action).
    virtual void EndAction();
    // Where the finish's targets stand: the targets' parent, or the finish itself without one.
    glm::vec3 TargetsPosition() const;
    // The agent is `remainDistance` short of the finish along the track (negative past it).
    virtual void TryShowFinishGrid(float remainDistance);

    bool isActing() const { return _acting; }
    Unit* player() const { return _player.get(); }
    float lastRemainDistance() const { return _lastRemainDistance; }
    float jumpLength() const { return _jumpLength; }
    float jumpHeight() const { return _jumpHeight; }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::Routine WaitForLanding();

    // Designer settings.
    engine::ObjectRef<engine::Transform> _enemiesTransform; // parent of the finish's targets
    float _jumpLength = 10.0f;   // metres along the track the finish jump covers; 0: no jump
    float _jumpHeight = 3.0f;    // metres above the take-off at the top of the arc
    float _maxActionTime = 8.0f; // seconds of scaled time after which the action ends anyway

    engine::Ref<Unit> _player;
    bool _acting = false;
    float _lastRemainDistance = 0.0f;
};

} // namespace game
