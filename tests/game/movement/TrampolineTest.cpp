#include "tests/game/movement/MovementWorld.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "game/movement/JumpCurve.h"
#include "game/movement/Trampoline.h"

#include <memory>

#include <glm/geometric.hpp>

namespace game {
namespace {

using testing::MovementWorld;
using json = nlohmann::json;

// A straight pass through the air from a to b.
class Pass : public JumpCurve {
public:
    Pass(glm::vec3 a, glm::vec3 b) : _a(a), _b(b) {}
    glm::vec3 GetPoint(float t) const override { return _a + (_b - _a) * t; }
    float GetDistance() const override { return glm::distance(_a, _b); }

private:
    glm::vec3 _a;
    glm::vec3 _b;
};

// A trampoline at z 10 throwing to a marker 30 ahead, its bed the second slot of its model,
// with a landing puff.
class TrampolineTest : public MovementWorld {
protected:
    Trampoline* Place(bool armed) {
        json source = json::parse(R"json({"name": "Trampoline", "position": [0, 0, 10],
            "components": [
              {"$type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [3, 1, 3]},
              {"$type": "Trampoline", "startJumpTransform": "Start", "finishJumpTransform": "Finish",
               "offsetSpeed": 1.5, "jumpTrajectory": {"height": 4, "landFx": "Effects/Dust"}}],
            "children": [
              {"name": "Start", "position": [0, 0.5, 0]},
              {"name": "Finish", "position": [0, 0, 30]},
              {"name": "Model", "components": [{"$type": "SkinnedMeshRenderer", "bones": ["Model"],
                "materials": [{"color": "#808080"}, {"color": "#FFFFFF"}],
                "parts": [{"mesh": "Box(3, 0.2, 3)", "materialSlot": 0},
                          {"mesh": "Box(2.6, 0.05, 2.6)", "materialSlot": 1}]}]}]})json");
        source["components"][1]["canActivate"] = armed;
        return Build(source)->GetComponent<Trampoline>();
    }
};

// Armed, it throws the runner standing on it once, from its start marker to 0.1 above its finish
// marker, with the puff where it lands; spent, it throws nobody until it is armed again, and then
// the runner already standing on it goes at the next step.
TEST_F(TrampolineTest, ItThrowsOnceUntilItIsArmedAgain) {
    for (bool armedAtStart : {true, false}) {
        SCOPED_TRACE(armedAtStart ? "armed" : "disarmed at first");
        Trampoline* trampoline = Place(armedAtStart);
        PlayerMovement* movement = Runner({0.0f, 0.0f, 10.0f});
        Steps(10);
        if (!armedAtStart) {
            EXPECT_FALSE(movement->isJump());
            EXPECT_EQ(trampoline->launches(), 0);
            trampoline->SetCanActivate(true);
            world.Step(); // the next physics step is within two frames
            world.Step();
        }
        ASSERT_TRUE(movement->isJump());
        EXPECT_FALSE(trampoline->canActivate());
        StepUntil([&] { return !movement->isJump(); }, 5.0);
        EXPECT_EQ(movement->transform().position(), glm::vec3(0.0f, 0.1f, 40.0f));
        EXPECT_NE(world.FindObjectOfType<engine::ParticleSystem>(), nullptr); // the landing puff

        // Back onto the spent trampoline: it stays put.
        movement->transform().SetPosition({0.0f, 0.0f, 10.0f});
        Steps(10);
        EXPECT_FALSE(movement->isJump());
        EXPECT_EQ(trampoline->launches(), 1);
        trampoline->SetCanActivate(true);
        Steps(2);
        EXPECT_TRUE(movement->isJump());
        EXPECT_EQ(trampoline->launches(), 2);
        engine::DestroyImmediate(movement->gameObject());
        engine::DestroyImmediate(trampoline->gameObject());
    }
}

// While armed the bed runs backwards at offsetSpeed repeats a second; spent, it stands still.
TEST_F(TrampolineTest, TheBedScrollsWhileItIsArmed) {
    Trampoline* trampoline = Place(true);
    Steps(1);
    ASSERT_NE(trampoline->bed(), nullptr);
    const float before = trampoline->bed()->GetTextureOffset(engine::Material::MAIN_TEXTURE).y;
    Steps(60);
    const float armed = trampoline->bed()->GetTextureOffset(engine::Material::MAIN_TEXTURE).y;
    EXPECT_NEAR(armed - before, -1.5f, 0.03f);
    trampoline->SetCanActivate(false);
    Steps(30);
    EXPECT_EQ(trampoline->bed()->GetTextureOffset(engine::Material::MAIN_TEXTURE).y, armed);
}

// Somebody who cannot be carried (dead) or is in the air already is not thrown, and the charge
// is kept for the next one.
TEST_F(TrampolineTest, NobodyDeadOrInTheAirSpendsIt) {
    Trampoline* trampoline = Place(true);
    PlayerMovement* movement = Runner({0.0f, 0.0f, 10.0f}, true);
    owner->alive = false;
    Steps(10);
    EXPECT_FALSE(movement->isJump());
    EXPECT_TRUE(trampoline->canActivate());

    owner->alive = true;
    ASSERT_TRUE(movement->Jump(
        std::make_shared<Pass>(glm::vec3(0.0f, 0.3f, 2.0f), glm::vec3(0.0f, 0.3f, 18.0f))));
    StepUntil([&] { return !movement->isJump(); }, 2.0);
    EXPECT_EQ(trampoline->launches(), 0);
    EXPECT_TRUE(trampoline->canActivate());
}

} // namespace
} // namespace game
