#include "PhysicsFixture.h"

#include "engine/core/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Ragdoll.h"

#include <cmath>
#include <map>

namespace engine::testing {
namespace {

// A runner's skeleton as the game's figures have it: every bone a child of the one it hangs
// from (hips, spine, chest, head and arms; legs under the hips), each with a body, a collider
// and a joint to its parent bone. Positions are local to the parent bone.
struct BoneLayout {
    const char* name;
    const char* parent; // "" for the hips, which hang from the model
    glm::vec3 position;
    float radius;
    float height;  // 0: a ball of `radius`
    float centreY; // where the shape sits along the bone: limbs hang, the trunk rises
    float mass;
    enum Joint { None, Cone, Knee, Elbow } joint;
};

constexpr BoneLayout BONES[] = {
    {"Hips", "", {0.0f, 0.95f, 0.0f}, 0.14f, 0.34f, 0.0f, 3.0f, BoneLayout::None},
    {"Spine", "Hips", {0.0f, 0.1f, 0.0f}, 0.12f, 0.3f, 0.12f, 2.0f, BoneLayout::Cone},
    {"Chest", "Spine", {0.0f, 0.22f, 0.0f}, 0.15f, 0.4f, 0.17f, 3.0f, BoneLayout::Cone},
    {"Head", "Chest", {0.0f, 0.35f, 0.0f}, 0.13f, 0.0f, 0.12f, 1.0f, BoneLayout::Cone},
    {"LeftUpperArm", "Chest", {-0.24f, 0.26f, 0.0f}, 0.055f, 0.3f, -0.14f, 1.0f, BoneLayout::Cone},
    {"LeftForearm",
     "LeftUpperArm",
     {0.0f, -0.28f, 0.0f},
     0.05f,
     0.28f,
     -0.13f,
     0.8f,
     BoneLayout::Elbow},
    {"LeftHand", "LeftForearm", {0.0f, -0.27f, 0.0f}, 0.055f, 0.0f, -0.06f, 0.3f, BoneLayout::Cone},
    {"RightUpperArm", "Chest", {0.24f, 0.26f, 0.0f}, 0.055f, 0.3f, -0.14f, 1.0f, BoneLayout::Cone},
    {"RightForearm",
     "RightUpperArm",
     {0.0f, -0.28f, 0.0f},
     0.05f,
     0.28f,
     -0.13f,
     0.8f,
     BoneLayout::Elbow},
    {"RightHand",
     "RightForearm",
     {0.0f, -0.27f, 0.0f},
     0.055f,
     0.0f,
     -0.06f,
     0.3f,
     BoneLayout::Cone},
    {"LeftThigh", "Hips", {-0.1f, -0.06f, 0.0f}, 0.075f, 0.44f, -0.21f, 2.0f, BoneLayout::Cone},
    {"LeftShin", "LeftThigh", {0.0f, -0.43f, 0.0f}, 0.065f, 0.44f, -0.21f, 1.5f, BoneLayout::Knee},
    {"RightThigh", "Hips", {0.1f, -0.06f, 0.0f}, 0.075f, 0.44f, -0.21f, 2.0f, BoneLayout::Cone},
    {"RightShin",
     "RightThigh",
     {0.0f, -0.43f, 0.0f},
     0.065f,
     0.44f,
     -0.21f,
     1.5f,
     BoneLayout::Knee},
};

// A unit running along +Z (the track) with the skeleton under its model, as the game builds
// them: the unit's own body and capsule on the root, the bones kinematic until death.
class NestedRagdollTest : public PhysicsTest {
protected:
    NestedRagdollTest() {
        Floor();
        unit = world.CreateObject("Unit");
        unit->transform().SetPosition({0.0f, 0.0f, -10.0f});
        unit->SetLayer(9);
        unitBody = unit->AddComponent<Rigidbody>();
        unitBody->SetMass(70.0f);
        unitBody->SetConstraints(FREEZE_ROTATION);
        unitCollider = unit->AddComponent<CapsuleCollider>();
        unitCollider->SetHeight(1.8f);
        unitCollider->SetRadius(0.3f);
        unitCollider->SetCenter({0.0f, 0.9f, 0.0f});
        GameObject* model = world.CreateObject("Model", unit);
        ragdoll = model->AddComponent<Ragdoll>();
        for (const BoneLayout& layout : BONES) {
            GameObject* parent = layout.parent[0] == '\0' ? model : bones.at(layout.parent);
            GameObject* bone = world.CreateObject(layout.name, parent);
            bone->transform().SetLocalPosition(layout.position);
            bones[layout.name] = bone;
            auto* body = bone->AddComponent<Rigidbody>();
            body->SetMass(layout.mass);
            body->SetIsKinematic(true);
            const glm::vec3 centre{0.0f, layout.centreY, 0.0f};
            if (layout.height > 0.0f) {
                auto* capsule = bone->AddComponent<CapsuleCollider>();
                capsule->SetRadius(layout.radius);
                capsule->SetHeight(layout.height);
                capsule->SetCenter(centre);
            } else {
                auto* ball = bone->AddComponent<SphereCollider>();
                ball->SetRadius(layout.radius);
                ball->SetCenter(centre);
            }
            AddJoint(*bone, layout);
            rest[layout.name] = layout.position;
        }
        ragdoll->SetDynamic(false);
    }

