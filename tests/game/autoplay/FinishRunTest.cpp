#include "engine/input/InputSystem.h"
#include "game/autoplay/Autoplay.h"
#include "game/finish/FinishRushShooting.h"
#include "game/finish/SkullEffect.h"
#include "game/persistence/Save.h"
#include "game/units/Dummy.h"
#include "game/units/Unit.h"
#include "tests/game/flow/FlowWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

// The game's own scene with the bot playing it as the executable runs it: the input system
// first, the bot after the scene, every press injected.
class FinishRunTest : public testing::FlowWorld {
protected:
    void SetUp() override {
        FlowWorld::SetUp();
        beforeScene = [](engine::World& w) { w.AddSystem<engine::InputSystem>(); };
    }
    bool Visible(const std::string& name) const {
        const auto names = VisibleWindows();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// The bot starts level 1 from the menu, and once the agent is on the last stretch (put there:
// this run is about the finish, not the fight) the level runs its finish: the grid shows and
// hides as the line nears, the agent flies over the line in slow motion while the bot holds the
// aim window with the arrow near the centre, the dummies fall, and the win camera brings the
// win window and the victory, after which the level is on the save's list of levels won.
TEST_F(FinishRunTest, TheBotShootsTheFinishDummiesAndWinsTheLevel) {
    StartToMenu();
    Autoplay::Start(*world);
    int victories = 0;
    cycle()->OnVictory.Add(this, [&victories] { ++victories; });
    ASSERT_TRUE(RunUntil([this] { return Visible("LevelProgressBar"); }, 10.0)) << Log();
    ASSERT_NE(level(), nullptr);
    auto* finish = dynamic_cast<FinishRushShooting*>(level()->finish());
    ASSERT_NE(finish, nullptr);
    // The level has not been won yet: its arch wears the skull.
    auto* skull = finish->gameObject().GetComponentInChildren<SkullEffect>();
    ASSERT_NE(skull, nullptr);
    EXPECT_TRUE(skull->isShown());
    const int levelId = skull->levelId();
    agent()->transform().SetPosition(finish->transform().position() - glm::vec3(0.0f, 0.0f, 14.0f));

    ASSERT_TRUE(RunUntil([this] { return Visible("AimWindow"); }, 5.0)) << Log();
    EXPECT_TRUE(Visible("BulletsWindow"));
    ASSERT_TRUE(RunUntil([this] { return Visible("WinWindow"); }, 15.0)) << Log();
    EXPECT_EQ(CountLogged("Show grid"), 1);
    EXPECT_EQ(CountLogged("Hide grid"), 1);
    EXPECT_GE(CountLogged("Autoplay: aim pressed"), 1);
    EXPECT_GE(CountLogged("Finish: shot at"), 3);
    EXPECT_LT(TimeOf("Show grid"), TimeOf("Hide grid"));
    EXPECT_LT(TimeOf("Hide grid"), TimeOf("the agent reached the finish"));
    for (const auto& dummy : finish->dummies()) {
        ASSERT_TRUE(dummy);
        EXPECT_FALSE(dummy->IsAlive()) << dummy->gameObject().name();
    }
    EXPECT_FALSE(Visible("AimWindow"));
    EXPECT_EQ(victories, 1);
    EXPECT_TRUE(root()->save()->ContainsSkullID(levelId)) << "won once: no skull from now on";
    EXPECT_TRUE(agent()->IsAlive());
    // The services' errors every run here has: no social network or attribution key is set up.
    std::erase_if(errors, [](const std::string& line) {
        return line.find("Social network") != std::string::npos ||
               line.find("Attribution") != std::string::npos;
    });
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
} // namespace game
