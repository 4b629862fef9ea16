#include "UnitWorld.h"

#include "engine/render/RenderPlatform.h"
#include "game/units/BaseWeapon.h"
#include "game/units/LevelDummy.h"
#include "game/units/ModelController.h"
#include "game/units/TargetDummy.h"

namespace game::testing {
namespace {

using EnemyGalleryTest = UnitWorld;

// The gallery as the game runs it (3 s): every enemy stands with its weapon drawn and its full
// hit points, the boss hovers where it was put with its launcher slung under it, and the three
// dummies stand.
TEST_F(EnemyGalleryTest, EveryEnemyAndDummyStandsReady) {
    engine::RegisterRenderPlatformComponents();
    engine::GameObject* gallery = engine::Assets::Instantiate("Scenes/EnemyGallery");
    RunFor(3.0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    using WeaponType = ModelController::WeaponType;
    struct Expect {
        const char* name;
        int drawn; // -1: none
        float hp;
    } expected[] = {
        {"Brute", int(WeaponType::Melee), 6.0f},
        {"Shotgunner", int(WeaponType::Range), 3.0f},
        {"Bomber", int(WeaponType::Range), 2.0f},
        {"Rifleman", int(WeaponType::Range), 3.0f},
        {"ShieldBearer", int(WeaponType::Defence), 5.0f},
        {"Boss", -1, 40.0f},
    };
    for (const Expect& e : expected) {
        engine::GameObject* object = gallery->Find(e.name);
        ASSERT_NE(object, nullptr) << e.name;
        Unit* unit = object->GetComponent<Unit>();
        EXPECT_TRUE(unit->IsAlive()) << e.name;
        EXPECT_FLOAT_EQ(unit->health()->amount(), e.hp) << e.name;
        if (e.drawn >= 0) {
            EXPECT_EQ(unit->modelController()->activeWeapon(), e.drawn) << e.name;
        }
    }
    Unit* boss = gallery->Find("Boss")->GetComponent<Unit>();
    EXPECT_TRUE(boss->isBoss());
    EXPECT_NEAR(boss->GetPosition().y, 4.4f, 0.01f); // no gravity while it flies
    ASSERT_NE(boss->weapon(), nullptr);
    EXPECT_LT(boss->weapon()->transform().position().y, boss->GetCenter().y);
    EXPECT_NE(gallery->Find("TargetDummy")->GetComponent<TargetDummy>(), nullptr);
    EXPECT_TRUE(gallery->Find("LevelDummy")->GetComponent<LevelDummy>()->isAlive());
    EXPECT_NE(gallery->Find("Dummy"), nullptr);
}

} // namespace
} // namespace game::testing