    void AddJoint(GameObject& bone, const BoneLayout& layout) {
        if (layout.joint == BoneLayout::None) {
            return;
        }
        Rigidbody* parentBody = bone.transform().parent()->GetComponent<Rigidbody>();
        if (layout.joint == BoneLayout::Cone) {
            auto* cone = bone.AddComponent<ConeTwistJoint>();
            cone->SetConnectedBody(parentBody);
            cone->SetAxis({0.0f, 1.0f, 0.0f});
            cone->SetLimits(40.0f, 20.0f);
            return;
        }
        auto* hinge = bone.AddComponent<HingeJoint>();
        hinge->SetConnectedBody(parentBody);
        hinge->SetAxis({1.0f, 0.0f, 0.0f});
        hinge->SetLimits(layout.joint == BoneLayout::Knee ? 0.0f : -120.0f,
                         layout.joint == BoneLayout::Knee ? 120.0f : 0.0f);
    }

    // What the animation does each frame: swing the legs and arms and bob the hips.
    void Animate(float t) {
        const float swing = 35.0f * std::sin(t * 9.0f);
        bones["LeftThigh"]->transform().SetLocalRotation(Mathf::Euler(swing, 0.0f, 0.0f));
        bones["RightThigh"]->transform().SetLocalRotation(Mathf::Euler(-swing, 0.0f, 0.0f));
        bones["LeftShin"]->transform().SetLocalRotation(Mathf::Euler(30.0f + swing, 0, 0));
        bones["LeftUpperArm"]->transform().SetLocalRotation(Mathf::Euler(-swing, 0.0f, 0.0f));
        bones["RightUpperArm"]->transform().SetLocalRotation(Mathf::Euler(swing, 0.0f, 0.0f));
        bones["Chest"]->transform().SetLocalRotation(Mathf::Euler(8.0f, 0.2f * swing, 0.0f));
        bones["Hips"]->transform().SetLocalPosition(
            {0.0f, 0.95f + 0.04f * std::abs(std::sin(t * 9.0f)), 0.0f});
    }

    // The world origin a bone would have if it sat where its joint holds it on its parent.
    glm::vec3 HeldOrigin(const std::string& name) {
        GameObject* bone = bones[name];
        return bone->transform().parent()->TransformPoint(rest[name]);
    }

