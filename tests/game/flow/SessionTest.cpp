#include "game/flow/Session.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameCycle.h"
#include "game/flow/InfinityLevel.h"
#include "game/flow/Level.h"
#include "game/movement/PlayerMovement.h"
#include "game/persistence/Save.h"
#include "game/ui/screens/BossWindow.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/screens/FeverWindow.h"
#include "game/ui/screens/LandingForPlayWindow.h"
#include "game/ui/screens/LevelProgressBar.h"
#include "game/ui/screens/LoseWindow.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/SliderControlWindow.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/ui/screens/WaitingWindow.h"
#include "game/ui/screens/WinWindow.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/ShootState.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "tests/game/flow/FlowWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace game {
namespace {

using engine::PlayerPrefs;

// The level loop on the game's own scene and content: level 1 is the first tutorial level (a
// straight road from z 0 to the finish at z 120, one rifleman), with the buttons controls.
class SessionTest : public testing::FlowWorld {
protected:
    // Counts the game cycle's events from the moment it is called.
    void CountEvents() {
        cycle()->OnStart.Add(this, [this] { ++events["start"]; });
        cycle()->OnVictory.Add(this, [this] { ++events["victory"]; });
        cycle()->OnLose.Add(this, [this] { ++events["lose"]; });
        cycle()->OnSkip.Add(this, [this] { ++events["skip"]; });
    }
    // Starts play and chooses the first behaviour, which ends the tutorial's hint.
    void Play() {
        cycle()->LaunchLevel();
        Steps(2);
        auto* controls = windows()->GetWindow<StateChangeWindow>();
        ASSERT_NE(controls, nullptr);
        controls->Press(0);
        Steps(2);
    }
    // The agent put just short of the finish line; the next poll of the bar finds the finish.
    void JumpToFinish() {
        agent()->transform().SetPosition(level()->finish()->transform().position() -
                                         glm::vec3(0.0f, 0.0f, 0.5f));
        Steps(3);
    }
    bool Visible(const std::string& name) const {
        const auto names = VisibleWindows();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    int StoredLevel() const { return PlayerPrefs::GetInt(Save::COMPLETED_KEY, -1); }

    std::map<std::string, int> events;
};

// The ten steps of a level build come one or more frames apart, in their order, behind the
// black fade; the new holder has the level, its coins and a fresh agent at the start, which the
// camera follows.
TEST_F(SessionTest, LoadLevelBuildsTheLevelStepByStepBehindTheFade) {
    StartToMenu();
    engine::Ref<engine::GameObject> oldHolder(session()->levelHolder());
    engine::Ref<Unit> oldAgent(agent());
    struct Milestone {
        const char* name;
        std::function<bool()> reached;
        bool laterFrame; // strictly after the milestone before it
        int frame = -1;
    };
    const auto waiting = [this] { return windows()->GetWindow<WaitingWindow>(); };
    const auto follow = [] {
        CameraManager* cameras = CameraManager::Instance();
        return cameras && cameras->activeCamera() ? cameras->activeCamera()->follow() : nullptr;
    };
    // The session's agent is the new one (the old one may still stand until its holder goes).
    bool fadeSeen = false;
    const auto fresh = [&] { return agent() && agent() != oldAgent.get() && level(); };
    std::vector<Milestone> milestones = {
        {"not ready", [&] { return !session()->levelIsReady() && session()->isLoading(); }, false},
        {"windows hidden, fade up",
         [&] {
             fadeSeen |= !Visible("MainWindow") && waiting() && waiting()->IsVisible();
             return fadeSeen;
         },
         true},
        {"black", [&] { return waiting() && waiting()->alpha() == 1.0f; }, true},
        {"new holder", [&] { return !oldHolder && session()->levelHolder() != nullptr; }, false},
        {"level and agent", [&] { return fresh(); }, true},
        {"behaviours", [&] { return fresh() && agent()->states().size() == 1; }, true},
        {"level initialised", [&] { return fresh() && level()->Agent() == agent(); }, true},
        {"agent at the start",
         [&] { return fresh() && agent()->transform().position() == level()->StartPosition(); },
         true},
        {"camera follows", [&] { return fresh() && follow() == &agent()->transform(); }, true},
        {"fade gone", [&] { return fadeSeen && (!waiting() || !waiting()->IsVisible()); }, true},
        {"menu", [&] { return session()->levelIsReady() && Visible("MainWindow"); }, false},
    };
    cycle()->CreateLevel();
    for (int frame = 0; frame < 120 && milestones.back().frame < 0; ++frame) {
        for (Milestone& m : milestones) {
            if (m.frame < 0 && m.reached()) {
                m.frame = frame;
            }
        }
        world->Step();
    }
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        SCOPED_TRACE(milestones[i].name);
        ASSERT_GE(milestones[i].frame, 0) << Log();
        if (i > 0) {
            if (milestones[i].laterFrame) {
                EXPECT_GT(milestones[i].frame, milestones[i - 1].frame);
            } else {
                EXPECT_GE(milestones[i].frame, milestones[i - 1].frame);
            }
        }
    }
    std::vector<std::string> children;
    engine::Transform& holder = session()->levelHolder()->transform();
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        children.push_back(holder.GetChild(i)->gameObject().name());
    }
    // The location's scenery first (the training ground's, for a first start), then the level.
    EXPECT_EQ(children, (std::vector<std::string>{"Tutorial", "Level", "Coins", "Player"}));
    EXPECT_FALSE(oldAgent) << "the old level went with its holder";
    EXPECT_EQ(TargetLocator::Of(*world).GetPlayer(), agent());
    EXPECT_EQ(std::string(engine::TypeNameOf(agent()->currentState())), "IdleState");
}

