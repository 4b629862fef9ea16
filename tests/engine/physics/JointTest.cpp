#include "PhysicsFixture.h"

#include "engine/physics/Joint.h"
#include "engine/physics/Ragdoll.h"

#include <glm/gtc/quaternion.hpp>

namespace engine::testing {
namespace {

using JointTest = PhysicsTest;

TEST_F(JointTest, FixedJointHoldsTwoBodiesTogetherAsTheyFall) {
    GameObject* a = Box("A", {0.0f, 10.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    GameObject* b = Box("B", {1.5f, 10.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    auto* joint = a->AddComponent<FixedJoint>();
    joint->SetConnectedBody(b->GetComponent<Rigidbody>());
    b->GetComponent<Rigidbody>()->AddForce({0.0f, 0.0f, 2.0f}, ForceMode::Impulse); // a twist
    Steps(40);
    EXPECT_LT(a->transform().position().y, 9.0f);
    EXPECT_GT(std::abs(glm::eulerAngles(a->transform().rotation()).y), 0.01f); // they turn as one
    EXPECT_NEAR(glm::length(b->transform().position() - a->transform().position()), 1.5f, 0.05f);
}

TEST_F(JointTest, HingeTurnsOnlyAboutItsAxisAndWithinItsLimits) {
    // A door hung on the world at its left edge, hinge axis up, pushed hard.
    GameObject* door = Box("Door", {0.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 0.1f}, 1.0f);
    auto* body = door->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetAnchor({-0.5f, 0.0f, 0.0f});
    hinge->SetAxis({0.0f, 1.0f, 0.0f});
    hinge->SetLimits(-30.0f, 30.0f);
    Steps(1);
    float largest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        body->AddForceAtPosition({0.0f, 0.0f, 20.0f},
                                 door->transform().TransformPoint({0.5f, 0, 0}));
        Steps(1);
        largest = std::max(largest, std::abs(hinge->angle()));
        // The hinge edge stays where it was hung.
        const glm::vec3 edge = door->transform().TransformPoint({-0.5f, 0.0f, 0.0f});
        ASSERT_NEAR(glm::length(edge - glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 0.03f);
    }
    EXPECT_GT(largest, 29.0f);
    EXPECT_LT(largest, 40.0f); // a stop is met one step late: 8 degrees a step here
    EXPECT_NEAR(std::abs(hinge->angle()), 30.0f, 1.0f); // held at the stop while pushed
    EXPECT_NEAR(door->transform().position().y, 1.0f, 0.01f);
}

TEST_F(JointTest, JointPastItsBreakForceLetsGoAndIsDestroyed) {
    GameObject* anchor = Box("Anchor", {0.0f, 5.0f, 0.0f}, glm::vec3(0.2f), 1.0f);
    anchor->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* weight = Box("Weight", {0.0f, 4.0f, 0.0f}, glm::vec3(0.5f), 10.0f);
    auto* joint = weight->AddComponent<FixedJoint>();
    joint->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    joint->SetBreakForce(50.0f); // the weight pulls with about 98
    Ref<Joint> ref(joint);
    Steps(10);
    EXPECT_FALSE(ref);
    EXPECT_LT(weight->transform().position().y, 3.9f);

    GameObject* light = Box("Light", {3.0f, 4.0f, 0.0f}, glm::vec3(0.5f), 1.0f);
    auto* strong = light->AddComponent<FixedJoint>();
    strong->SetBreakForce(50.0f); // tied to the world, pulls with about 10
    Ref<Joint> kept(strong);
    Steps(10);
    EXPECT_TRUE(kept);
    EXPECT_NEAR(light->transform().position().y, 4.0f, 0.01f);
}

TEST_F(JointTest, RagdollHangsKinematicThenCollapsesOntoTheFloorWhenDynamic) {
    Floor();
    GameObject* model = world.CreateObject("Model");
    Ragdoll* ragdoll = model->AddComponent<Ragdoll>();
    // A chain of four upright links, each tied to the one below with a cone joint.
    Rigidbody* below = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* link = Box("Link" + std::to_string(i), {0.0f, 1.0f + 0.6f * i, 0.0f},
                               {0.3f, 0.5f, 0.3f}, 1.0f, model);
        auto* body = link->GetComponent<Rigidbody>();
        if (below != nullptr) {
            auto* joint = link->AddComponent<ConeTwistJoint>();
            joint->SetConnectedBody(below);
            joint->SetAnchor({0.0f, -0.3f, 0.0f});
            joint->SetAxis({0.0f, 1.0f, 0.0f});
            joint->SetLimits(60.0f, 20.0f);
        }
        below = body;
    }
    ragdoll->SetDynamic(false);
    Steps(50);
    GameObject* top = model->Find("Link3");
    EXPECT_NEAR(top->transform().position().y, 2.8f, 1e-4f); // held by the animation
    EXPECT_EQ(top->layer(), 0);

    ragdoll->SetDynamic(true);
    top->GetComponent<Rigidbody>()->AddForce({2.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    Steps(250);
    EXPECT_EQ(top->layer(), 12);
    for (Rigidbody* body : ragdoll->bodies()) {
        const float y = body->transform().position().y;
        EXPECT_GT(y, 0.0f) << body->gameObject().name(); // on the floor, not through it
        EXPECT_LT(y, 0.8f) << body->gameObject().name(); // and lying down
    }
}

} // namespace
} // namespace engine::testing
