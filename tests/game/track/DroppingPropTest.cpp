#include "tests/game/track/TrackWorld.h"

#include "game/track/DisableColliderOnCollide.h"

namespace game {
namespace {

using json = nlohmann::json;

class DroppingPropTest : public testing::TrackWorld {
protected:
    DroppingPropTest() { Road(); }

    // A lantern hanging at chest height over the road at z 10.
    DisableColliderOnCollide* Lantern() {
        return Build(json::parse(R"({"name": "Lantern", "position": [0, 1.4, 10],
            "components": [{"$type": "Rigidbody", "mass": 2},
                           {"$type": "BoxCollider", "size": [0.6, 0.6, 0.6]},
                           {"$type": "DisableColliderOnCollide"}]})"))
            ->GetComponent<DisableColliderOnCollide>();
    }
};

// It hangs where it was placed until the agent runs into it: then it lets the agent through,
// drops away and is gone 5 s later; the agent runs on.
TEST_F(DroppingPropTest, ItHangsUntilTheAgentRunsThroughAndDropsAway) {
    DisableColliderOnCollide* lantern = Lantern();
    engine::Ref<DisableColliderOnCollide> kept(lantern);
    RunFor(1.0);
    EXPECT_NEAR(lantern->transform().position().y, 1.4f, 1e-4f);
    Unit* agent = Agent({0.0f, 0.0f, 2.0f});
    agent->gameObject().AddComponent<testing::RunsAlong>();
    RunFor(1.0);
    ASSERT_TRUE(lantern->isHitByAgent());
    EXPECT_FALSE(lantern->GetComponent<engine::Collider>()->enabled());
    EXPECT_GT(agent->transform().position().z, 20.0f);
    EXPECT_LT(lantern->transform().position().y, 0.0f); // through the road, falling away
    RunFor(4.8);
    EXPECT_FALSE(kept);
}

// Anything else that hits it only lets it drop: it keeps its collider and stays.
TEST_F(DroppingPropTest, SomethingElseOnlyDropsIt) {
    DisableColliderOnCollide* lantern = Lantern();
    Crate({0.0f, 3.0f, 10.0f});
    RunFor(2.0);
    EXPECT_TRUE(lantern->isDropped());
    EXPECT_FALSE(lantern->isHitByAgent());
    EXPECT_TRUE(lantern->GetComponent<engine::Collider>()->enabled());
    EXPECT_NEAR(lantern->transform().position().y, 0.3f, 0.05f); // lying on the road
}

} // namespace
} // namespace game