// A second build asked for while one runs (a double tap on try again) is refused: one build,
// one holder.
TEST_F(SessionTest, ABuildAskedForWhileOneRunsIsRefused) {
    StartToMenu();
    const int builds = CountLogged("is built");
    LoseWindow* lose = cycle()->GetLoseWindow();
    lose->TryAgain();
    lose->TryAgain();
    cycle()->CreateLevel();
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 3.0));
    Steps(2);
    EXPECT_EQ(CountLogged("is built"), builds + 1);
    EXPECT_EQ(CountLogged("another build is refused"), 2) << Log();
    int holders = 0;
    for (const auto& root : world->roots()) {
        holders += root->name() == Session::HOLDER_NAME && !root->isMarkedForDestroy();
    }
    EXPECT_EQ(holders, 1);
}

// Play: the start event, the controls of the buttons scheme with the level's one behaviour,
// the tutorial's hint until the first choice, then the heads-up windows and the level in game.
TEST_F(SessionTest, PlayShowsTheControlsAndTheChoiceDrivesTheAgent) {
    StartToMenu();
    CountEvents();
    cycle()->LaunchLevel();
    Steps(2);
    EXPECT_EQ(events["start"], 1);
    EXPECT_TRUE(session()->gameIsOn());
    EXPECT_FALSE(Visible("MainWindow"));
    EXPECT_TRUE(Visible("StateChangeWindow"));
    EXPECT_TRUE(Visible("LandingForPlayWindow"));
    EXPECT_FALSE(Visible("LevelProgressBar")) << "play waits for the first choice in the tutorial";
    EXPECT_FALSE(level()->inGame());
    auto* controls = windows()->GetWindow<StateChangeWindow>();
    ASSERT_EQ(controls->buttons().size(), 1u);

    cycle()->LaunchLevel(); // a second tap on play while the level runs
    EXPECT_EQ(events["start"], 1);
    EXPECT_TRUE(Logged("Play refused"));

    controls->Press(0);
    EXPECT_NE(dynamic_cast<ShootState*>(&agent()->currentState()), nullptr);
    Steps(2);
    EXPECT_FALSE(Visible("LandingForPlayWindow"));
    for (const char* name :
         {"StateChangeWindow", "FeverWindow", "HPBarsWindow", "LevelProgressBar"}) {
        EXPECT_TRUE(Visible(name)) << name;
    }
    EXPECT_TRUE(level()->inGame());
    const float z = agent()->transform().position().z;
    RunFor(0.5);
    EXPECT_GT(agent()->transform().position().z, z + 5.0f) << "the agent rides on";

    // Every hit on the agent shakes the camera (1 x the rig's 1.5).
    agent()->health()->ApplyDamage(DamageInfo(nullptr, 1.0f, false));
    EXPECT_FLOAT_EQ(CameraManager::Instance()->activeCamera()->amplitudeGain(), 1.5f);
}

