/*
 * Checks which collision and trigger hooks each side of a pair hears, how often and in what order.
 * Tests attach a log with Listen, run Steps and then search the recorded lines, which read as
 * listener, hook, other object, such as "Crate CollisionEnter Floor". Count gives the number of
 * matching lines and IndexOf their order. Listen has to come before the steps whose hooks are
 * counted. Two parameterized suites cover the ways of passing through a trigger and the ways a
 * pair can end while the objects still overlap.
 */
#include "PhysicsFixture.h"

#include <functional>

namespace engine::testing {
namespace {

using ContactHookTest = PhysicsTest;

TEST_F(ContactHookTest, LandingBoxHearsEnterThenStayWithContactsFacingItAndExitWhenLifted) {
    GameObject* floor = Floor();
    GameObject* box = Box("Crate", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f), 1.0f);
    HookLog* boxLog = Listen(box);
    Listen(floor);
    // The crate falls 0.5 in about 0.32 s, or 16 of the 60 steps, which leaves plenty of steps on
    // the floor for the stay count.
    Steps(60);
    ASSERT_EQ(Count("Crate CollisionEnter Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionEnter Crate"), 1);
    EXPECT_GT(Count("Crate CollisionStay Floor"), 10);
    EXPECT_LT(IndexOf("Crate CollisionEnter Floor"), IndexOf("Crate CollisionStay Floor"));

    const Collision& c = boxLog->lastEnter;
    EXPECT_EQ(c.gameObject, floor);
    // The floor has no body, so a collision with it names the object and leaves the rigidbody
    // null.
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GT(c.contactCount(), 0u);
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f); // from the floor toward the crate
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    }
    // The velocity is that of the other side as seen from the listener. The crate lands at about
    // -3.1, so the resting floor appears to approach at +3.1.
    EXPECT_GT(c.relativeVelocity.y, 1.0f); // the floor seen closing in from below

    // Teleporting the crate away ends the contact without a bounce, and a single step has to
    // report the exit to both sides.
    box->transform().SetPosition({0.0f, 5.0f, 0.0f});
    Steps(1);
    EXPECT_EQ(Count("Crate CollisionExit Floor"), 1);
    EXPECT_EQ(Count("Floor CollisionExit Crate"), 1);
}

// Who moves through a trigger: a dynamic body falling, a kinematic body pushed by its transform,
// and a kinematic trigger swept over a static collider.
struct TriggerCase {
    const char* name;
    // Creates both objects and hands them back through the references. The objects need the test's
    // own world, so they cannot be made when the case is listed.
    std::function<void(PhysicsTest&, GameObject*& mover, GameObject*& gate)> build;
    glm::vec3 step; // how the mover is carried each frame when kinematic
};

class TriggerPassTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {
public:
    // Public way to the fixture's Box for the build functions, which are lambdas outside the
    // class.
    GameObject* MakeBox(const std::string& n, const glm::vec3& p, const glm::vec3& s, float m) {
        return Box(n, p, s, m);
    }
};

