// Virtual cameras on a stepped world: which one is live, following with damping, blends and cuts.
#include "engine/vcam/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCameraSystem.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks how virtual cameras are chosen and posed and how the brain shows them. The fixture puts
// the brain and the real camera on one object, and each test adds virtual cameras on objects of
// their own. A step updates the virtual cameras' states and then carries the live one's view to
// the brain's transform and lens, so tests change settings, step, and compare the state with what
// is shown.
class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        // Ten frames make one second, so the tests can count blend and damping time in frames.
        world.SetFrameTime(0.1);
        GameObject* main = world.CreateObject("Main Camera");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
    }
    VirtualCamera* MakeCamera(const char* name, const glm::vec3& position, int priority,
                              float fov = 60.0f) {
        GameObject* object = world.CreateObject(name);
        object->transform().SetPosition(position);
        // Adding the component already enables the camera, so the order of MakeCamera calls
        // settles ties in priority.
        auto* vcam = object->AddComponent<VirtualCamera>();
        vcam->SetPriority(priority);
        vcam->SetFieldOfView(fov);
        return vcam;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step();
        }
    }
    glm::vec3 Shown() const { return brain->transform().position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, HighestPriorityLiveCameraWinsAndTiesGoToTheLatestEnabled) {
    brain->SetDefaultBlend({BlendStyle::Cut, 0.0f});
    VirtualCamera* a = MakeCamera("A", {1, 0, 0}, 10);
    VirtualCamera* b = MakeCamera("B", {2, 0, 0}, 20);
    VirtualCamera* c = MakeCamera("C", {3, 0, 0}, 20);
    auto& system = VirtualCameraSystem::Of(world);
    // The system answers without a step; the brain takes up the choice only when the world steps.
    EXPECT_EQ(system.LiveCamera(), c); // B and C tie; C came last

    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true); // enabled again: now the most recent
    EXPECT_EQ(system.LiveCamera(), b);

    // One camera is switched off by its component and the other by its object; either way it drops
    // out, leaving A despite its lower priority.
    b->SetEnabled(false);
    c->gameObject().SetActive(false);
    EXPECT_EQ(system.LiveCamera(), a);
    Frames(1);
    EXPECT_EQ(brain->activeCamera(), a);
    EXPECT_EQ(Shown(), glm::vec3(1, 0, 0));

    a->SetEnabled(false);
    Frames(1); // nothing live: the view stays where it was
    EXPECT_EQ(brain->activeCamera(), nullptr);
    EXPECT_EQ(Shown(), glm::vec3(1, 0, 0));
}

TEST_F(VirtualCameraTest, BlendMovesFromTheOldViewToTheNewCameraOverItsTime) {
    brain->SetDefaultBlend({BlendStyle::Linear, 1.0f});
    VirtualCamera* a = MakeCamera("A", {0, 0, 0}, 10, 40.0f);
    // With no earlier camera to blend from, the first one is shown whole: the field of view is 40
    // after a single frame despite the 1 s blend.
    Frames(1);
    EXPECT_EQ(Shown(), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 40.0f);

    VirtualCamera* b = MakeCamera("B", {10, 0, 0}, 20, 80.0f);
    // The frame that notices the switch already counts: five frames of 0.1 s give progress 0.5, so
    // x is 5 and the field of view is 40 + 40 * 0.5 = 60.
    Frames(5);
    EXPECT_TRUE(brain->isBlending());
    EXPECT_EQ(brain->activeCamera(), b);
    EXPECT_NEAR(Shown().x, 5.0f, 1e-3f);
    EXPECT_NEAR(camera->fieldOfView(), 60.0f, 1e-3f);
    Frames(5);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(Shown(), glm::vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 80.0f);

    // A switch halfway through a blend starts from where the view is, without a jump.
    b->SetEnabled(false);
    // Half of the way back to A leaves x near 5.
    Frames(5);
    const glm::vec3 halfway = Shown();
    b->SetEnabled(true);
    Frames(1);
    // One frame covers a tenth of what remains, 5 + 5 * 0.1 = 5.5; a blend starting at A's own
    // position would show 1 instead.
    EXPECT_NEAR(Shown().x, halfway.x + (10.0f - halfway.x) * 0.1f, 1e-3f);
    (void)a;
}

TEST_F(VirtualCameraTest, CutJumpsAtOnce) {
    // The 2 s must have no effect with this style: a linear blend of that length would be only at
    // y = 0.25 after one frame.
    brain->SetDefaultBlend({BlendStyle::Cut, 2.0f});
    MakeCamera("A", {0, 0, 0}, 10);
    Frames(1);
    MakeCamera("B", {0, 5, 0}, 20);
    Frames(1);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(Shown(), glm::vec3(0, 5, 0));
}

