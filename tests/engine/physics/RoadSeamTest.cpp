#include "PhysicsFixture.h"

#include "engine/geometry/Primitives.h"
#include "engine/physics/MeshCollider.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine::testing {
namespace {

// Drives its body at a set speed along +Z every physics step, keeping the vertical velocity.
class Driver : public Component {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        body->SetVelocity({0.0f, body->velocity().y, SPEED});
    }
    static constexpr float SPEED = 20.0f;
};

using RoadSeamTest = PhysicsTest;

TEST_F(RoadSeamTest, BodyDrivenAcrossTriangleSeamsKeepsItsVelocity) {
    // A long road cut into 2 x 2 unit quads: a seam every 2 units along the way.
    GameObject* road = world.CreateObject("Road");
    auto mesh = std::make_shared<Mesh>(Primitives::Plane(100.0f, 100.0f, 50));
    road->AddComponent<MeshCollider>()->SetMesh(mesh);
    road->GetComponent<MeshCollider>()->SetFriction(0.0f);
    GameObject* car = Box("Car", {0.3f, 0.5f, -45.0f}, {1.0f, 1.0f, 2.0f}, 1.0f);
    car->GetComponent<BoxCollider>()->SetFriction(0.0f);
    car->GetComponent<Rigidbody>()->SetConstraints(FREEZE_ROTATION);
    car->AddComponent<Driver>();
    auto* body = car->GetComponent<Rigidbody>();
    Steps(20); // settle onto the road
    float lowest = 1e9f;
    float highest = -1e9f;
    for (int i = 0; i < 150; ++i) { // 3 s at 20 u/s: 60 units, 30 seams
        Steps(1);
        const glm::vec3 v = body->velocity();
        ASSERT_NEAR(v.z, Driver::SPEED, 1e-3f) << "step " << i;
        ASSERT_NEAR(v.y, 0.0f, 0.01f) << "step " << i;
        ASSERT_NEAR(v.x, 0.0f, 1e-3f) << "step " << i;
        lowest = std::min(lowest, car->transform().position().y);
        highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_GT(car->transform().position().z, 10.0f);
    EXPECT_LT(highest - lowest, 0.01f); // no hops at the seams
    EXPECT_NEAR(lowest, 0.5f, 0.05f);
}

} // namespace
} // namespace engine::testing
