/*
 * Checks the conventions and bookkeeping of transforms: axis directions and Euler order,
 * conversion between local and world space, version counters that tell when a pose has changed,
 * and the child order. Objects are made through a World, and poses are read back through the
 * transform, where a change to a parent must show in its children. The expected values are worked
 * out by hand from quarter turns and small scales, and compared within a tolerance, because
 * rotations by sine and cosine do not come out exact.
 */
#include "engine/core/Transform.h"
#include "engine/core/Mathf.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// An absolute limit for each component. Angles of up to 350 are compared with it too, where
// neighbouring floats are already about 3e-5 apart, so it leaves little room there.
constexpr float EPS = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
    // A NaN component fails the comparison, so a broken pose cannot pass as near.
    if (glm::all(glm::epsilonEqual(actual, expected, EPS))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Euler angles apply Z, then X, then Y; the axes after each rotation.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec3 up;
};

class EulerOrder : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerOrder, AxesFollowZThenXThenY) {
    World world;
    Transform& t = world.CreateObject("T")->transform();
    t.SetEulerAngles(GetParam().euler);
    EXPECT_TRUE(Near(t.forward(), GetParam().forward));
    EXPECT_TRUE(Near(t.right(), GetParam().right));
    EXPECT_TRUE(Near(t.up(), GetParam().up));
}

// A case's name says its angles: "Pitch90Yaw90" is 90 degrees about X and about Y, "Level" none.
std::string EulerCaseName(const ::testing::TestParamInfo<EulerCase>& info) {
    // GoogleTest accepts only letters, digits and underscores in a case name, and no empty or
    // repeated one. Hence "Minus" for the sign: {0, -90, 0} becomes "YawMinus90".
    std::string name;
    const char* axes[] = {"Pitch", "Yaw", "Roll"};
    for (int axis = 0; axis < 3; ++axis) {
        const long degrees = std::lround(info.param.euler[axis]);
        if (degrees != 0) {
            name.append(axes[axis])
                .append(degrees < 0 ? "Minus" : "")
                .append(std::to_string(std::labs(degrees)));
        }
    }
    return name.empty() ? "Level" : name;
}

// The cases with two angles fix the order. For {90, 90, 0}, X first sends forward +Z to -Y, which
// the turn about Y leaves alone; Y first would end at +X. For {0, 90, 90}, Z first sends right +X
// to +Y, where it stays; Y first would end at -Z.
INSTANTIATE_TEST_SUITE_P(
    Transform, EulerOrder,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // +Z turns to +X
                      EulerCase{{0, -90, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // pitch down
                      EulerCase{{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // roll
                      EulerCase{{90, 90, 0}, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}}, // X before Y
                      EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}),  // Z before Y
    EulerCaseName);

// Euler angles read back as they were set (in [0, 360)), also at the poles.
TEST(TransformEuler, ReadsBackWhatWasSet) {
    // At pitch 90 and 270, yaw and roll turn about the same line, so only their combination can be
    // recovered. The pole cases have no roll, and reading back must put the whole turn into yaw.
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0},
                               {30, 0, 180}, {90, 30, 0},  {270, 200, 0}};
    for (const glm::vec3& euler : cases) {
        glm::vec3 back = Mathf::ToEuler(Mathf::Euler(euler));
        EXPECT_TRUE(Near(back, euler)) << "set " << euler.x << ", " << euler.y << ", " << euler.z;
    }
    EXPECT_TRUE(Near(Mathf::ToEuler(Mathf::Euler(-90, 0, 0)), {270, 0, 0}));
}

class TransformHierarchy : public ::testing::Test {
protected:
    // Declared before the two objects because members are initialised in order and their
    // initialisers call world.
    World world;
    GameObject* parent = world.CreateObject("Parent");
    GameObject* child = world.CreateObject("Child");

    void SetUp() override {
        // With this pose a local point (x, y, z) lands at world (1 + 2z, 2 + 2y, 3 - 2x), which
        // gives the expected values in the tests below.
        parent->transform().SetPosition({1, 2, 3});
        parent->transform().SetEulerAngles({0, 90, 0});
        parent->transform().SetLocalScale(glm::vec3(2.0f));
        child->transform().SetPosition({5, 0, 0});
    }
};

