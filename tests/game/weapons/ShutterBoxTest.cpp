#include "tests/game/weapons/BreakablesWorld.h"

#include "engine/physics/Rigidbody.h"
#include "game/weapons/Debris.h"
#include "game/weapons/ShutterBox.h"

#include <cmath>

namespace game::testing {
namespace {

using ShutterBoxTest = BreakablesWorld;

// The agent runs into the crate: the crate stops blocking at once, the agent runs at half speed
// for the crate's 0.6 s and then at full speed again, and a tenth of a second after the ram the
// planks fly away from the blow as debris. A burst crate is done.
TEST_F(ShutterBoxTest, RammedItHoldsTheAgentBackAndThrowsItsPlanksAwayFromTheBlow) {
    Unit* agent = Agent();
    agent->gameObject().AddComponent<Runs>();
    auto* crate = PlaceWith<ShutterBox>("Obstacles/ShutterCrate", {0.0f, 0.0f, 8.0f});
    for (int frame = 0; frame < 120 && !crate->isBurst(); ++frame) {
        Steps(1);
    }
    ASSERT_TRUE(crate->isBurst());
    EXPECT_FALSE(crate->GetComponent<engine::Collider>()->enabled());
    EXPECT_FLOAT_EQ(agent->movement()->slowFactor(), 0.5f);
    const float rammedAt = agent->GetPosition().z;
    EXPECT_FALSE(crate->partsFlying());

    for (int frame = 0; frame < 12 && !crate->partsFlying(); ++frame) {
        Steps(1);
    }
    ASSERT_TRUE(crate->partsFlying());
    EXPECT_NEAR(agent->GetCurrentSpeed(), 10.0f, 0.5f);
    for (const engine::Ref<engine::Rigidbody>& part : crate->parts()) {
        SCOPED_TRACE(part->gameObject().name());
        EXPECT_FALSE(part->isKinematic());
        EXPECT_TRUE(part->GetComponent<engine::Collider>()->enabled());
        EXPECT_EQ(part->gameObject().layer(), Debris::LAYER);
        const glm::vec3 away = part->transform().position() - crate->blowPoint();
        EXPECT_GT(glm::dot(part->velocity(), away), 0.0f);
    }

    RunFor(0.7);
    EXPECT_EQ(agent->movement()->slowFactor(), 1.0f);
    EXPECT_NEAR(agent->GetCurrentSpeed(), 20.0f, 0.5f);
    // 0.6 s at half speed and 0.2 s at full speed since the ram: 10 m where an agent never held
    // back would have run 16.
    EXPECT_NEAR(agent->GetPosition().z - rammedAt, 10.0f, 1.0f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ShutterBoxTest, APlankAtTheBlowItselfFliesStraightUp) {
    const glm::vec3 blow(1.0f, 0.5f, 2.0f);
    EXPECT_EQ(ShutterBox::AwayFrom(blow, blow), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 away = ShutterBox::AwayFrom(blow, blow + glm::vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(away, glm::vec3(0.0f, 0.0f, 1.0f));
}

} // namespace
} // namespace game::testing
