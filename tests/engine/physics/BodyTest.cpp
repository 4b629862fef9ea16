/*
 * Checks how a Rigidbody and its object's Transform drive each other, from falling and sleeping to
 * forces, constraints, time scale, parenting and scale. Each test builds objects with the
 * fixture's Box, changes a body or a transform, advances with Steps and then reads the pose, the
 * velocity or a raycast. A Box given mass 0 gets no Rigidbody, so its collider is static unless an
 * ancestor has a body. Transform writes reach the simulation at the next step or an explicit
 * SyncTransforms, so the order of write, step and query matters. One step is 0.02 s of game time,
 * and the expected numbers are worked out from that.
 */
#include "PhysicsFixture.h"

#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"

#include <glm/gtc/quaternion.hpp>

namespace engine::testing {
namespace {

using BodyTest = PhysicsTest;

// The crate is 1 high and starts with its centre at 3, so its underside has 2.5 to fall. That
// takes about 0.71 s, or 36 of the first 50 steps. At rest the centre is half a box above the
// floor's surface at 0, hence 0.5.
TEST_F(BodyTest, DroppedBoxComesToRestOnTheFloorAndSleeps) {
    Floor();
    GameObject* box = Box("Crate", {0.0f, 3.0f, 0.0f}, glm::vec3(1.0f), 2.0f);
    auto* body = box->GetComponent<Rigidbody>();
    Steps(50); // 1 s: it has landed
    EXPECT_LT(box->transform().position().y, 1.0f);
    Steps(200);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_TRUE(body->IsSleeping());
    // A box dropped flat must not creep sideways while it settles.
    EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-3f);
}

// One row per ForceMode. The name becomes the test's suffix, so it has to be unique and made of
// letters, digits or underscores.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed; // after one step of 0.02 s, mass 2, vector (10, 0, 0)
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityByTheModesRule) {
    GameObject* o = Box("Body", glm::vec3(0.0f), glm::vec3(1.0f), 2.0f);
    auto* body = o->GetComponent<Rigidbody>();
    // With gravity off, AddForce is the only source of speed, so x shows the mode's rule alone and
    // y has to stay at 0.
    body->SetUseGravity(false);
    body->AddForce({10.0f, 0.0f, 0.0f}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, GetParam().expectedSpeed, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 0.0f, 1e-6f);
}

