#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "game/movement/MovementComponents.h"
#include "game/movement/PlayerMovement.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

// Runs every physics tick, as the running behaviours ask, and keeps the worst of the way.
class RunAndWatch : public engine::Component {
public:
    void FixedUpdate() override {
        GetComponent<PlayerMovement>()->Run();
        const glm::vec3 p = transform().position();
        const glm::vec3 v = GetComponent<engine::Rigidbody>()->velocity();
        if (++_ticks > 10) { // once it has settled on the road
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
            slowest = std::min(slowest, v.z);
            steepest = std::max(steepest, std::abs(v.y));
        }
    }
    float lowest = 1e9f;
    float highest = -1e9f;
    float slowest = 1e9f;
    float steepest = 0.0f;

private:
    int _ticks = 0;
};

// The track as levels lay it, pieces end to end: a runner of the agent's size at the agent's
// speed crosses every joint between two pieces as if the road were one, neither kicked up nor
// slowed (a seam that catches a box collider throws the agent into the air or stops it dead).
TEST(TrackRunTest, TheAgentRunsAcrossTheJointsOfTheRoadPiecesAsOverOneRoad) {
    static bool registered = false;
    if (!registered) {
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterMovementComponents();
        registered = true;
    }
    engine::Assets::SetRoot(RUSHLINE_ASSETS_DIR);
    engine::World world;
    engine::InstallPhysics(world);
    constexpr float ROAD_TOP = 0.5f; // where a level dropped onto the ground has its road
    for (int i = 0; i < 12; ++i) {
        engine::Assets::Instantiate("Track/Road", nullptr,
                                    {0.0f, ROAD_TOP, -20.0f + 20.0f * float(i)},
                                    glm::quat(1, 0, 0, 0));
    }
    engine::GameObject* runner = world.CreateObject("Runner");
    runner->SetActive(false);
    runner->SetLayer(engine::Physics::NameToLayer("Agent"));
    runner->transform().SetPosition({0.0f, ROAD_TOP, 0.0f});
    auto* box = runner->AddComponent<engine::BoxCollider>();
    box->SetCenter({0.0f, 1.0f, 0.0f});
    box->SetSize({0.8f, 2.0f, 0.8f});
    auto* body = runner->AddComponent<engine::Rigidbody>();
    body->SetMass(70.0f);
    body->SetConstraints(engine::FREEZE_ROTATION);
    runner->AddComponent<PlayerMovement>();
    auto* watch = runner->AddComponent<RunAndWatch>();
    runner->SetActive(true);

    const int frames = 60 * 10; // 200 m at 20 m/s: ten joints
    for (int i = 0; i < frames && runner->transform().position().z < 200.0f; ++i) {
        world.Step();
    }
    EXPECT_GT(runner->transform().position().z, 190.0f);
    EXPECT_NEAR(watch->lowest, ROAD_TOP, 0.05f);
    EXPECT_NEAR(watch->highest, ROAD_TOP, 0.05f);
    EXPECT_GT(watch->slowest, 19.5f);
    EXPECT_LT(watch->steepest, 0.5f);
}

} // namespace
} // namespace game