// The other two schemes: the slider's tutorial hint stays until the first choice, as the
// buttons' does, and holds play back until then; the hold has no hint, chooses the level's
// first behaviour by itself a frame after it is shown, and play goes on at once. Either way the
// window's choice drives the agent, and the finish closes the scheme's window.
TEST_F(SessionTest, TheSliderWaitsForTheFirstChoiceAndTheHoldSetsOffAtOnce) {
    struct Case {
        ControlType type;
        const char* window;
        bool hint;
    };
    for (const Case c : {Case{ControlType::Slider, "SliderControlWindow", true},
                         Case{ControlType::Hold, "HoldControlWindow", false}}) {
        SCOPED_TRACE(c.window);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        StartToMenu();
        session()->SetControlType(c.type);
        cycle()->LaunchLevel();
        Steps(3);
        EXPECT_TRUE(Visible(c.window));
        EXPECT_FALSE(Visible("StateChangeWindow"));
        EXPECT_EQ(Visible("LandingForPlayWindow"), c.hint);
        EXPECT_EQ(level()->inGame(), !c.hint);
        if (c.hint) {
            RunFor(1.0);
            EXPECT_TRUE(Visible("LandingForPlayWindow")) << "the hint waits for the player";
            EXPECT_FALSE(level()->inGame());
            auto* controls = windows()->GetWindow<SliderControlWindow>();
            controls->OnButtonClick().Invoke(agent()->states()[0]);
            Steps(2);
            EXPECT_FALSE(Visible("LandingForPlayWindow"));
            EXPECT_TRUE(level()->inGame());
        }
        EXPECT_NE(dynamic_cast<ShootState*>(&agent()->currentState()), nullptr);
        EXPECT_TRUE(Visible("LevelProgressBar"));
        JumpToFinish();
        EXPECT_TRUE(level()->levelIsFinish());
        EXPECT_FALSE(Visible(c.window));
    }
}

// The finish: the first poll at or past the finish starts the sequence once (controls and bar
// closed, finish camera, slow-motion jump), its end brings the win camera and the win window,
// and the victory stores the next level at once.
TEST_F(SessionTest, ReachingTheFinishWinsTheLevelOnceAndStoresTheNextLevel) {
    StartToMenu();
    CountEvents();
    Play();
    session()->AddEarnedCoins(12);
    session()->AddEarnedKeys(1);
    JumpToFinish();
    EXPECT_TRUE(level()->levelIsFinish());
    EXPECT_EQ(CountLogged("the agent reached the finish"), 1);
    EXPECT_EQ(CameraManager::Instance()->activeCamera(), CameraManager::Instance()->finishCamera());
    EXPECT_TRUE(agent()->movement()->jumpSlowMo());
    EXPECT_TRUE(agent()->movement()->isJump());
    for (const char* name :
         {"StateChangeWindow", "FeverWindow", "HPBarsWindow", "LevelProgressBar"}) {
        EXPECT_FALSE(Visible(name)) << name;
    }
    for (int i = 0; i < 5; ++i) {
        level()->CalculateCurrentProgress(); // later polls past the finish
    }
    EXPECT_EQ(CountLogged("the agent reached the finish"), 1);

    ASSERT_TRUE(RunUntil([this] { return Visible("WinWindow"); }, 10.0)) << Log();
    EXPECT_EQ(CameraManager::Instance()->activeCamera(), CameraManager::Instance()->winCamera());
    EXPECT_FALSE(agent()->movement()->jumpSlowMo());
    EXPECT_EQ(std::string(engine::TypeNameOf(agent()->currentState())), "IdleState");
    EXPECT_EQ(events["victory"], 1);
    EXPECT_EQ(root()->save()->LevelNumber(), 2u);
    EXPECT_EQ(StoredLevel(), 2) << "stored at once";
    EXPECT_EQ(windows()->GetWindow<WinWindow>()->earnedCoins(), 12);

    windows()->GetWindow<WinWindow>()->Collect();
    ASSERT_TRUE(RunUntil([this] { return session()->isLoading(); }, 3.0));
    EXPECT_EQ(root()->save()->Coins(), 12u);
    EXPECT_EQ(root()->save()->Keys(), 1u);
    EXPECT_EQ(session()->EarnedCoins(), 0);
    EXPECT_EQ(session()->EarnedKeys(), 0);
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 3.0));
    EXPECT_TRUE(Logged("Level 2 (id 2) is built"));
}

// A won level's coins and keys reach the save when the game is paused or quits before the win
// window collects them, and are not paid twice when the collect comes after all.
TEST_F(SessionTest, AVictorysEarningsAreBookedWhenTheGameStopsBeforeTheCollect) {
    for (const char* how : {"pause", "quit"}) {
        SCOPED_TRACE(how);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        StartToMenu();
        Play();
        session()->AddEarnedCoins(12);
        session()->AddEarnedKeys(1);
        JumpToFinish();
        ASSERT_TRUE(RunUntil([this] { return Visible("WinWindow"); }, 10.0));
        EXPECT_TRUE(session()->earningsOwed());
        if (std::string(how) == "pause") {
            world->SendApplicationPause(true);
            EXPECT_EQ(PlayerPrefs::GetInt(Save::COINS_KEY), 12);
            EXPECT_EQ(PlayerPrefs::GetInt(Save::KEYS_KEY), 1);
            world->SendApplicationPause(false);
            windows()->GetWindow<WinWindow>()->Collect();
            ASSERT_TRUE(RunUntil([this] { return session()->isLoading(); }, 3.0));
            EXPECT_EQ(root()->save()->Coins(), 12u) << "paid once";
            Stop();
        } else {
            Stop();
        }
        PlayerPrefs::Open(data);
        EXPECT_EQ(PlayerPrefs::GetInt(Save::COINS_KEY), 12);
        EXPECT_EQ(PlayerPrefs::GetInt(Save::KEYS_KEY), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(Save::COMPLETED_KEY), 2);
        PlayerPrefs::Close();
    }
}

