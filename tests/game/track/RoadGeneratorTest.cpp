#include "tests/game/track/TrackWorld.h"

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "game/track/RoadGenerator.h"

namespace game {
namespace {

using json = nlohmann::json;

using RoadGeneratorTest = testing::TrackWorld;

// A hump of road drawn along a path, 2 m high in its middle.
json Hump() {
    return json::parse(R"({"name": "Hump", "layer": "Road",
        "components": [
          {"$type": "BezierPath", "points": [
            {"position": [0, 0, 0], "handleOut": [0, 0, 8]},
            {"position": [0, 2, 20], "handleIn": [0, 0, -6], "handleOut": [0, 0, 6]},
            {"position": [0, 0, 40], "handleIn": [0, 0, -8]}]},
          {"$type": "RoadBuilder", "buildOnAwake": false, "settings": {"width": 5}},
          {"$type": "RoadGenerator", "meshHolder": "Surface"}],
        "children": [{"name": "Surface", "layer": "Road"}]})");
}

// The road is swept along the path into the holder, which gets one collider of that very mesh:
// a ray finds the road's top where the path runs, and a unit runs over the hump.
TEST_F(RoadGeneratorTest, TheRoadAlongThePathIsWhatUnitsRunOn) {
    engine::GameObject* hump = Build(Hump());
    auto* generator = hump->GetComponent<RoadGenerator>();
    ASSERT_TRUE(generator->isBuilt());
    engine::GameObject* surface = world.Find("Hump/Surface");
    ASSERT_EQ(surface->GetComponents<engine::MeshCollider>().size(), 1u);
    EXPECT_EQ(surface->GetComponent<engine::MeshCollider>()->mesh(),
              hump->GetComponent<engine::RoadBuilder>()->mesh());
    Steps(1);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0.0f, 10.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 0.05f);

    Unit* agent = Agent({0.0f, 0.05f, 1.0f});
    agent->gameObject().AddComponent<testing::RunsAlong>();
    float highest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        world.Step();
        highest = std::max(highest, agent->transform().position().y);
    }
    EXPECT_GT(highest, 1.8f);
    EXPECT_GT(agent->transform().position().z, 40.0f);
}

// Without a path nothing can be built: it is reported and the holder gets no collider.
TEST_F(RoadGeneratorTest, ARoadWithoutAPathIsReported) {
    json source = Hump();
    source["components"].erase(0);
    engine::GameObject* hump = Build(source);
    EXPECT_FALSE(hump->GetComponent<RoadGenerator>()->isBuilt());
    EXPECT_EQ(world.Find("Hump/Surface")->GetComponent<engine::MeshCollider>(), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("\"Hump\""), std::string::npos) << errors.back();
}

} // namespace
} // namespace game
