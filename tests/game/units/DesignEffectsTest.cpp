/*
 * Builds a small vehicle from an inline JSON template and drives its DesignEffects through one
 * sequence: everything off, moving effects on, nitro on, then each off again. The phases share the
 * same vehicle, so each one starts from the state the previous one left. Results are read from the
 * child objects' active flags, their particle systems and the robot animator's Moving flag.
 */
#include "UnitWorld.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/particles/ParticleSystem.h"
#include "game/units/DesignAnimator.h"
#include "game/units/DesignEffects.h"

namespace game::testing {
namespace {

// A vehicle model as a template writes it: two moving effects (dust and a trail), a nitro
// balloon, and a walking robot whose animator is told when the vehicle moves.
constexpr const char* VEHICLE = R"({
  "name": "Vehicle",
  "components": [
    {"$type": "Animator"},
    {"$type": "Robot"},
    {"$type": "DesignEffects", "movingEffects": ["Dust", "Trail"], "nitroBallonEffect": "Nitro",
     "animator": "."}
  ],
  "children": [
    {"name": "Dust", "components": [{"$type": "ParticleSystem", "looping": true, "rateOverTime": 20}]},
    {"name": "Trail", "components": [{"$type": "ParticleSystem", "looping": true, "rateOverTime": 20}]},
    {"name": "Nitro", "components": [
      {"$type": "ParticleSystem", "looping": true, "rateOverTime": 20, "playOnAwake": false},
      {"$type": "NitroEffect", "effects": ["Nitro"]}]}
  ]
})";

using DesignEffectsTest = UnitWorld;

TEST_F(DesignEffectsTest, EffectsStartOffAndFollowWhatTheVehicleDoes) {
    auto vehicleTemplate =
        engine::Template::Parse("Test/Vehicle", nlohmann::json::parse(VEHICLE), nullptr);
    engine::GameObject* vehicle = vehicleTemplate->Instantiate(world, nullptr, nullptr, nullptr);
    auto* effects = vehicle->GetComponent<DesignEffects>();
    auto* robot = vehicle->GetComponent<Robot>();
    // The template's Animator names no controller, so a minimal one is built here, with one layer,
    // one state and the Moving parameter that the checks below read back. The parameter and layer
    // are filled in before Resolve and SetController.
    auto walk = std::make_shared<engine::AnimatorController>(); // the robot's legs
    walk->parameters.push_back({"Moving", engine::AnimatorParameterType::Bool});
    walk->layers.emplace_back();
    walk->layers.back().name = "Legs";
    walk->layers.back().states.emplace_back();
    walk->layers.back().states.back().name = "Stand";
    walk->Resolve();
    robot->animator()->SetController(walk);
    // Looks the child up again on each call and does not check for null, so the name must be that
    // of a child with a ParticleSystem. Find has to return inactive children too, since the last
    // checks query systems that were switched off.
    auto system = [vehicle](const char* name) {
        return vehicle->Find(name)->GetComponent<engine::ParticleSystem>();
    };
    Steps(1);
    for (const char* name : {"Dust", "Trail", "Nitro"}) {
        EXPECT_FALSE(vehicle->Find(name)->activeSelf()) << name; // off until the vehicle acts
    }

    effects->PlayMovingEffects(true);
    Steps(5);
    EXPECT_TRUE(system("Dust")->isEmitting());
    EXPECT_TRUE(system("Trail")->isEmitting());
    EXPECT_TRUE(robot->animator()->GetBool(Robot::MOVING));
    EXPECT_FALSE(vehicle->Find("Nitro")->activeSelf()); // not a moving effect

    effects->SetNitroBallonEffectState(true);
    Steps(1);
    EXPECT_TRUE(system("Nitro")->isEmitting());

    // No step runs between this call and its checks, so switching off must take effect within the
    // call itself, for the objects, the emission and the animator flag alike.
    effects->PlayMovingEffects(false); // as the shop's preview does
    EXPECT_FALSE(vehicle->Find("Dust")->activeSelf());
    EXPECT_FALSE(system("Dust")->isEmitting());
    EXPECT_FALSE(robot->animator()->GetBool(Robot::MOVING));
    effects->SetNitroBallonEffectState(false);
    EXPECT_FALSE(vehicle->Find("Nitro")->activeSelf());
    EXPECT_FALSE(system("Nitro")->isEmitting());
}

} // namespace
} // namespace game::testing
