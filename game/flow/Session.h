#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/finish/Earnings.h"
#include "game/ui/screens/ControlType.h"

#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

namespace game {

class Level;
class Unit;
struct LevelPackItem;

// The lifetime of one level: it tears the last level down and builds the next (environment,
// level, coins, agent) under one holder, shows the menu, switches to the play windows when the
// player starts, and keeps the coins and keys earned in the level until they are paid into the
// save. Made by the game cycle as its child object "Session".
//
// The coins and keys of a won level are booked into the save if the game is paused or quits
// before the win window collects them, and before any next level is built, so a victory's
// earnings are never lost.
//
// While it lives it is the world's earnings holder (Earnings), so that the track's keys and
// the loot of broken objects and chests reach it; the track's coins reach it through the level.
class Session : public engine::Component, public IEarnings {
public:
    using Callback = std::function<void()>;

    static constexpr const char* HOLDER_NAME = "Level Holder";
    static constexpr const char* LEVEL_NAME = "Level";
    static constexpr const char* AGENT_PATH = "Characters/Player";
    static constexpr float FADE_TIME = 0.2f; // seconds of each half of the black fade
    static inline const glm::vec3 AGENT_PARKING{-1000.0f, 0.0f, 0.0f}; // until it is placed

    Session() = default;
    Session(const Session& other); // a fresh session: nothing built, nothing earned

    // Reads the control scheme and keeps the game cycle's victory and defeat.
    void Init(Callback victory, Callback lose);

    Level* level() const { return _level.get(); }
    Unit* agent() const { return _agent.get(); }
    engine::GameObject* levelHolder() const { return _levelHolder.get(); }
    bool levelIsReady() const { return _levelIsReady; } // the menu of a built level is up
    bool gameIsOn() const { return _gameIsOn; }         // the player started the level
    bool isLoading() const { return _loading; }         // LoadLevel runs
    int levelId() const { return _levelId; }            // the id the level was built from

    // A level asked for on the command line is built instead of the save's until the player wins
    // or skips it; a defeat and try again build it again.
    void StartAtLevel(std::optional<int> id) { _startLevel = id; }
    void DropStartLevel() { _startLevel.reset(); }
    int EarnedCoins() const { return _earnedCoins; }
    int EarnedKeys() const { return _earnedKeys; }
    ControlType controlType() const { return _controlType; }
    // Another scheme from the next play on (tests; Init reads the configured one).
    void SetControlType(ControlType type) { _controlType = type; }
    // A won level's earnings wait for the win window's collect.
    bool earningsOwed() const { return _earningsOwed; }

    void AddEarnedCoins(int value) override { _earnedCoins += value; }
    void AddEarnedKeys(int value) override { _earnedKeys += value; }

    // Builds the save's level, one step a frame or more apart, behind the black fade; a call
    // while one runs is refused. A level that cannot be built is an error line naming it, and
    // the menu comes back over an empty track.
    engine::Routine LoadLevel();
    // Play starts: the control, heads-up and progress windows, the music, the level.
    engine::Routine Play();
    // Ends at the first frame after the agent changed its behaviour.
    engine::Routine WaitForSetPlayerBehaviour();

    // Pays the level's coins and keys into the save (the win window's collect, the lose
    // window's skip) and reports them.
    void collectLevelCoins(std::string placement, std::string action);
    // Drops what the lost attempt earned (try again).
    void resetEarns();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Routine ShowUI();
    engine::Routine OfferTimeRewards();
    void TryClear();
    Level* CreateLevel(engine::GameObject& holder, const std::string& name);
    Unit* CreateAgent(engine::GameObject& holder, const std::string& path);
    void ShowControlWindow(Unit& agent);
    void ShowBossOrProgress(const LevelPackItem& info);
    void OnLevelWon();
    void BookOwedEarnings();
    engine::Routine RecoverFromFailedLoad(std::string reason);

    Callback _victory;
    Callback _lose;
    ControlType _controlType = ControlType::Slider;
    engine::Ref<engine::GameObject> _levelHolder;
    engine::Ref<Level> _level;
    engine::Ref<Unit> _agent;
    int _levelId = 0;               // the id the level was built from
    std::optional<int> _startLevel; // the command line's level, until it is won or skipped
    bool _levelIsReady = false;
    bool _gameIsOn = false;
    bool _loading = false;
    int _earnedCoins = 0;
    int _earnedKeys = 0;
    bool _earningsOwed = false; // won, not collected yet
    bool _bookedEarly = false;  // the win's earnings went into the save before the collect
};

} // namespace game