TEST_F(TransformHierarchy, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Transform& c = child->transform();
    // Solving the parent's mapping for world (5, 0, 0) gives z = 2, y = -1 and x = 1.5. The scale
    // of 0.5 cancels the parent's 2.
    c.SetParent(&parent->transform(), true);
    EXPECT_TRUE(Near(c.position(), {5, 0, 0}));
    EXPECT_TRUE(Near(c.lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(Near(c.forward(), {0, 0, 1}));
    EXPECT_TRUE(Near(c.localPosition(), {1.5f, -1.0f, 2.0f})); // (4,-2,-3) unturned, halved
    EXPECT_TRUE(Near(c.localScale(), glm::vec3(0.5f)));

    // Detaching with false keeps the local values computed above, so they are set back to a plain
    // pose before the second half.
    c.SetParent(nullptr, false);
    c.SetLocalPosition({5, 0, 0});
    c.SetLocalScale({1, 1, 1});
    c.SetLocalRotation(glm::quat(1, 0, 0, 0));
    c.SetParent(&parent->transform(), false);
    EXPECT_TRUE(Near(c.localPosition(), {5, 0, 0}));
    EXPECT_TRUE(Near(c.position(), {1, 2, -7})); // 10 m along the parent's +X, which is -Z
    EXPECT_TRUE(Near(c.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(c.lossyScale(), {2, 2, 2}));

    c.SetParent(nullptr, true);
    EXPECT_TRUE(Near(c.position(), {1, 2, -7}));
    EXPECT_EQ(world.roots().size(), 2u);
}

// Making a parent the child of its own child, or an object its own parent, would close a loop that
// walks up or down the tree could never leave. Both calls must leave the links as they were.
TEST_F(TransformHierarchy, RefusesCyclesAndKeepsTheTreeAsItWas) {
    child->transform().SetParent(&parent->transform());
    parent->transform().SetParent(&child->transform());
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    child->transform().SetParent(&child->transform());
    EXPECT_EQ(child->parent(), parent);
}

TEST_F(TransformHierarchy, PointsDirectionsAndVectorsGoBothWays) {
    const Transform& p = parent->transform();
    struct Case {
        glm::vec3 local;
        glm::vec3 point;     // TransformPoint: rotation, scale, then position
        glm::vec3 direction; // TransformDirection: rotation only
        glm::vec3 vector;    // TransformVector: rotation and scale
    };
    // For (0, 1, 2), the rotation gives (2, 1, 0), the scale makes it (4, 2, 0), and adding the
    // position gives (5, 4, 3).
    const Case cases[] = {
        {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {0, 0, 0}},
        {{1, 0, 0}, {1, 2, 1}, {0, 0, -1}, {0, 0, -2}},
        {{0, 0, 1}, {3, 2, 3}, {1, 0, 0}, {2, 0, 0}},
        {{0, 1, 2}, {5, 4, 3}, {2, 1, 0}, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(p.TransformPoint(c.local), c.point));
        EXPECT_TRUE(Near(p.InverseTransformPoint(c.point), c.local));
        EXPECT_TRUE(Near(p.TransformDirection(c.local), c.direction));
        EXPECT_TRUE(Near(p.InverseTransformDirection(c.direction), c.local));
        EXPECT_TRUE(Near(p.TransformVector(c.local), c.vector));
        EXPECT_TRUE(Near(p.InverseTransformVector(c.vector), c.local));
        // The rightmost matrix applies first, so the point goes to world space and back again.
        glm::vec4 m = p.worldToLocalMatrix() * p.localToWorldMatrix() * glm::vec4(c.local, 1.0f);
        EXPECT_TRUE(Near(glm::vec3(m), c.local));
    }
}

TEST_F(TransformHierarchy, PoseVersionMovesWithEveryAncestor) {
    Transform& c = child->transform();
    c.SetParent(&parent->transform());
    GameObject* grandchild = world.CreateObject("Grandchild", child);
    Transform& g = grandchild->transform();
    std::uint64_t before = g.poseVersion();
    EXPECT_EQ(g.poseVersion(), before) << "reading does not change it";
    // The grandchild sits at the child's origin, world (5, 0, 0), so moving the top parent up by 1
    // puts it at (5, 1, 0).
    parent->transform().Translate({0, 1, 0}, Space::World);
    std::uint64_t moved = g.poseVersion();
    EXPECT_NE(moved, before);
    EXPECT_TRUE(Near(g.position(), {5, 1, 0}));
    // The grandchild's local position is zero, so this scale does not move it, but its world scale
    // changes and the version has to follow.
    child->transform().SetLocalScale({2, 2, 2});
    EXPECT_NE(g.poseVersion(), moved);
    std::uint64_t parentVersion = parent->transform().poseVersion();
    g.SetLocalPosition({1, 0, 0});
    EXPECT_EQ(parent->transform().poseVersion(), parentVersion) << "children do not move parents";
}

TEST_F(TransformHierarchy, WorldPoseEpochMovesOnlyWhenAPoseReadSinceChanges) {
    // The poses are read first because the epoch has to move only when a pose that was read since
    // its last change becomes out of date. Without these reads, a change might rightly leave it
    // alone.
    child->transform().SetParent(&parent->transform());
    const glm::vec3 before = child->transform().position(); // every pose read: none out of date
    parent->transform().position();
    const std::uint64_t quiet = Transform::worldPoseEpoch();
    child->transform().position();
    EXPECT_EQ(Transform::worldPoseEpoch(), quiet) << "reading moves nothing";
    parent->transform().SetLocalPosition({0, 3, 0}); // moves the child too
    const std::uint64_t moved = Transform::worldPoseEpoch();
    EXPECT_NE(moved, quiet);
    // This read also brings the child's pose up to date again, so that the rotation below counts
    // as a new change.
    EXPECT_FALSE(Near(child->transform().position(), before));
    child->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_NE(Transform::worldPoseEpoch(), moved);
}

TEST(TransformMotion, LookAtRotateAndTranslate) {
    World world;
    Transform& t = world.CreateObject("T")->transform();
    t.LookAt({10, 0, 0});
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.eulerAngles(), {0, 90, 0}));
    t.LookAt({0, 0, -5});
    EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.up(), {0, 1, 0}));
    t.LookAt({0, 10, 0}); // straight up: still a valid rotation
    EXPECT_TRUE(Near(t.forward(), {0, 1, 0}));
    // Looking along the up axis leaves no sideways direction to derive from the two, and a
    // careless normalisation would give NaN or a quaternion that is not of unit length.
    EXPECT_NEAR(glm::length(t.rotation()), 1.0f, EPS);

    // Only the rotation needs a reset; LookAt has left the position at the origin.
    t.SetRotation(glm::quat(1, 0, 0, 0));
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 2}); // along its own forward, now +X
    EXPECT_TRUE(Near(t.position(), {2, 0, 0}));
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(t.position(), {2, 0, 2}));
    // After the yaw, its right axis is world -Z, and a quarter pitch about it takes forward from
    // +X down to -Y.
    t.Rotate({1, 0, 0}, 90, Space::Self); // pitch about its own right (world -Z)
    EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));
    t.SetRotation(glm::quat(0, 0, 0, 0)); // broken data counts as no rotation
    EXPECT_TRUE(Near(t.forward(), {0, 0, 1}));
    // A quarter turn about Y takes +X to -Z and +Z to +X, so (2, 0, 2) goes to (2, 0, -2). The
    // object's own rotation turns with it, from +Z to +X.
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(Near(t.position(), {2, 0, -2}));
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
}