// Defeat: a second after the agent's death, the lose event and every window hidden; 0.75 s
// later the lose window and the coin counter. Try again builds the same level afresh and
// drops what the attempt earned.
TEST_F(SessionTest, DefeatShowsTheLoseWindowAndTryAgainRebuildsTheSameLevel) {
    StartToMenu();
    CountEvents();
    Play();
    session()->AddEarnedCoins(5);
    agent()->health()->Kill();
    const double died = world->timeState().time;
    ASSERT_TRUE(RunUntil([this] { return events["lose"] == 1; }, 2.0));
    EXPECT_NEAR(world->timeState().time - died, 1.0, 0.05);
    EXPECT_TRUE(VisibleWindows().empty());
    ASSERT_TRUE(RunUntil([this] { return Visible("LoseWindow"); }, 2.0));
    EXPECT_NEAR(world->timeState().time - died, 1.75, 0.05);
    EXPECT_TRUE(Visible("CoinsCounterWindow"));
    EXPECT_EQ(root()->save()->LevelNumber(), 1u);

    engine::Ref<Unit> lost(agent());
    windows()->GetWindow<LoseWindow>()->TryAgain();
    EXPECT_EQ(session()->EarnedCoins(), 0);
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 3.0));
    EXPECT_FALSE(lost);
    EXPECT_EQ(CountLogged("Level 1 (id 1) is built"), 2);
    EXPECT_EQ(events["lose"], 1);
    EXPECT_EQ(events["victory"], 0);
}

// One outcome per level: a death once the finish has started does not also lose the level.
TEST_F(SessionTest, ADeathDuringTheFinishDoesNotLoseTheWonLevel) {
    StartToMenu();
    CountEvents();
    Play();
    JumpToFinish();
    ASSERT_TRUE(level()->levelIsFinish());
    agent()->health()->Kill();
    ASSERT_TRUE(RunUntil([this] { return Visible("WinWindow"); }, 10.0)) << Log();
    RunFor(2.0);
    EXPECT_EQ(events["lose"], 0);
    EXPECT_EQ(events["victory"], 1);
    EXPECT_FALSE(Visible("LoseWindow"));
}

// A skip pays the lost level's coins, moves the save on and stores it at once, as a victory
// does, then builds the next level.
TEST_F(SessionTest, ASkipStoresTheNextLevelAtOnceAndBuildsIt) {
    StartToMenu();
    CountEvents();
    Play();
    session()->AddEarnedCoins(7);
    agent()->health()->Kill();
    ASSERT_TRUE(RunUntil([this] { return Visible("LoseWindow"); }, 3.0));
    windows()->GetWindow<LoseWindow>()->SkipLevel();
    EXPECT_EQ(events["skip"], 1);
    EXPECT_EQ(CountLogged("AskReview requested"), 1) << "the first level was skipped";
    ASSERT_TRUE(RunUntil([this] { return session()->isLoading(); }, 3.0));
    EXPECT_EQ(root()->save()->LevelNumber(), 2u);
    EXPECT_EQ(StoredLevel(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(Save::COINS_KEY), 7);
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 3.0));
    EXPECT_TRUE(Logged("Level 2 (id 2) is built"));
}

// A boss level shows the boss's bar and never the progress bar; the boss's fall with the agent
// alive wins it without a finish.
TEST_F(SessionTest, ABossLevelIsWonWhenTheBossFalls) {
    StartToMenu();
    Save& save = *root()->save();
    while (save.LevelID() != 191) {
        save.IncLevel();
    }
    save.Update();
    cycle()->CreateLevel();
    ASSERT_TRUE(RunUntil([this] { return session()->levelIsReady(); }, 3.0));
    ASSERT_NE(dynamic_cast<InfinityLevel*>(level()), nullptr);
    CountEvents();
    cycle()->LaunchLevel();
    Steps(2);
    EXPECT_TRUE(Visible("BossWindow"));
    EXPECT_FALSE(Visible("LevelProgressBar"));
    Unit* boss = windows()->GetWindow<BossWindow>()->boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->CompareTag(Unit::BOSS_TAG));
    EXPECT_EQ(level()->CalculateCurrentProgress(), 0.0f);
    boss->health()->Kill();
    ASSERT_TRUE(RunUntil([this] { return Visible("WinWindow"); }, 2.0)) << Log();
    EXPECT_EQ(events["victory"], 1);
    EXPECT_FALSE(level()->levelIsFinish()) << "no finish action";
}

} // namespace
} // namespace game
