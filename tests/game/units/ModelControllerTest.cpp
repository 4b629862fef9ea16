#include "UnitWorld.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/units/AnimatorEvents.h"
#include "game/units/BaseWeapon.h"
#include "game/units/LevelDummy.h"
#include "game/units/LookAtObjectController.h"
#include "game/units/ModelController.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace game::testing {
namespace {

using WeaponType = ModelController::WeaponType;

// The agent from its template, standing at the origin on the road, its figure set up (the unit's
// first frame has run).
class ModelControllerTest : public UnitWorld {
protected:
    ModelControllerTest() {
        Road();
        agent = Agent();
        SetFields(*agent->movement(), {{"speed", 0.0f}});
        Steps(1);
        model = agent->modelController();
    }

    engine::Animator& animator() { return *model->animator(); }
    engine::GameObject& weapon(WeaponType type) { return *model->weaponObject(type); }
    engine::Transform* parentOf(WeaponType type) { return weapon(type).transform().parent(); }
    bool White() const {
        const auto& shown = model->figureRenderer()->sharedMaterials();
        return !shown.empty() && shown.front() == model->hitMaterials().front();
    }
    // White flashes seen frame by frame over a stretch of time.
    int FlashesOver(double seconds) {
        int flashes = 0;
        bool was = White();
        for (int i = 0; i < int(seconds * 60.0 + 0.5); ++i) {
            Steps(1);
            const bool now = White();
            flashes += now && !was ? 1 : 0;
            was = now;
        }
        return flashes;
    }