TEST(TransformChildren, OrderFindAndSiblingIndex) {
    World world;
    GameObject* view = world.CreateObject("View");
    GameObject* panel = world.CreateObject("Panel", view);
    GameObject* a = world.CreateObject("A", panel);
    GameObject* b = world.CreateObject("B", panel);
    GameObject* button = world.CreateObject("Button", panel);
    // A world path begins with the name of a root, while a path given to an object begins with one
    // of its children.
    EXPECT_EQ(world.Find("View/Panel/Button"), button);
    EXPECT_EQ(view->Find("Panel/Button"), button);
    EXPECT_EQ(view->transform().Find("Panel/B"), &b->transform());
    EXPECT_EQ(view->Find("Panel/Missing"), nullptr);
    EXPECT_EQ(view->Find(""), view);

    // The order goes from A, B, Button to Button, A, B, and then, with A moved last, to Button, B,
    // A.
    button->transform().SetSiblingIndex(0);
    EXPECT_EQ(panel->GetChild(0), button);
    EXPECT_EQ(panel->GetChild(1), a);
    EXPECT_EQ(a->transform().siblingIndex(), 1u);
    a->transform().SetAsLastSibling();
    EXPECT_EQ(panel->GetChild(2), a);
    // Only three children exist, and an index past the end gives null.
    EXPECT_EQ(panel->transform().GetChild(5), nullptr);
    EXPECT_EQ(b->path(), "View/Panel/B");

    // Only the panel's children are let go; the panel stays under the view. The roots are then the
    // view and the three former children.
    panel->transform().DetachChildren();
    EXPECT_EQ(panel->childCount(), 0u);
    EXPECT_EQ(world.roots().size(), 4u);
}

} // namespace
} // namespace engine
