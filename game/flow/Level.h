#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/finish/Finish.h"

#include <functional>

#include <glm/vec3.hpp>

namespace game {

class Unit;

// The root of every level template: it measures the agent's progress from the start point to
// the finish, starts the finish sequence when the agent gets there, reports the level's one
// outcome (victory or defeat) to the game cycle, spawns the level's coins, and every frame
// hands each enemy the agent's distance band it stands in, which picks the enemy's behaviour.
//
// A level has one outcome: once the finish sequence has started (or the boss has died) a death
// of the agent no longer loses it, and once the agent has died no finish starts.
class Level : public engine::Component {
public:
    using Callback = std::function<void()>;
    using CoinCallback = std::function<void(int)>;

    static constexpr float DEFEAT_DELAY = 1.0f; // seconds from the agent's death to the defeat
    static constexpr const char* COINS_NAME = "Coins";

    Level() = default;
    // A copy has the designer settings only: no agent, no callbacks, not in game.
    Level(const Level& other);

    glm::vec3 StartPosition() const; // where the agent starts: the spawn's position
    // Takes the agent and the game cycle's victory and defeat, and hears the agent's death.
    void Init(Unit& agent, Callback victory, Callback lose);
    // Spawns the level's coins once, under a "Coins" object of the holder; each coin's pickup
    // reports its amount to onCollect. Gives the number of coins (0, with a warning, for a
    // level without coin spawners).
    int TrySpawnCoins(engine::GameObject& holder, CoinCallback onCollect);
    // The player started the level: from now on the enemies get their bands.
    void Play();
    // The agent's way from the start to the finish along the track (z), not clamped: negative
    // behind the start, above 1 past the finish; 0 without an agent or a finish. The first poll
    // at or past 1 starts the finish sequence, and every poll tells the finish how far the
    // agent still is.
    virtual float CalculateCurrentProgress();
    // The same progress, without looking for the finish (the scene dump, tests).
    virtual float Progress() const;

    Unit* Agent() const { return _agent.get(); }
    game::Finish* finish() const { return _finish.get(); }
    engine::GameObject* spawn() const { return _spawn.get(); }
    bool inGame() const { return _inGame; }
    bool levelIsFinish() const { return _levelIsFinish; } // the finish sequence has started
    bool isWon() const { return _won; }
    bool agentDied() const { return _agentDied; }
    engine::GameObject* coins() const { return _coins.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    // The variant's own step, every frame while in game, before the bands.
    virtual void OnUpdate() {}
    // Shows the win screen with `finishLineCoins` more coins and reports the victory (once).
    void Finish(int finishLineCoins);
    bool CanWin() const; // no outcome yet and the agent alive

private:
    void DropOntoGround();
    void HandBandsToEnemies();
    void OnAgentDieHangler();
    engine::Routine LoseAfter(float seconds);
    void PlayerWin();
    void LaunchFinishJump();
    void EndFinish();
    engine::Routine WinCamera(float delay);

    // Designer settings.
    engine::ObjectRef<engine::GameObject> _spawn;
    engine::ObjectRef<game::Finish> _finish; // absent on boss levels

    engine::Ref<Unit> _agent;
    Callback _victory;
    Callback _lose;
    engine::Ref<engine::GameObject> _coins; // the "Coins" object, once spawned
    bool _coinsSpawned = false;
    bool _inGame = false;        // from Play on; never cleared
    bool _levelIsFinish = false; // the finish sequence has started; reset by Init
    bool _won = false;           // the victory was reported
    bool _agentDied = false;     // the defeat is on its way
    bool _bandsBroken = false;   // the agent has no bands: said once
};

} // namespace game
