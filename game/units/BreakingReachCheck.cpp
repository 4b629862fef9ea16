/*
 * Compares the reach of the breaking states with the place where the agent comes to a halt, and
 * gathers the mismatches as text. Run first reads the stop distance and obstacle layers from the
 * agent's template; without them nothing else is checked. It then tests the breaking states
 * against the stop distance alone, and lastly builds the levels one at a time to test their
 * obstacles against the agent's own state. Templates are built in scratch worlds, so the world
 * that was current before comes back after each one.
 */
#include "game/units/BreakingReachCheck.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "game/movement/PlayerMovement.h"
#include "game/units/BreakingIdleState.h"
#include "game/units/BreakingState.h"
#include "game/units/IDestructible.h"
#include "game/units/State.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

namespace game {

namespace {

// A stream prints a float in short form, "1.5 m", where std::to_string would give "1.500000".
std::string Metres(float value) {
    std::ostringstream text;
    text << value << " m";
    return text.str();
}

// A template built without waking in a world of its own, which stays the current world only
// while it lives.
class ScratchBuild {
public:
    explicit ScratchBuild(const std::string& path) : _previous(engine::World::Current()) {
        _root = engine::Assets::LoadTemplate(path)->Instantiate(_world, nullptr, nullptr, nullptr,
                                                                false);
    }
    // The destructor's body runs before the members are destroyed, so the earlier world is current
    // again by the time _world is torn down.
    ~ScratchBuild() {
        if (_previous) {
            _previous->MakeCurrent();
        }
    }
    ScratchBuild(const ScratchBuild&) = delete;
    ScratchBuild& operator=(const ScratchBuild&) = delete;

    engine::GameObject& root() const { return *_root; }

private:
    // Must stay declared before _world: members are initialised in declaration order, and the
    // current world has to be read before the scratch one is constructed.
    engine::World* _previous;
    engine::World _world;
    engine::GameObject* _root = nullptr;
};

struct AgentStop {
    float stayDistance = 0.0f;
    engine::LayerMask obstacles;
};

std::optional<AgentStop> ReadAgentStop(std::vector<std::string>& problems) {
    if (!engine::Assets::Exists(BreakingReachCheck::AGENT_TEMPLATE)) {
        return std::nullopt; // content without an agent has nothing to stop
    }
    ScratchBuild agent(BreakingReachCheck::AGENT_TEMPLATE);
    auto* movement = agent.root().GetComponent<PlayerMovement>();
    if (movement == nullptr) {
        problems.push_back(std::string(BreakingReachCheck::AGENT_TEMPLATE) +
                           ".json: the agent has no PlayerMovement");
        return std::nullopt;
    }
    // Values are copied out because the agent and its scratch world are gone once this function
    // returns.
    return AgentStop{movement->stayDistance(), movement->obstacleMask()};
}

// Call it only for a state that passes IsBreaking: the cast to a reference throws std::bad_cast
// for any other class.
float DistanceToBreak(const State& state) {
    if (const auto* breaking = dynamic_cast<const BreakingState*>(&state)) {
        return breaking->distanceToBreak();
    }
    return dynamic_cast<const BreakingIdleState&>(state).distanceToBreak();
}

// Goes by class and not by the state's type field, so enemies' BreakingIdleState assets are
// covered too.
bool IsBreaking(const State& state) {
    return dynamic_cast<const BreakingState*>(&state) != nullptr ||
           dynamic_cast<const BreakingIdleState*>(&state) != nullptr;
}

void CheckLevel(const std::string& path, const AgentStop& stop, float reach,
                const std::string& reachFrom, std::vector<std::string>& problems) {
    ScratchBuild level(path);
    for (IDestructible* breakable : level.root().GetComponentsInChildren<IDestructible>(true)) {
        // IDestructible is only an interface; the cast across to Component gives access to the
        // layer, the path and the collider.
        auto* component = dynamic_cast<engine::Component*>(breakable);
        if (component == nullptr || !stop.obstacles.Contains(component->gameObject().layer())) {
            continue; // the agent does not stop for it
        }
        const auto* collider = component->GetComponent<engine::Collider>();
        if (collider == nullptr) {
            continue;
        }
        const float needed = BreakingReachCheck::ReachNeeded(collider->bounds(), stop.stayDistance);
        // Equality is a problem as well, since BreakingState::InReach asks for a distance strictly
        // below its reach: 2 m needed with a reach of 2 m never triggers a swing.
        if (reach <= needed) {
            problems.push_back(
                path + ".json: \"" + component->gameObject().path() + "\": the agent stops " +
                Metres(stop.stayDistance) + " before it and its centre is then " + Metres(needed) +
                " away, but the agent breaks within " + Metres(reach) + " (" + reachFrom + ")");
        }
    }
}

} // namespace

float BreakingReachCheck::ReachNeeded(const engine::Bounds& obstacle, float stayDistance) {
    const float along = stayDistance + obstacle.extents.z;
    const float up = obstacle.extents.y;
    return std::sqrt(along * along + up * up);
}

std::vector<std::string> BreakingReachCheck::Run() {
    std::vector<std::string> problems;
    // Templates name their layers ("Obstacle"), as the game's start loads them.
    if (engine::Assets::Exists(engine::PhysicsLayers::CONTENT_PATH)) {
        engine::PhysicsLayers::LoadFromContent();
    }
    const std::optional<AgentStop> stop = ReadAgentStop(problems);
    // Empty both for content without an agent, which is no problem, and for an agent without
    // PlayerMovement, which has already been reported.
    if (!stop) {
        return problems;
    }
    // The agent's own breaking is the one Unit::LoadStates gives it: the first asset of the
    // Breaking type in path order.
    std::shared_ptr<State> agentBreaking;
    for (const std::shared_ptr<State>& state : engine::Assets::LoadAll<State>(STATES_FOLDER)) {
        if (!IsBreaking(*state)) {
            continue;
        }
        if (!agentBreaking && state->type == StateType::Breaking &&
            dynamic_cast<const BreakingState*>(state.get())) {
            agentBreaking = state;
        }
        const float reach = DistanceToBreak(*state);
        // A reach equal to the stop distance is reported, and so is NaN, because the test is
        // negated.
        if (!(reach > stop->stayDistance)) {
            problems.push_back(state->assetPath() + ".json: the breaking distance " +
                               Metres(reach) + " does not reach past the agent's stop distance " +
                               Metres(stop->stayDistance) + " (" + AGENT_TEMPLATE +
                               "): the agent would stand before a wall for ever");
        }
    }
    std::error_code error;
    // The overload with an error code returns false for a missing folder instead of throwing.
    if (!agentBreaking ||
        !std::filesystem::is_directory(engine::Assets::Root() / LEVELS_FOLDER, error)) {
        return problems; // without the agent's breaking no level asks for it
    }
    const float reach = DistanceToBreak(*agentBreaking);
    for (const std::string& name : engine::Assets::List(LEVELS_FOLDER)) {
        const std::string path = std::string(LEVELS_FOLDER) + "/" + name;
        // A level that throws while being built becomes one more problem in the list, and the
        // levels after it are still checked.
        try {
            CheckLevel(path, *stop, reach, agentBreaking->assetPath(), problems);
        } catch (const std::exception& e) {
            problems.push_back(path + ".json: the level was not built: " + e.what());
        }
    }
    return problems;
}

} // namespace game
