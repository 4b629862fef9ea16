#include "tests/game/track/TrackWorld.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/movement/Trampoline.h"
#include "game/track/TrampolineWithLeverArm.h"
#include "game/units/ILeverArm.h"

#include <string>

namespace game {
namespace {

using json = nlohmann::json;

// A lever of the test's: flipped by the test instead of by a blade.
class TestLever : public engine::Component, public ILeverArm {
public:
    bool IsActive() const override { return _active; }
    engine::Event<bool>& OnChangeState() override { return _onChange; }
    void Flip(bool active) {
        _active = active;
        _onChange.Invoke(active);
    }

private:
    bool _active = false;
    engine::Event<bool> _onChange;
};

class LeverTrampolineTest : public testing::TrackWorld {
protected:
    LeverTrampolineTest() {
        static const bool registered = [] {
            engine::RegisterComponent<TestLever>("TestLever");
            return true;
        }();
        (void)registered;
    }

    // A trampoline armed as designed, worked by a lever beside it (or by nothing at all).
    engine::GameObject* Rig(bool withLever) {
        json source = json::parse(R"({"name": "Rig",
            "components": [{"$type": "TrampolineWithLeverArm", "trampoline": "Bed",
                            "leverArm": "Lever"}],
            "children": [
              {"name": "Bed", "components": [
                {"$type": "BoxCollider", "isTrigger": true, "size": [3, 1, 3]},
                {"$type": "Trampoline", "canActivate": true, "startJumpTransform": "Bed",
                 "finishJumpTransform": "Bed/End"}],
               "children": [{"name": "End", "position": [0, 0, 20]}]},
              {"name": "Lever", "position": [3, 0, 0], "components": [{"$type": "TestLever"}]}]})");
        if (!withLever) {
            source["children"][1]["components"] = json::array();
        }
        return Build(source);
    }
    Trampoline* Bed() const { return world.Find("Rig/Bed")->GetComponent<Trampoline>(); }
    TestLever* Lever() const { return world.Find("Rig/Lever")->GetComponent<TestLever>(); }
};

// The lever's setting wins over the trampoline's own before the first frame, and every flip
// arms or disarms it.
TEST_F(LeverTrampolineTest, TheLeverArmsAndDisarmsTheTrampoline) {
    Rig(true);
    world.Step();
    EXPECT_FALSE(Bed()->canActivate()) << "the lever starts off";
    Lever()->Flip(true);
    EXPECT_TRUE(Bed()->canActivate());
    Lever()->Flip(false);
    EXPECT_FALSE(Bed()->canActivate());
    Lever()->Flip(true);
    EXPECT_TRUE(Bed()->canActivate());
}

// Without a lever the trampoline keeps its own setting, and the rig says what is missing.
TEST_F(LeverTrampolineTest, ARigWithoutALeverIsReported) {
    Rig(false);
    world.Step();
    EXPECT_TRUE(Bed()->canActivate());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no lever on \"leverArm\""), std::string::npos) << errors[0];
}

} // namespace
} // namespace game