// Both sides must hear one enter and one exit, whichever of them is the trigger, with at least one
// stay in between on the gate's side. A pair with a trigger in it must not be reported as a
// collision.
TEST_P(TriggerPassTest, EntersOnceStaysAndLeavesOnce) {
    GameObject* mover = nullptr;
    GameObject* gate = nullptr;
    GetParam().build(*this, mover, gate);
    Listen(mover);
    Listen(gate);
    for (int i = 0; i < 100; ++i) {
        // A zero step leaves the transform alone. Writing to it would teleport a dynamic body, and
        // that case is meant to move by falling.
        if (GetParam().step != glm::vec3(0.0f)) {
            mover->transform().SetPosition(mover->transform().position() + GetParam().step);
        }
        Steps(1);
    }
    const std::string m = mover->name();
    const std::string g = gate->name();
    EXPECT_EQ(Count(g + " TriggerEnter " + m), 1);
    EXPECT_EQ(Count(m + " TriggerEnter " + g), 1);
    EXPECT_EQ(Count(g + " TriggerExit " + m), 1);
    EXPECT_GT(Count(g + " TriggerStay " + m), 0);
    EXPECT_LT(IndexOf(g + " TriggerEnter " + m), IndexOf(g + " TriggerStay " + m));
    EXPECT_LT(IndexOf(g + " TriggerStay " + m), IndexOf(g + " TriggerExit " + m));
    EXPECT_EQ(Count(g + " CollisionEnter " + m), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerPassTest,
    ::testing::Values(
        TriggerCase{"DynamicBodyFallsThrough",
                    [](PhysicsTest& t, GameObject*& mover, GameObject*& gate) {
                        // The cast holds because the test that calls build passes itself, and it
                        // is a TriggerPassTest.
                        auto& self = static_cast<TriggerPassTest&>(t);
                        gate = self.MakeBox("Gate", {0, 0, 0}, {4, 1, 4}, 0);
                        gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
                        // The rock meets the gate when its centre is at 0.75 and leaves it at
                        // -0.75, after roughly 0.7 s and 0.9 s of falling, well within the 2 s
                        // run.
                        mover = self.MakeBox("Rock", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 1);
                    },
                    glm::vec3(0.0f)},
        TriggerCase{"KinematicBodyCarriedThrough",
                    [](PhysicsTest& t, GameObject*& mover, GameObject*& gate) {
                        auto& self = static_cast<TriggerPassTest&>(t);
                        gate = self.MakeBox("Gate", {0, 0, 5}, {4, 4, 1}, 0);
                        gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
                        // At 0.1 a step the cart overlaps the gate while its centre is between z 4
                        // and 6, around steps 40 to 60 of the 100.
                        mover = self.MakeBox("Cart", {0, 0, 0}, {1, 1, 1}, 1);
                        mover->GetComponent<Rigidbody>()->SetIsKinematic(true);
                    },
                    glm::vec3(0.0f, 0.0f, 0.1f)},
        TriggerCase{"KinematicTriggerCarriedOverAStaticCollider",
                    [](PhysicsTest& t, GameObject*& mover, GameObject*& gate) {
                        auto& self = static_cast<TriggerPassTest&>(t);
                        gate = self.MakeBox("Sensor", {0, 0, 0}, {1, 1, 1}, 1);
                        gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
                        // The sensor needs a body: a trigger without one makes no pair with a
                        // static collider.
                        gate->GetComponent<Rigidbody>()->SetIsKinematic(true);
                        // After the swap below the solid pillar plays the gate, so the gate's
                        // counts show that a static collider without a trigger hears the trigger
                        // hooks too.
                        mover = self.MakeBox("Pillar", {0, 0, 5}, {1, 4, 1}, 0);
                        // The sensor is the mover here: swap roles so the trigger moves.
                        std::swap(mover, gate);
                    },
                    glm::vec3(0.0f, 0.0f, 0.1f)}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

// Ways a pair ends without the two drifting apart.
struct EndCase {
    const char* name;
    // Ends the overlap in its own way. The rock may be destroyed afterwards, so the test does not
    // touch it again.
    std::function<void(PhysicsTest&, GameObject* rock)> end;
};

class PairEndTest : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

// The rock floats inside the gate and would never leave by itself, so an exit can come only from
// the way under test. Only the gate listens, because the rock may no longer exist.
TEST_P(PairEndTest, TheOtherSideHearsExactlyOneExit) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* rock = Box("Rock", {0, 0, 0}, {1, 1, 1}, 1.0f);
    rock->GetComponent<Rigidbody>()->SetUseGravity(false);
    rock->layer(); // default layer 0
    Listen(gate);
    Steps(3);
    ASSERT_EQ(Count("Gate TriggerEnter Rock"), 1);
    GetParam().end(*this, rock);
    Steps(3);
    EXPECT_EQ(Count("Gate TriggerExit Rock"), 1);
    // Still 1 after three more steps: the ended pair must not come back while the rock, if it
    // exists, sits in the same place.
    EXPECT_EQ(Count("Gate TriggerEnter Rock"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PairEndTest,
    ::testing::Values(
        EndCase{"ColliderDisabled",
                [](PhysicsTest&, GameObject* rock) {
                    rock->GetComponent<BoxCollider>()->SetEnabled(false);
                }},
        EndCase{"ObjectDeactivated",
                [](PhysicsTest&, GameObject* rock) { rock->SetActive(false); }},
        EndCase{"ObjectDestroyed", [](PhysicsTest&, GameObject* rock) { Destroy(rock); }},
        EndCase{"DestroyedAtOnce", [](PhysicsTest&, GameObject* rock) { DestroyImmediate(rock); }},
        EndCase{"MovedToALayerThatDoesNotMeet",
                [](PhysicsTest&, GameObject* rock) {
                    // Both objects start on layer 0, so this rule alone leaves their pair
                    // untouched; the change of layer is what ends it.
                    PhysicsLayers::SetMeet(0, 16, false);
                    rock->SetLayer(16);
                }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(ContactHookTest, ADisabledColliderSeesItsOwnExitAndComesBackWithANewEnter) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {4, 4, 4});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* rock = Box("Rock", {0, 0, 0}, {1, 1, 1}, 1.0f);
    rock->GetComponent<Rigidbody>()->SetUseGravity(false);
    Listen(rock);
    Steps(2);
    auto* collider = rock->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    // No step has run since the collider was switched off: its exit is delivered during SetEnabled
    // itself. Switching it on again counts as a new meeting, which brings the total of enters to
    // 2.
    EXPECT_EQ(Count("Rock TriggerExit Gate"), 1);
    collider->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(Count("Rock TriggerEnter Gate"), 2);
}

// The pad overlaps the floor, but neither has a body, so they form no pair even after the pad is
// moved by its transform.
TEST_F(ContactHookTest, AStaticTriggerOnTheRoadDoesNotReportTheRoad) {
    GameObject* road = Floor();
    GameObject* pad = Box("Pad", {0, 0, 0}, {2, 1, 2});
    pad->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Listen(pad);
    Listen(road);
    Steps(5);
    pad->transform().SetPosition({1, 0, 0}); // moved by its transform: still no body
    Steps(5);
    EXPECT_TRUE(lines.empty());
    // A body inside the pad is reported, which shows that the silence before came from the missing
    // bodies and not from a dead trigger.
    GameObject* runner = Box("Runner", {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    Steps(2);
    EXPECT_EQ(Count("Pad TriggerEnter Runner"), 1);
    EXPECT_EQ(Count("Pad TriggerEnter Floor"), 0);
    (void)runner;
}

TEST_F(ContactHookTest, LayersThatDoNotMeetNeitherCollideNorTrigger) {
    PhysicsLayers::SetMeet(16, 0, false);
    Floor();
    GameObject* gate = Box("Gate", {0, 2, 0}, {4, 1, 4});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* debris = Box("Debris", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, 1.0f);
    // The layer is set before the first step, so the debris never meets the gate or the floor on
    // layer 0. In 2 s it falls almost 20, far below the -5 checked.
    debris->SetLayer(16);
    Listen(gate);
    Steps(100);
    EXPECT_TRUE(lines.empty());
    EXPECT_LT(debris->transform().position().y, -5.0f); // fell through the floor
}

// The car has a body but no collider, and the wheel a collider but no body. The wheel's contact is
// reported both on the wheel and on the object that holds its body. After 1.2 s both have dropped
// about 7, so they are through the gate and the exit has been heard.
TEST_F(ContactHookTest, ChildColliderHooksReachTheBodysObjectToo) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {4, 1, 4});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* car = world.CreateObject("Car");
    car->transform().SetPosition({0, 3, 0});
    car->AddComponent<Rigidbody>();
    GameObject* wheel = Box("Wheel", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 0.0f, car);
    Listen(car);
    Listen(wheel);
    Steps(60);
    EXPECT_EQ(Count("Wheel TriggerEnter Gate"), 1);
    EXPECT_EQ(Count("Car TriggerEnter Gate"), 1);
    EXPECT_EQ(Count("Car TriggerExit Gate"), 1);
}

// The cart slides along the floor without a collision, since neither of them is dynamic. Its front
// face goes from x 0.5 to 2.5 and reaches the crate at 1.5 after about 20 steps, so the crate's
// centre has to end near 3 or beyond.
TEST_F(ContactHookTest, StaticAndKinematicSolidsDoNotCollideButKinematicPushesDynamic) {
    Floor();
    GameObject* cart = Box("Cart", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    cart->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {2, 0.5f, 0}, {1, 1, 1}, 1.0f);
    Listen(cart);
    for (int i = 0; i < 40; ++i) {
        cart->transform().SetPosition(cart->transform().position() + glm::vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(Count("Cart CollisionEnter Floor"), 0);
    EXPECT_GE(Count("Cart CollisionEnter Crate"), 1); // it may bounce off and be caught again
    EXPECT_GT(crate->transform().position().x, 2.5f);
}

TEST_F(ContactHookTest, FastKinematicTriggerDoesNotJumpOverAThinWall) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {4, 4, 0.05f});
    GameObject* probe = Ball("Probe", {0, 0, 0}, 0.2f, 1.0f);
    probe->GetComponent<SphereCollider>()->SetIsTrigger(true);
    probe->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Listen(probe);
    Listen(wall);
    Steps(1);
    for (int i = 0; i < 4; ++i) { // 3 units a step: from z 0 to 12, passing 5
        // The probe stops at z 3 and then at 6, touching the wall at 5 from neither place. Only a
        // check of the path between the two finds it, and it must still give one enter and one
        // exit.
        probe->transform().SetPosition(probe->transform().position() + glm::vec3(0, 0, 3));
        Steps(1);
    }
    EXPECT_EQ(Count("Probe TriggerEnter Wall"), 1);
    EXPECT_EQ(Count("Wall TriggerEnter Probe"), 1);
    EXPECT_EQ(Count("Probe TriggerExit Wall"), 1);
}

TEST_F(ContactHookTest, AHookThatDestroysTheOtherSideEndsThePairCleanly) {
    class Eater : public Component {
    public:
        // Destroys the other object while the enter for that pair is still being delivered. Mouth
        // also carries a log, so the same event has more than one receiver.
        void OnTriggerEnter(Collider& other) override { DestroyImmediate(&other.gameObject()); }
    };
    GameObject* mouth = Box("Mouth", {0, 0, 0}, {4, 4, 4});
    mouth->GetComponent<BoxCollider>()->SetIsTrigger(true);
    mouth->AddComponent<Eater>();
    Listen(mouth);
    for (int i = 0; i < 3; ++i) {
        // The three snacks sit inside one another as well as in the mouth, so each one destroyed
        // may still have contacts with the others.
        GameObject* snack = Box("Snack", {0, 0, 0}, {1, 1, 1}, 1.0f);
        snack->GetComponent<Rigidbody>()->SetUseGravity(false);
    }
    Steps(3);
    EXPECT_EQ(world.hookErrorCount(), 0u);
    // The mouth has no body of its own, so a count of 0 means that all three snacks were eaten.
    EXPECT_EQ(world.FindObjectsOfType<Rigidbody>().size(), 0u);
    EXPECT_EQ(physics.stats().triggerPairs, 0u);
}

} // namespace
} // namespace engine::testing
