#include "FinishWorld.h"

#include "engine/render/Material.h"
#include "game/finish/FinishRushShooting.h"
#include "game/finish/FinishSingleShooting.h"
#include "game/units/Dummy.h"
#include "game/units/Health.h"
#include "game/units/ShootState.h"

#include <cmath>
#include <vector>

namespace game::testing {
namespace {

class FinishTest : public FinishWorld {
protected:
    float TintAlpha(Finish& finish) {
        return finish.finishGrid()->material()->GetColor(FinishGrid::TINT).a;
    }
};

// The grid fades in between 50 and 10 m short of the finish and out again closer than 10; a
// first report already inside 10 m only hides it, and walking back into the band shows it again.
TEST_F(FinishTest, TheGridShowsOnTheApproachAndHidesBeforeTheLine) {
    struct Case {
        std::vector<float> distances;
        FinishGrid::Phase phase;
        int shows;
        int hides;
    };
    const Case cases[] = {
        {{80.0f, 50.0f}, FinishGrid::Phase::Untouched, 0, 0},
        {{49.0f, 30.0f, 11.0f}, FinishGrid::Phase::Shown, 1, 0},
        {{49.0f, 9.0f, 2.0f, -3.0f}, FinishGrid::Phase::Hidden, 1, 1},
        {{5.0f}, FinishGrid::Phase::Hidden, 0, 1},
        {{30.0f, 5.0f, 20.0f}, FinishGrid::Phase::Shown, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.distances.size() << " reports, first " << c.distances.front());
        auto* finish = Build<FinishRushShooting>("Finish/RushFinish", 100.0f);
        Steps(1);
        log.clear();
        for (float d : c.distances) {
            finish->TryShowFinishGrid(d);
        }
        EXPECT_EQ(finish->gridPhase(), c.phase);
        EXPECT_EQ(Count("Show grid"), c.shows);
        EXPECT_EQ(Count("Hide grid"), c.hides);
        RunFor(1.1);
        EXPECT_NEAR(TintAlpha(*finish), c.phase == FinishGrid::Phase::Shown ? 0.22f : 0.0f, 1e-3f);
        engine::Destroy(&finish->gameObject());
        Steps(1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Holding the screen fires at the first dummy standing until it falls, then at the next, a shot
// every shootDelay at most, each for 1 - |accuracy|; with every dummy down holding does nothing,
// and the finish ends when the shooting time is up, closing both windows.
TEST_F(FinishTest, TheRushFinishFellsTheDummiesInTurnWhileTheScreenIsHeld) {
    auto* finish = Build<FinishRushShooting>("Finish/RushFinish", 30.0f);
    Unit* agent = Agent({0.0f, 0.0f, 30.0f});
    Steps(2);
    ASSERT_EQ(finish->dummies().size(), 3u);
    finish->StartAction(*agent);
    ASSERT_TRUE(stage.aim && stage.bullets);
    EXPECT_TRUE(stage.aimShown && stage.bulletsShown);
    EXPECT_EQ(stage.aim->gesture, IAimWindow::Gesture::Hold);
    EXPECT_EQ(stage.bullets->loaded, std::vector<int>{10});

    std::vector<int> shotFrames;
    std::vector<int> fellAt(3, -1);
    for (int frame = 0; frame < 60 * 3 && stage.aim; ++frame) {
        stage.aim->value = -0.5f; // half the damage of a centred shot
        const std::size_t before = stage.bullets->states.size();
        stage.aim->hold.Invoke(stage.aim->value);
        if (stage.bullets->states.size() > before) {
            shotFrames.push_back(frame);
        }
        for (int i = 0; i < 3; ++i) {
            if (fellAt[std::size_t(i)] < 0 && !finish->dummies()[std::size_t(i)]->IsAlive()) {
                fellAt[std::size_t(i)] = int(shotFrames.size());
            }
        }
        Steps(1);
    }
    EXPECT_EQ(stage.bullets->states, (std::vector<int>{9, 8, 7, 6, 5, 4}));
    EXPECT_EQ(fellAt, (std::vector<int>{2, 4, 6}));
    for (std::size_t i = 1; i < shotFrames.size(); ++i) {
        EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 6); // 0.1 s at 60 frames a second
    }
    EXPECT_EQ(stage.aim->decals, 6);
    EXPECT_EQ(ends, 0);
    RunFor(0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(stage.aimShown || stage.bulletsShown);
    EXPECT_FALSE(finish->isActing());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Shots at the end of the swing hurt nobody, and the bullets run out; the finish still ends at
// its time, once.
TEST_F(FinishTest, TheRushFinishEndsOnTimeWithItsBulletsSpent) {
    auto* finish = Build<FinishRushShooting>("Finish/RushFinish", 30.0f);
    Unit* agent = Agent({0.0f, 0.0f, 30.0f});
    Steps(2);
    finish->StartAction(*agent);
    for (int frame = 0; frame < 60 * 4; ++frame) {
        if (stage.aim) {
            stage.aim->hold.Invoke(1.0f);
        }
        Steps(1);
    }
    EXPECT_EQ(finish->currentBullets(), 0);
    EXPECT_EQ(stage.bullets ? stage.bullets->states.back() : -1, 0);
    for (const auto& dummy : finish->dummies()) {
        EXPECT_TRUE(dummy->IsAlive());
        EXPECT_FLOAT_EQ(dummy->currentHealth(), 1.0f);
    }
    EXPECT_EQ(ends, 1);
}

class SingleFinishTest : public FinishTest {
protected:
    SingleFinishTest() {
        finish = Build<FinishSingleShooting>("Finish/SingleFinish", 30.0f);
        agent = Agent({0.0f, 0.0f, 30.0f});
        Steps(3);
    }
    std::vector<Unit*> Targets() {
        std::vector<Unit*> targets;
        engine::Transform* parent = finish->enemiesTransform();
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            targets.push_back(parent->GetChild(i)->gameObject().GetComponent<Unit>());
        }
        return targets;
    }

    FinishSingleShooting* finish = nullptr;
    Unit* agent = nullptr;
};

// A frame after the level is made, every target is down to one hit point (their own set-up comes
// first, so the damage is not lost); a centred touch shoots all five, from both ends in turn,
// every one of them falls, the camera follows the last shot and the finish ends when it lands.
TEST_F(SingleFinishTest, ACentredTouchShootsTheWholeRowAndEndsWithTheLastShot) {
    for (Unit* target : Targets()) {
        EXPECT_FLOAT_EQ(target->health()->amount(), 1.0f) << target->gameObject().name();
    }
    finish->StartAction(*agent);
    // As the level has it: the agent in the shoot behaviour, its own fire off.
    auto shooting = std::make_shared<ShootState>();
    agent->ChangeState(shooting);
    shooting->SetAutoFire(false);
    ASSERT_TRUE(stage.aim);
    EXPECT_EQ(stage.aim->gesture, IAimWindow::Gesture::Tap);
    log.clear();
    stage.aim->click.Invoke(0.0f);
    EXPECT_EQ(stage.aimCloses, 1);
    std::vector<std::string> picks;
    for (const std::string& line : log) {
        if (line.find("Finish: pick ") != std::string::npos) {
            const std::size_t at = line.find("pick ") + 5;
            picks.push_back(line.substr(at, line.find_first_not_of("0123456789", at) - at));
        }
    }
    EXPECT_EQ(picks, (std::vector<std::string>{"4", "0", "3", "1", "2"}));
    RunFor(1.4); // five shots 0.25 s apart
    EXPECT_NE(stage.cameraTarget, nullptr);
    EXPECT_EQ(stage.cameraOffset, glm::vec3(1.0f, 3.0f, -5.0f));
    for (int i = 0; i < 60 * 4 && ends == 0; ++i) {
        Steps(1);
    }
    EXPECT_EQ(ends, 1);
    for (Unit* target : Targets()) {
        EXPECT_FALSE(target->IsAlive()) << target->gameObject().name();
    }
    RunFor(4.0);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// No touch within 4 s ends the finish with no shot; a touch at the very end of the swing picks
// nobody and ends it at once.
TEST_F(SingleFinishTest, NoTouchOrAnEdgeTouchEndsTheFinishWithoutAShot) {
    finish->StartAction(*agent);
    RunFor(3.9);
    EXPECT_EQ(ends, 0);
    RunFor(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(stage.aimShown);

    finish->StartAction(*agent);
    ASSERT_TRUE(stage.aim);
    stage.aim->click.Invoke(-1.0f);
    EXPECT_EQ(ends, 2);
    RunFor(5.0);
    EXPECT_EQ(ends, 2);
    for (Unit* target : Targets()) {
        EXPECT_TRUE(target->IsAlive()) << target->gameObject().name();
    }
}

} // namespace
} // namespace game::testing