// The four modes differ in whether mass and step time count. Force gives 10 * 0.02 / 2 = 0.1,
// Acceleration leaves out the mass for 10 * 0.02 = 0.2, Impulse leaves out the time for 10 / 2 =
// 5, and VelocityChange leaves out both for 10.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 0.1f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 5.0f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange,
                                                     10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, TorqueVelocityChangeAndFrozenAxes) {
    GameObject* o = Box("Body", glm::vec3(0.0f), glm::vec3(1.0f), 1.0f);
    auto* body = o->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    // Drag would take a little off the spin during the step and blur the comparison with 2.
    body->SetAngularDrag(0.0f);
    body->AddTorque({0.0f, 2.0f, 0.0f}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(body->angularVelocity().y, 2.0f, 1e-3f);

    // Freezing rotation clears the spin already there at once: the next line reads 0 with no step
    // in between.
    body->SetConstraints(FREEZE_POSITION_X | FREEZE_ROTATION);
    EXPECT_NEAR(body->angularVelocity().y, 0.0f, 1e-6f);
    // The x part is blocked by the frozen axis while z stays free, so ten steps carry the body 1 *
    // 10 * 0.02 = 0.2 along z and nowhere along x. The torque below must have no effect either,
    // since all rotation is frozen.
    body->SetVelocity({3.0f, 0.0f, 1.0f});
    body->AddTorque({5.0f, 5.0f, 5.0f}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(o->transform().position().z, 0.2f, 1e-3f);
    EXPECT_NEAR(glm::length(body->angularVelocity()), 0.0f, 1e-5f);
}

// Two bodies side by side differ only in the gravity switch, so the one that hangs still shows the
// switch working and the one that falls shows that gravity is on.
TEST_F(BodyTest, GravitySwitchAndTimeScaleZeroStopMotion) {
    GameObject* floating = Box("Floating", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    GameObject* falling = Box("Falling", {5.0f, 5.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(10);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
    const float y = falling->transform().position().y;
    EXPECT_LT(y, 5.0f);

    // The frames still run at scale 0, but no game time passes, so the height must be exactly the
    // one saved. Going back to 1 then shows that the body was only held and still falls.
    Time::SetTimeScale(0.0f);
    Steps(10);
    EXPECT_FLOAT_EQ(falling->transform().position().y, y);
    Time::SetTimeScale(1.0f);
    Steps(1);
    EXPECT_LT(falling->transform().position().y, y);
}

// Time scale changes how many steps are taken, not their length: 50 frames * 0.02 s * 0.2 = 0.2 s,
// which is 10 steps of the usual 0.02 s. The ideal drop is 0.196. Updating velocity before
// position at each step would give 0.216 instead, and the tolerance of 0.03 leaves room for that
// difference.
TEST_F(BodyTest, SlowMotionStepsLessOftenButEveryStepIsTheSame) {
    GameObject* a = Box("A", {0.0f, 100.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    Time::SetTimeScale(0.2f);
    Steps(50); // 1 s of real time: 0.2 s of game time, 10 steps
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(physics.stats().steps, 10u);
    // Free fall over 0.2 s with the integrator's per-step velocity update.
    EXPECT_NEAR(a->transform().position().y, 100.0f - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndItsAncestors) {
    GameObject* rig = world.CreateObject("Rig");
    GameObject* platform = Box("Platform", {0.0f, 0.0f, 0.0f}, {2.0f, 0.2f, 2.0f}, 1.0f, rig);
    auto* body = platform->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Steps(5);
    EXPECT_FLOAT_EQ(platform->transform().position().y, 0.0f); // gravity does not move it

    // A kinematic body is driven by its transform: a move of 1 within one step of 0.02 s reads
    // back as a velocity of 50.
    platform->transform().SetPosition({1.0f, 0.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(body->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().x, 1.0f / 0.02f, 1e-2f); // the move became its velocity

    // Only the ancestor is written here. The platform's local (1, 0, 0) turned 90 degrees about y
    // becomes (0, 0, -1), and the rig's offset brings it to (0, 0, 2) in the world, where the body
    // has to follow.
    rig->transform().SetPosition({0.0f, 0.0f, 3.0f});
    rig->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Steps(1);
    const glm::vec3 expected = platform->transform().position();
    EXPECT_NEAR(glm::length(body->position() - expected), 0.0f, 1e-4f);
    RaycastHit hit;
    // The ray goes down onto the new place, so it shows that the collider moved there too and
    // still belongs to this body, not just that the body reports the right position.
    ASSERT_TRUE(physics.Raycast(expected + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.rigidbody, body);
}

TEST_F(BodyTest, WritingTheTransformTeleportsADynamicBody) {
    GameObject* o = Box("Body", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    auto* body = o->GetComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 1.0f});
    Steps(1);
    // The first step has carried the body to z 0.02, and this write puts it back to 0. One more
    // step gives 0.02; a body that ignored the written z would be at 0.04.
    o->transform().SetPosition({10.0f, 2.0f, 0.0f});
    Steps(1);
    EXPECT_NEAR(o->transform().position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(o->transform().position().z, 0.02f, 1e-4f); // from where it was put
    EXPECT_NEAR(body->velocity().z, 1.0f, 1e-5f);           // velocity survives the teleport
}

// A body's pose is written back every step; whatever the game does to the transform before
// the next one (before anything has read it) must still reach the simulation.
TEST_F(BodyTest, TransformChangesRightAfterAStepReachTheBody) {
    // Makes a weightless unit box at the origin. Callers move their boxes 20 apart along z before
    // the first step, so the three never touch.
    auto make = [&](const std::string& name) {
        GameObject* o = Box(name, {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
        o->GetComponent<Rigidbody>()->SetUseGravity(false);
        return o;
    };
    GameObject* turned = make("Turned");
    GameObject* scaled = make("Scaled");
    scaled->transform().SetPosition({0.0f, 0.0f, 20.0f});
    GameObject* moved = make("Moved");
    moved->transform().SetPosition({0.0f, 0.0f, -20.0f});
    GameObject* holder = world.CreateObject("Holder");
    holder->transform().SetPosition({5.0f, 0.0f, 0.0f});
    Steps(1);

    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    turned->transform().SetRotation(quarter);
    scaled->transform().SetLocalScale(glm::vec3(2.0f));
    // Keeping the local pose (0, 0, -20) under a holder at x 5 moves the box to x 5 in the world,
    // although its own local values never change. The body must notice a new parent as well as new
    // values.
    moved->transform().SetParent(&holder->transform(), false); // same local pose, new parent
    Steps(1);

    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(turned->GetComponent<Rigidbody>()->rotation(), quarter)), 1.0f,
                1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({5.0f, 0.0f, 20.0f}, {-1.0f, 0.0f, 0.0f}, hit, 10.0f));
    EXPECT_NEAR(hit.point.x, 1.0f, 0.05f); // the box is twice its size now
    EXPECT_NEAR(moved->GetComponent<Rigidbody>()->position().x, 5.0f, 1e-4f);
}

// The wall has no body and only its parent is written. Its near face is half a unit before its
// centre, so a ray from the origin travels 9.5 to a wall at 10 and 19.5 to one at 20.
TEST_F(BodyTest, StaticColliderMovedByItsParentIsFoundWhereItIs) {
    GameObject* holder = world.CreateObject("Holder");
    Box("Wall", glm::vec3(0.0f), glm::vec3(1.0f), 0.0f, holder);
    Steps(1);
    holder->transform().SetPosition({0.0f, 0.0f, 10.0f});
    RaycastHit hit;
    // Within a frame queries see the world as last taken in; SyncTransforms takes it in now.
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    holder->transform().SetPosition({0.0f, 0.0f, 20.0f});
    Steps(1); // the next frame's first query, or the step, takes it in
    ASSERT_TRUE(physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 100.0f));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
}

// Scales multiply down the tree: the parent's 2 and the box's (1, 3, 1) give a unit box the size
// (2, 6, 2). Its top is then at 3, where the ray lands.
TEST_F(BodyTest, ScaleOfTheTreeScalesTheShapesAndTheirBounds) {
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject* box = Box("Box", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 0.0f, parent);
    box->transform().SetLocalScale({1.0f, 3.0f, 1.0f});
    Bounds b = box->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size().y, 6.0f, 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);

    // With the parent back at 1 the box is 3 high and its top is at 1.5. A query has already run
    // since the last change, so the new scale has to be taken in explicitly before the next ray.
    parent->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 100.0f));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);

    GameObject* pill = world.CreateObject("Pill");
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    // A capsule left at its default size is 2 long and 1 across. Turning its axis to z has to put
    // the long side of the bounds there.
    capsule->SetDirection(CapsuleDirection::Z);
    pill->transform().SetPosition({5.0f, 0.0f, 0.0f});
    b = capsule->bounds();
    EXPECT_NEAR(b.size().z, 2.0f, 1e-5f);
    EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);
}

// The roof has mass 0 and so no body of its own; its collider attaches to the car's. In the 21
// steps taken it drops by about 0.9, well past the 0.1 asked for.
TEST_F(BodyTest, ColliderOnAChildJoinsTheNearestBodyAndFallsBackWhenItGoes) {
    GameObject* car = Box("Car", {0.0f, 5.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    GameObject* roof = Box("Roof", {0.0f, 6.0f, 0.0f}, glm::vec3(1.0f), 0.0f, car);
    Steps(1);
    auto* roofCollider = roof->GetComponent<BoxCollider>();
    auto* body = car->GetComponent<Rigidbody>();
    EXPECT_EQ(roofCollider->attachedRigidbody(), body);
    Steps(20);
    EXPECT_LT(roof->transform().position().y, 5.9f); // it falls with the car

    // Without an enabled body above it the collider belongs to none, so the roof has to stop
    // exactly where it is.
    car->GetComponent<Rigidbody>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(roofCollider->attachedRigidbody(), nullptr);
    const float y = roof->transform().position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(roof->transform().position().y, y); // static now
}

// Velocity set on an inactive object must not be lost: once active, 2 * 10 * 0.02 gives 0.4.
// Gravity is off, so z movement comes only from the velocities set here.
TEST_F(BodyTest, SleepWakeAndValuesSetBeforeTheBodyIsLive) {
    GameObject* o = world.CreateObject("Puck");
    o->SetActive(false);
    o->AddComponent<SphereCollider>();
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({0.0f, 0.0f, 2.0f}); // kept until the body is live
    o->SetActive(true);
    Steps(10);
    EXPECT_NEAR(o->transform().position().z, 0.4f, 1e-3f);

    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    Steps(5);
    EXPECT_NEAR(o->transform().position().z, 0.4f, 1e-3f); // asleep: it stays
    body->WakeUp();
    // Velocity is given again after waking. Five steps at 1 add 0.1 to the 0.4 where the puck
    // slept, which makes 0.5.
    body->SetVelocity({0.0f, 0.0f, 1.0f});
    Steps(5);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_NEAR(o->transform().position().z, 0.5f, 1e-3f);
}

// A static collider moved by its transform wakes the bodies asleep on it, and only those, whether
// it still touches them or has gone from under them: many platforms at once, each with a crate,
// some of them moved, as a level's obstacles and lifts are.
TEST_F(BodyTest, MovingAStaticColliderWakesTheBodiesOnItAndNoOthers) {
    // One way of treating a platform. The flag wakes is checked one step after the move, falls
    // after 25 more.
    struct Move {
        const char* what;
        glm::vec3 by;
        bool wakes;
        bool falls;
    };
    const Move MOVES[] = {
        {"stays where it is", glm::vec3(0.0f), false, false},
        {"rises a centimetre", {0.0f, 0.01f, 0.0f}, true, false},
        {"slides a little", {0.05f, 0.0f, 0.0f}, true, false},
        {"drops 30 centimetres", {0.0f, -0.3f, 0.0f}, true, true},
        {"is taken away", {0.0f, -50.0f, 0.0f}, true, true},
    };
    constexpr int KINDS = static_cast<int>(std::size(MOVES));
    // With 5 kinds and rows of 6, both the next platform in a row and the one a row further on get
    // the next kind. A wake that spreads too far therefore shows up on a neighbour that should
    // still sleep.
    constexpr int COUNT = 6 * KINDS; // rows of 6, so that neighbours are moved differently
    std::vector<GameObject*> platforms;
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < COUNT; ++i) {
        const glm::vec3 at(2.0f * static_cast<float>(i % 6), 0.0f,
                           2.0f * static_cast<float>(i / 6));
        const std::string n = std::to_string(i);
        // Each platform's top is at 0 and each crate's underside starts there, so nothing has to
        // drop. Platforms 1 wide and 2 apart keep the crates from touching each other.
        platforms.push_back(Box("Platform" + n, at - glm::vec3(0.0f, 0.1f, 0.0f), {1, 0.2f, 1}));
        crates.push_back(Box("Crate" + n, at + glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.6f), 1.0f)
                             ->GetComponent<Rigidbody>());
    }
    Steps(200);
    for (Rigidbody* crate : crates) {
        // Waking means nothing unless the crate slept first, so a crate still awake ends the test
        // here.
        ASSERT_TRUE(crate->IsSleeping()) << crate->gameObject().name();
    }

    std::vector<float> heights;
    for (int i = 0; i < COUNT; ++i) {
        heights.push_back(crates[static_cast<std::size_t>(i)]->transform().position().y);
        if (MOVES[i % KINDS].wakes) {
            Transform& t = platforms[static_cast<std::size_t>(i)]->transform();
            t.SetPosition(t.position() + MOVES[i % KINDS].by);
        }
    }
    Steps(1);
    for (int i = 0; i < COUNT; ++i) {
        const Move& move = MOVES[i % KINDS];
        EXPECT_EQ(!crates[static_cast<std::size_t>(i)]->IsSleeping(), move.wakes)
            << "crate " << i << " on a platform that " << move.what;
    }
    // A fall of 0.3 takes about 0.25 s, and 25 steps are 0.5 s, so lowered crates have landed and
    // the unsupported ones are still falling. The limit of 0.1 separates both from a crate lifted
    // by 0.01 or merely settling.
    Steps(25);
    for (int i = 0; i < COUNT; ++i) {
        const Move& move = MOVES[i % KINDS];
        const float drop = heights[static_cast<std::size_t>(i)] -
                           crates[static_cast<std::size_t>(i)]->transform().position().y;
        EXPECT_EQ(drop > 0.1f, move.falls)
            << "crate " << i << " on a platform that " << move.what << " fell " << drop;
    }
}

} // namespace
} // namespace engine::testing
