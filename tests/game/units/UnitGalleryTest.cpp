#include "UnitWorld.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderPlatform.h"
#include "game/units/FigurePose.h"
#include "game/units/ModelController.h"

namespace game::testing {
namespace {

using UnitGalleryTest = UnitWorld;

// The gallery as the game runs it (4 s): the agent and the shield-bearer stand with their
// weapons drawn; the rifleman died at 2 s, lies on the road as a ragdoll, its gun beside it.
TEST_F(UnitGalleryTest, TwoStandArmedAndTheRiflemanLiesOnTheRoadWithItsGunOutOfHand) {
    engine::RegisterRenderPlatformComponents();
    engine::GameObject* gallery = engine::Assets::Instantiate("Scenes/UnitGallery");
    RunFor(4.0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    using WeaponType = ModelController::WeaponType;
    struct Expect {
        const char* name;
        bool alive;
        WeaponType drawn;
    } expected[] = {
        {"Player", true, WeaponType::Melee},
        {"ShieldBearer", true, WeaponType::Defence},
        {"Rifleman", false, WeaponType::Range},
    };
    for (const Expect& e : expected) {
        engine::GameObject* unitObject = gallery->Find(e.name);
        ASSERT_NE(unitObject, nullptr) << e.name;
        Unit* unit = unitObject->GetComponent<Unit>();
        ModelController& model = *unit->modelController();
        EXPECT_EQ(unit->IsAlive(), e.alive) << e.name;
        EXPECT_EQ(model.activeWeapon(), int(e.drawn)) << e.name;
        engine::Transform* held = model.weaponObject(e.drawn)->transform().parent();
        if (e.alive) {
            EXPECT_EQ(held, e.drawn == WeaponType::Range ? model.pelvis() : model.handBone());
            continue;
        }
        EXPECT_EQ(held, &gallery->transform()); // dropped into the scene
        EXPECT_LT(model.weaponObject(e.drawn)->transform().position().y, 0.5f);
        for (auto* body : model.GetComponentsInChildren<engine::Rigidbody>(true)) {
            EXPECT_LT(body->transform().position().y, 0.7f) << body->gameObject().name();
            EXPECT_EQ(body->gameObject().layer(), ModelController::RAGDOLL_LAYER);
        }
    }
}

} // namespace
} // namespace game::testing