TEST_F(VirtualCameraTest, FollowsWithOffsetAndDampingAndLooksAtItsTarget) {
    GameObject* agent = world.CreateObject("Agent");
    VirtualCamera* vcam = MakeCamera("Follow", {0, 0, 0}, 10);
    vcam->SetFollow(&agent->transform());
    vcam->SetLookAt(&agent->transform());
    vcam->SetFollowOffset({0, 3, -6});
    // Damping is set per axis; here only z lags, while x and y follow at once.
    vcam->SetDamping({0, 0, 1});
    Frames(1); // the first update places it without damping
    EXPECT_EQ(vcam->state().position, glm::vec3(0, 3, -6));

    agent->transform().SetPosition({0, 0, 10});
    Frames(1);
    const float z = vcam->state().position.z;
    // The goal for z jumps from -6 to 10 - 6 = 4, and one damped frame must land strictly between
    // them.
    EXPECT_GT(z, -6.0f);
    EXPECT_LT(z, 4.0f); // lags behind along the damped axis
    Frames(10);         // 1 s: 99 % of the way
    // One per cent of the 10 units to cover is 0.1, hence the tolerance.
    EXPECT_NEAR(vcam->state().position.z, 4.0f, 0.11f);
    const glm::vec3 towards =
        glm::normalize(agent->transform().position() - vcam->state().position);
    // The aim is taken from the damped position, not from the goal; a dot product of 1 means +Z
    // points straight at the agent.
    EXPECT_NEAR(glm::dot(vcam->state().rotation * glm::vec3(0, 0, 1), towards), 1.0f, 1e-4f);
    EXPECT_EQ(Shown(), vcam->state().position);
}

TEST_F(VirtualCameraTest, OffsetInTheTargetsFrameTurnsWithTheTarget) {
    GameObject* agent = world.CreateObject("Agent");
    VirtualCamera* vcam = MakeCamera("Follow", {0, 0, 0}, 10);
    vcam->SetFollow(&agent->transform());
    vcam->SetFollowOffset({0, 2, -5});
    vcam->SetFollowSpace(FollowSpace::Target);
    vcam->SetDamping(glm::vec3(0.0f));
    agent->transform().SetRotation(Mathf::Euler(0, 90, 0)); // facing +X: behind it is -X
    Frames(1);
    // Turning 90 degrees about Y takes +Z to +X, so the offset (0, 2, -5) becomes (-5, 2, 0) with
    // its height kept.
    EXPECT_NEAR(glm::distance(vcam->state().position, glm::vec3(-5, 2, 0)), 0.0f, 1e-4f);
}

// A chase camera looks ahead of what it follows: the look point is the target plus the offset.
TEST_F(VirtualCameraTest, LookAtOffsetMovesTheLookPointOffTheTarget) {
    GameObject* agent = world.CreateObject("Agent");
    agent->transform().SetPosition({0, 0, 10});
    VirtualCamera* vcam = MakeCamera("Chase", {0, 0, 0}, 10);
    vcam->SetFollow(&agent->transform());
    vcam->SetLookAt(&agent->transform());
    vcam->SetFollowOffset({0, 5, -8});
    vcam->SetLookAtOffset({0, 0, 6});
    Frames(1);
    // The look point is z = 10 + 6 = 16, while the camera stands at (0, 5, 10 - 8), unmoved by the
    // look offset.
    const glm::vec3 towards = glm::normalize(glm::vec3(0, 0, 16) - glm::vec3(0, 5, 2));
    EXPECT_NEAR(glm::dot(vcam->state().rotation * glm::vec3(0, 0, 1), towards), 1.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, NoiseShakesOnlyWhileTheGainIsUpAndLeavesTheFollowedPoseAlone) {
    VirtualCamera* vcam = MakeCamera("A", {0, 1, 0}, 10);
    Frames(1);
    EXPECT_EQ(vcam->state().position, glm::vec3(0, 1, 0));
    vcam->SetAmplitudeGain(2.0f);
    float moved = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        // The largest shift over a second is kept, since the noise may pass near zero in a single
        // frame.
        moved = std::max(moved, glm::length(vcam->state().position - glm::vec3(0, 1, 0)));
    }
    EXPECT_GT(moved, 0.01f);
    // The shake goes into the state alone; written to the transform, it would carry over into
    // later frames.
    EXPECT_EQ(vcam->transform().position(), glm::vec3(0, 1, 0));
    vcam->SetAmplitudeGain(0.0f);
    Frames(1);
    EXPECT_EQ(vcam->state().position, glm::vec3(0, 1, 0));
}

} // namespace
} // namespace engine
