#include "game/flow/Level.h"
#include "game/flow/Session.h"
#include "game/ui/screens/HPBarsWindow.h"
#include "game/ui/screens/HealthBar.h"
#include "game/ui/screens/StateChangeWindow.h"
#include "game/units/DamageInfo.h"
#include "game/units/Health.h"
#include "game/units/TargetLocator.h"
#include "game/units/Unit.h"
#include "tests/game/flow/FlowWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class HeadsUpTest : public testing::FlowWorld {};

// The first level's rifleman has a bar (its record shows one), the agent none; the bar is up
// only while the rifleman is hurt but alive and still ahead of the agent.
TEST_F(HeadsUpTest, AHealthBarShowsWhileItsUnitIsHurtAliveAndAhead) {
    StartToMenu();
    cycle()->LaunchLevel();
    Steps(2);
    windows()->GetWindow<StateChangeWindow>()->Press(0);
    Steps(2);
    auto* bars = windows()->GetWindow<HPBarsWindow>();
    ASSERT_NE(bars, nullptr);
    const auto enemies = TargetLocator::Of(*world).GetUnitsForCommand(UnitCommand::Enemy);
    ASSERT_EQ(enemies.size(), 1u);
    Unit& rifleman = *enemies.front();
    EXPECT_EQ(bars->BarOf(*agent()), nullptr) << "the agent's record shows no bar";
    HealthBar* bar = bars->BarOf(rifleman);
    ASSERT_NE(bar, nullptr);

    EXPECT_FALSE(bar->ShouldShow()) << "full";
    rifleman.health()->ApplyDamage(DamageInfo(nullptr, 1.0f, false));
    Steps(1);
    EXPECT_TRUE(bar->ShouldShow()) << "hurt, ahead";
    agent()->transform().SetPosition(rifleman.transform().position() + glm::vec3(0, 0, 1.0f));
    Steps(1);
    EXPECT_FALSE(bar->ShouldShow()) << "behind the agent";
    agent()->transform().SetPosition(rifleman.transform().position() - glm::vec3(0, 0, 20.0f));
    Steps(1);
    EXPECT_TRUE(bar->ShouldShow());
    rifleman.health()->Kill();
    Steps(1);
    EXPECT_FALSE(bar && bar->ShouldShow()) << "dead";

    bars->Hide();
    EXPECT_EQ(bars->barCount(), 0u);
}

} // namespace
} // namespace game
