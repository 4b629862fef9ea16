#include "tests/game/track/TrackWorld.h"

#include "engine/core/Mathf.h"
#include "engine/physics/Collision.h"
#include "game/track/RotateObject.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using json = nlohmann::json;

// Counts the blows of the bar's arm on its object.
class ArmHits : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override {
        hits += collision.gameObject && collision.gameObject->name() == "Arm" ? 1 : 0;
    }
    int hits = 0;
};

class RotateObjectTest : public testing::TrackWorld {
protected:
    RotateObjectTest() { Road(); }

    // A bar on a kinematic body at z 10, its pivot 1.5 over the road, its arm reaching 3 to +X.
    RotateObject* Bar(float speed) {
        json source = json::parse(R"({"name": "Bar", "position": [0, 1.5, 10],
            "components": [{"$type": "Rigidbody", "isKinematic": true, "useGravity": false},
                           {"$type": "RotateObject"}],
            "children": [{"name": "Arm", "position": [1.5, 0, 0],
                          "components": [{"$type": "BoxCollider", "size": [3, 0.3, 0.6]}]}]})");
        source["components"][1]["rotateSpeed"] = speed;
        return Build(source)->GetComponent<RotateObject>();
    }
    float Turned(const RotateObject& bar) const {
        const glm::vec3 arm = bar.transform().rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        return glm::degrees(std::atan2(arm.y, arm.x));
    }
};

// Free, it turns rotateSpeed degrees about its forward axis every physics step.
TEST_F(RotateObjectTest, ItTurnsItsSpeedEveryPhysicsStep) {
    RotateObject* bar = Bar(1.5f);
    Steps(30); // 25 physics steps
    EXPECT_NEAR(std::abs(Turned(*bar)), 37.5f, 1.6f);
    EXPECT_TRUE(bar->isMoving());
}

// What the arm touches decides: a crate it presses onto the road turns it back for 0.2 s and is
// knocked off to -X; a crate floating in the air is only shoved, and the bar turns on.
TEST_F(RotateObjectTest, APinchAgainstTheRoadTurnsItBackAndKnocksThePinchedAside) {
    struct Case {
        const char* name;
        glm::vec3 crate;
        bool onRoad;
    } cases[] = {{"on the road", {2.2f, 0.5f, 10.0f}, true},
                 {"in the air", {1.5f, 3.8f, 10.0f}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RotateObject* bar = Bar(-4.0f); // the arm on +X comes down
        engine::GameObject* crate = Crate(c.crate, c.onRoad);
        auto* arm = crate->AddComponent<ArmHits>();
        float before = Turned(*bar); // the arm's turn before the step of the first blow
        for (int i = 0; i < 300 && arm->hits == 0; ++i) {
            before = Turned(*bar);
            world.Step();
        }
        ASSERT_GT(arm->hits, 0);
        EXPECT_EQ(bar->pinches(), c.onRoad ? 1 : 0);
        EXPECT_EQ(bar->isReversing(), c.onRoad);
        if (c.onRoad) {
            EXPECT_LT(crate->GetComponent<engine::Rigidbody>()->velocity().x, -3.0f);
            // The pinch stops it pressing on: the step of the blow is taken back and for 0.2 s
            // the arm comes no further down (it turns back while it touches, and holds once
            // free); then it turns on as before.
            engine::DestroyImmediate(crate);
            for (int frame = 0; frame < 9; ++frame) {
                world.Step();
                EXPECT_GE(Turned(*bar), before - 1e-3f);
            }
            Steps(9);
            EXPECT_FALSE(bar->isReversing());
            EXPECT_LT(Turned(*bar), before - 4.0f);
        } else {
            engine::DestroyImmediate(crate);
        }
        engine::DestroyImmediate(bar->gameObject());
    }
}

} // namespace
} // namespace game