    Unit* agent = nullptr;
    ModelController* model = nullptr;
};

TEST_F(ModelControllerTest, SwitchingDrawsToTheBonesAndTheDrawnKindAgainDoesNothing) {
    struct Case {
        WeaponType kind;
        engine::Transform* bone;
    } cases[] = {
        {WeaponType::Range, model->pelvis()},
        {WeaponType::Melee, model->handBone()},
        {WeaponType::Defence, model->handBone()},
    };
    int previous = -1;
    for (const Case& c : cases) {
        model->SwitchWeapon(c.kind);
        EXPECT_TRUE(model->IsSwitching());
        EXPECT_TRUE(animator().IsTriggerSet(ModelController::SWITCH_WEAPON));
        EXPECT_EQ(animator().GetInteger(ModelController::WEAPON), int(c.kind));
        EXPECT_EQ(parentOf(c.kind), c.bone);
        if (previous >= 0) { // the one drawn before is back on the back, its View at rest
            engine::GameObject& stowed = weapon(WeaponType(previous));
            EXPECT_EQ(stowed.transform().parent(), model->backBone());
            EXPECT_EQ(stowed.transform().localPosition(), glm::vec3(0.0f));
            EXPECT_EQ(stowed.transform().Find("View")->localRotation(),
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        RunFor(0.25); // the draw is over, by the clip's end event or the fallback
        EXPECT_FALSE(model->IsSwitching());
        EXPECT_FALSE(animator().IsTriggerSet(ModelController::SWITCH_WEAPON)); // taken
        previous = int(c.kind);

        model->SwitchWeapon(c.kind); // the kind already drawn: nothing at all
        EXPECT_FALSE(model->IsSwitching());
        EXPECT_FALSE(animator().IsTriggerSet(ModelController::SWITCH_WEAPON));
        EXPECT_EQ(parentOf(c.kind), c.bone);
    }
}

TEST_F(ModelControllerTest, ASwitchEndsAtTheClipsEventOrAfterAFifthOfASecond) {
    model->SwitchWeapon(WeaponType::Range);
    model->animatorEvents()->WeaponSwitchEnd(); // the draw clip says it is done
    EXPECT_FALSE(model->IsSwitching());

    model->SwitchWeapon(WeaponType::Melee);
    animator().SetEnabled(false); // no clip runs: only the fallback ends it
    RunFor(0.15);
    EXPECT_TRUE(model->IsSwitching());
    RunFor(0.1);
    EXPECT_FALSE(model->IsSwitching());
}

TEST_F(ModelControllerTest, TwoMeleeRequestsInOneSwingLandOneBlowAtTheClipsHit) {
    model->SwitchWeapon(WeaponType::Melee);
    RunFor(0.3);
    int first = 0;
    int second = 0;
    model->MeleeAttack([&first] { ++first; });
    model->MeleeAttack([&second] { ++second; });
    EXPECT_TRUE(model->isMeleeAttacking());
    EXPECT_TRUE(animator().GetBool(ModelController::ATTACK));
    EXPECT_EQ(first, 0); // not before the blade comes down
    RunFor(0.4);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    engine::Transform* flash = model->transform().Find("MeleeHit"); // the blow's effect
    ASSERT_NE(flash, nullptr);
    EXPECT_NEAR(glm::length(flash->position() - agent->GetCenter()), 0.0f, 1e-3f);
    EXPECT_FALSE(model->isMeleeAttacking());
    EXPECT_FALSE(animator().GetBool(ModelController::ATTACK));

    model->MeleeAttack([&second] { ++second; }); // the swing is over: a new one lands
    RunFor(0.5);
    EXPECT_EQ(second, 1);
    RunFor(2.0);
    EXPECT_EQ(model->transform().Find("MeleeHit"), nullptr); // played out and gone
}

TEST_F(ModelControllerTest, TwoHitsWithinAFifthOfASecondFlashOnce) {
    const auto own = model->figureRenderer()->sharedMaterials();
    ASSERT_EQ(model->hitMaterials().size(), own.size());
    EXPECT_EQ(model->hitMaterials().front()->shader(), "Unlit/Color");
    EXPECT_EQ(model->hitMaterials().front()->color(), engine::Color::White());

    model->GetHit();
    EXPECT_TRUE(White());
    Steps(4);
    EXPECT_FALSE(White()); // between the flash's two blinks
    model->GetHit();       // the flash under way goes on, no second one
    EXPECT_FALSE(White());
    EXPECT_EQ(FlashesOver(0.5), 1); // its second blink; then nothing
    EXPECT_EQ(model->figureRenderer()->sharedMaterials(), own);

    model->GetHit();
    RunFor(0.3);
    model->GetHit(); // after the first flash is over: a flash of its own
    EXPECT_TRUE(White());
    EXPECT_EQ(FlashesOver(0.5), 1); // its second blink
    EXPECT_EQ(model->figureRenderer()->sharedMaterials(), own);
}

TEST_F(ModelControllerTest, AUnitKilledDuringTheFlashGetsItsColoursBackAtOnce) {
    const auto own = model->figureRenderer()->sharedMaterials();
    agent->health()->ApplyDamage(DamageInfo(nullptr, 1.0f, false));
    ASSERT_TRUE(White());
    Steps(1);
    agent->health()->ApplyDamage(DamageInfo(nullptr, 100.0f, false)); // the killing blow
    EXPECT_EQ(model->figureRenderer()->sharedMaterials(), own);
    EXPECT_FALSE(model->isFlashing());
    EXPECT_EQ(FlashesOver(0.3), 0);
}

// Which weapon is drawn when the unit dies, and where the weapons are a while later.
struct DeathCase {
    const char* name;
    int drawn; // a WeaponType, or -1 for none
};

class DeathDropTest : public ModelControllerTest,
                      public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathDropTest, TheDrawnWeaponLeavesTheBodyAndStaysInTheWorld) {
    const DeathCase& c = GetParam();
    if (c.drawn >= 0) {
        model->SwitchWeapon(WeaponType(c.drawn));
        RunFor(0.3);
    }
    const glm::vec3 held =
        c.drawn >= 0 ? weapon(WeaponType(c.drawn)).transform().position() : glm::vec3(0.0f);
    agent->health()->Kill();
    EXPECT_TRUE(model->isRagdoll());
    for (int kind = 0; kind < 3; ++kind) {
        engine::Transform* parent = parentOf(WeaponType(kind));
        if (kind == c.drawn) {
            EXPECT_EQ(parent, agent->transform().parent()); // out of the body, where it was
            EXPECT_NEAR(glm::length(weapon(WeaponType(kind)).transform().position() - held), 0.0f,
                        1e-4f);
        } else {
            EXPECT_EQ(parent, model->backBone()) << "weapon " << kind << " moved";
        }
    }
    RunFor(3.0);
    if (c.drawn >= 0) {
        engine::GameObject& dropped = weapon(WeaponType(c.drawn));
        EXPECT_EQ(dropped.transform().parent(), agent->transform().parent());
        EXPECT_LT(dropped.transform().position().y, 0.5f); // it fell to the road
        EXPECT_GT(dropped.transform().position().y, -0.1f);
        EXPECT_LT(glm::length(dropped.GetComponent<engine::Rigidbody>()->velocity()), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(ModelController, DeathDropTest,
                         ::testing::Values(DeathCase{"Gun", int(WeaponType::Range)},
                                           DeathCase{"Sword", int(WeaponType::Melee)},
                                           DeathCase{"None", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModelControllerTest, TheGunTracksTheWeaponsTargetWhenTheLookIsAtRest) {
    engine::GameObject* holder = world.CreateObject("Dummy");
    holder->transform().SetPosition({6.0f, 0.0f, 12.0f});
    auto* box = holder->AddComponent<engine::BoxCollider>();
    box->SetCenter({0.0f, 1.0f, 0.0f});
    box->SetSize({0.6f, 2.0f, 0.6f});
    auto* dummy = holder->AddComponent<LevelDummy>();
    model->SwitchWeapon(WeaponType::Range);
    model->rangeWeapon()->SetTarget(dummy);
    model->lookController()->SetDefaultState();
    RunFor(0.6);
    engine::Transform& gun = weapon(WeaponType::Range).transform();
    const glm::vec3 towards = glm::normalize(dummy->GetCenter() - gun.position());
    EXPECT_GT(glm::dot(gun.forward(), towards), std::cos(glm::radians(3.0f)));
    // The figure itself faces where it looks, turning about the vertical only.
    EXPECT_NEAR(model->transform().forward().y, 0.0f, 1e-4f);

    model->rangeWeapon()->RemoveTarget(); // no target: the gun follows the look point ahead
    RunFor(0.6);
    const glm::vec3 ahead =
        glm::normalize(model->lookController()->LookPosition() - gun.position());
    EXPECT_GT(glm::dot(gun.forward(), ahead), std::cos(glm::radians(3.0f)));
}

TEST_F(ModelControllerTest, TheLookPointGoesToAWorldPositionWhateverTheFiguresHeading) {
    model->transform().SetRotation(engine::Mathf::Euler(0.0f, 70.0f, 0.0f));
    const glm::vec3 point{-3.0f, 1.5f, 8.0f};
    model->lookController()->LootAtWorldPosition(point);
    RunFor(2.0); // the point glides at its speed
    EXPECT_NEAR(glm::length(model->lookController()->LookPosition() - point), 0.0f, 1e-3f);
}

TEST_F(ModelControllerTest, AWeaponWithoutAViewIsNamedWhenTheWeaponsAreMade) {
    engine::GameObject* holder = world.CreateObject("Holder");
    holder->SetActive(false);
    engine::GameObject* figure = world.CreateObject("Figure", holder);
    auto* broken = figure->AddComponent<ModelController>();
    SetFields(*broken, {{"weaponTemplates", {"Effects/MuzzleFlash"}}}); // no "View" child
    holder->SetActive(true);
    try {
        broken->Init(*agent);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Child not found View");
    }
}

// The agent killed at a run: the figure's bones, each a body tied to the bone it hangs from,
// collapse onto the road and come to rest together.
TEST_F(ModelControllerTest, TheAgentKilledAtARunCollapsesOntoTheRoadAndSettlesJoined) {
    SetFields(*agent->movement(), {{"speed", 12.0f}});
    for (int frame = 0; frame < 60; ++frame) { // a second at a run, as the behaviours drive it
        agent->movement()->Run();
        Steps(1);
    }
    ASSERT_GT(agent->GetPosition().z, 5.0f);
    const glm::vec3 deathPoint = agent->GetPosition();
    const auto bodies = model->GetComponentsInChildren<engine::Rigidbody>(true);
    std::map<const engine::Rigidbody*, glm::vec3> held; // each jointed bone on its parent
    for (engine::Rigidbody* body : bodies) {
        held[body] = body->transform().localPosition();
    }
    agent->health()->Kill();
    RunFor(4.0);
    ASSERT_GE(bodies.size(), 14u);
    for (engine::Rigidbody* body : bodies) {
        const engine::GameObject& bone = body->gameObject();
        const glm::vec3 p = bone.transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << bone.name();
        EXPECT_FALSE(body->isKinematic()) << bone.name();
        EXPECT_LT(p.y, 0.7f) << bone.name() << " is not down";
        EXPECT_GT(p.y, -0.05f) << bone.name() << " sank into the road";
        EXPECT_LT(glm::length(body->velocity()), 0.2f) << bone.name() << " is not at rest";
        EXPECT_LT(std::abs(p.x - deathPoint.x), 2.0f) << bone.name();
        EXPECT_EQ(bone.layer(), ModelController::RAGDOLL_LAYER);
        if (auto* joint = bone.GetComponent<engine::Joint>()) {
            // The joint's anchor (the bone's origin) still sits where its parent bone holds it.
            EXPECT_EQ(joint->connectedBody(),
                      bone.transform().parent()->GetComponent<engine::Rigidbody>());
            EXPECT_LT(glm::length(bone.transform().localPosition() - held[body]), 0.03f)
                << bone.name() << " came loose";
        }
    }
    EXPECT_FALSE(animator().enabled());
}

} // namespace
} // namespace game::testing