    std::map<std::string, GameObject*> bones;
    std::map<std::string, glm::vec3> rest;
    GameObject* unit = nullptr;
    Rigidbody* unitBody = nullptr;
    CapsuleCollider* unitCollider = nullptr;
    Ragdoll* ragdoll = nullptr;
};

// How the unit moves while it runs: the agent's body is pushed by velocity (its movement sets
// it every step) and the unit's death makes it kinematic; an enemy or a jump carries a
// kinematic root along by its transform. And in which order the bones' bodies were enabled:
// from the hips down as a template builds them, or with the trunk's bodies switched off and on
// again after the limbs', so that children come before their parents in the physics system.
struct RagdollCase {
    const char* name;
    bool carriedKinematic;
    bool trunkEnabledLast;
};

class NestedRagdollRun : public NestedRagdollTest,
                         public ::testing::WithParamInterface<RagdollCase> {};

TEST_P(NestedRagdollRun, BonesFollowTheRunThenCollapseToRestOnTheGroundStillJoined) {
    const RagdollCase& c = GetParam();
    unitBody->SetIsKinematic(c.carriedKinematic);
    if (c.trunkEnabledLast) {
        for (const char* name : {"Hips", "Spine", "Chest"}) {
            bones[name]->GetComponent<Rigidbody>()->SetEnabled(false);
            bones[name]->GetComponent<Rigidbody>()->SetEnabled(true);
        }
    }
    const float dt = 0.02f;
    float t = 0.0f;
    // One second of running at 8 m/s along +Z, animated.
    for (int i = 0; i < 50; ++i) {
        t += dt;
        Animate(t);
        if (!c.carriedKinematic) {
            unitBody->SetVelocity({0.0f, 0.0f, 8.0f});
        } else {
            unit->transform().SetPosition(unit->transform().position() + glm::vec3(0, 0, 8 * dt));
        }
        Steps(1);
        for (const BoneLayout& layout : BONES) {
            if (layout.parent[0] != '\0') {
                ASSERT_LT(glm::length(bones[layout.name]->transform().position() -
                                      HeldOrigin(layout.name)),
                          1e-4f)
                    << layout.name << " left its parent while animated, step " << i;
            }
        }
    }
    const glm::vec3 deathPoint = unit->transform().position();
    EXPECT_GT(deathPoint.z, -3.0f); // it ran

    // Death: the unit's body stops and its collider goes, the bones fall as a ragdoll.
    unitBody->SetIsKinematic(true);
    unitCollider->SetEnabled(false);
    ragdoll->SetDynamic(true);
    float largestGap = 0.0f;
    for (int i = 0; i < 200; ++i) { // four seconds
        Steps(1);
        for (const BoneLayout& layout : BONES) {
            const glm::vec3 p = bones[layout.name]->transform().position();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                << layout.name << " step " << i;
            if (layout.parent[0] != '\0') {
                largestGap = std::max(largestGap, glm::length(p - HeldOrigin(layout.name)));
            }
        }
    }
    // The joints may give a little as the body hits the ground at running speed, never more.
    EXPECT_LT(largestGap, 0.1f);
    const glm::vec3 hips = bones["Hips"]->transform().position();
    for (const BoneLayout& layout : BONES) {
        GameObject* bone = bones[layout.name];
        const glm::vec3 p = bone->transform().position();
        auto* body = bone->GetComponent<Rigidbody>();
        EXPECT_LT(p.y, 0.6f) << layout.name << " is not down";
        EXPECT_GT(p.y, -0.05f) << layout.name << " went through the ground";
        EXPECT_LT(glm::length(p - hips), 1.0f) << layout.name << " flew off";
        if (layout.parent[0] != '\0') {
            EXPECT_LT(glm::length(p - HeldOrigin(layout.name)), 0.02f)
                << layout.name << " came loose";
        }
        EXPECT_LT(glm::length(body->velocity()), 0.15f) << layout.name << " is not at rest";
        EXPECT_EQ(bone->layer(), 12);
    }
    // It fell where it ran: ahead, carried by the speed its bones had, neither back nor aside.
    EXPECT_GT(hips.z, deathPoint.z - 0.5f);
    EXPECT_LT(hips.z, deathPoint.z + 12.0f);
    EXPECT_LT(std::abs(hips.x - deathPoint.x), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Runners, NestedRagdollRun,
                         ::testing::Values(RagdollCase{"DrivenByVelocity", false, false},
                                           RagdollCase{"CarriedKinematic", true, false},
                                           RagdollCase{"TrunkEnabledLast", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::testing
