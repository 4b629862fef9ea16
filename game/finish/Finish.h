#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/finish/FinishGrid.h"

#include <glm/vec3.hpp>

namespace game {

class IFinishStage;
class Unit;

// The finish across the end of the track, as the level talks to it: the level starts its action
// when the agent reaches it, hears its end, turns the agent's look toward its targets and tells
// it, at every progress poll, how far the agent still is, which fades the finish grid in and out.
//
// The action throws the agent over the finish jump (which the level slows down). This plain
// finish ends when the agent lands, or a frame later when the jump has no length; its two
// shooting kinds (FinishRushShooting, FinishSingleShooting) end by their own rules and keep the
// agent standing where it landed until then.
class Finish : public engine::Component {
public:
    Finish() = default;
    // A copy has the designer settings only: no listeners, no action running.
    Finish(const Finish& other);

    // Raised once when the action is over; the level subscribes before starting it.
    engine::Event<> OnEnd;

    // Before the first frame: the grid is cleared (and the kinds find their targets).
    virtual void Init();
    // Starts the action with the agent; a second call while one runs is ignored.
    virtual void StartAction(Unit& player);
    // Ends the running action and raises OnEnd (once per action).
    virtual void EndAction();
    // Where the finish's targets stand: the targets' parent, or the finish itself without one.
    glm::vec3 TargetsPosition() const;
    // The parent of the finish's targets; its children, in order, are the targets.
    engine::Transform* enemiesTransform() const { return _enemiesTransform.get(); }
    // The agent is `remainDistance` short of the finish along the track (negative past it).
    void TryShowFinishGrid(float remainDistance);

    bool isActing() const { return _acting; }
    Unit* player() const { return _player.get(); }
    float lastRemainDistance() const { return _lastRemainDistance; }
    FinishGrid::Phase gridPhase() const { return _grid.phase(); }
    engine::Renderer* finishGrid() const { return _finishGrid.get(); }
    float jumpLength() const { return _jumpLength; }
    float jumpHeight() const { return _jumpHeight; }

    void Start() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    // The jump is over while the action runs (landed, or the safety time is up): the plain
    // finish ends here.
    virtual void OnLanded();
    // Keeps the agent where it landed, still facing the targets, until the level's end of the
    // finish takes it over: a shot still on its way must not be overtaken by its shooter.
    void HoldPlayer();
    // The level loop's side of the finish, or null (see IFinishStage).
    static IFinishStage* stage();

private:
    engine::Routine WatchJump();

    // Designer settings.
    engine::ObjectRef<engine::Transform> _enemiesTransform; // parent of the finish's targets
    engine::ObjectRef<engine::Renderer> _finishGrid;        // the grid over the finish zone
    engine::Color _gridTint{1.0f, 1.0f, 1.0f, 0.05f};       // its "_TintColor" while shown
    float _jumpLength = 10.0f;   // metres along the track the finish jump covers; 0: no jump
    float _jumpHeight = 3.0f;    // metres above the take-off at the top of the arc
    float _maxActionTime = 8.0f; // seconds of scaled time after which the jump counts as over

    engine::Ref<Unit> _player;
    FinishGrid _grid;
    bool _acting = false;
    float _lastRemainDistance = 0.0f;
};

} // namespace game
