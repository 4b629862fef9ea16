/*
 * Spawns units from the game's own templates and checks what they look like from outside: their
 * records, weapons and states, where each weapon hangs while it is drawn, put away or dropped, and
 * which marker hooks fire. The first test swaps the fixture's made-up bundle for the game's before
 * it spawns anything; the others keep the fixture's records. Components settle only after a frame,
 * so each test steps the world before it reads them.
 */
#include "UnitWorld.h"

#include "game/units/BaseWeapon.h"
#include "game/units/DefenceState.h"
#include "game/units/ModelController.h"
#include "game/units/ShootState.h"
#include "game/units/TargetIdentifier.h"

namespace game::testing {
namespace {

using UnitContentTest = UnitWorld;

// The agent and the enemies as the game ships them: their records come from the game's own
// bundle, and the agent's behaviours from the game's state assets.
TEST_F(UnitContentTest, TheGamesUnitsReadTheGamesRecordsAndStates) {
    auto configs = std::make_shared<Configs>();
    ASSERT_TRUE(
        configs->LoadFile(std::string(RUSHLINE_ASSETS_DIR) + "/ext_config/configs/packed_bundle"));
    // Must come before the first spawn, so that the units find these records and not the
    // fixture's. The fixture's destructor clears it again.
    Configs::SetGame(configs);
    Road();
    Unit* agent = Agent();
    Unit* rifleman = Rifleman({0.0f, 0.0f, 20.0f});
    Unit* bearer = ShieldBearer({3.0f, 0.0f, 20.0f});
    // The order given here is the order of states(): Shoot at 0 and Defence at 1, as checked
    // below. The bearer gets no such call and still has two states.
    agent->LoadStates({StateType::Shoot, StateType::Defence});
    Steps(1);
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (Unit* unit : {agent, rifleman, bearer}) {
        EXPECT_GT(unit->health()->maxHP(), 0.0f) << unit->name();
        EXPECT_EQ(unit->sectors().Count(), 2) << unit->name();
        EXPECT_EQ(unit->modelController()->weaponCount(), 3u) << unit->name();
        EXPECT_NE(unit->weapon(), nullptr) << unit->name();
        EXPECT_EQ(unit->weapon(), unit->modelController()->rangeWeapon()) << unit->name();
        EXPECT_EQ(unit->weapon()->owner(), unit) << unit->name();
    }
    EXPECT_EQ(agent->commandType(), UnitCommand::Player);
    EXPECT_EQ(bearer->commandType(), UnitCommand::Enemy);
    EXPECT_NE(dynamic_cast<ShootState*>(agent->states()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<DefenceState*>(agent->states()[1].get()), nullptr);
    ASSERT_EQ(bearer->states().size(), 2u);
    EXPECT_EQ(bearer->states()[1]->type, StateType::Defence);
}

TEST_F(UnitContentTest, DrawingAWeaponMovesItFromTheBackAndTheSwitchEndsBySelf) {
    Unit* agent = Agent();
    Steps(1);
    ModelController& model = *agent->modelController();
    engine::GameObject* gun = model.weaponObject(ModelController::WeaponType::Range);
    engine::GameObject* sword = model.weaponObject(ModelController::WeaponType::Melee);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->transform().parent(), model.backBone());

    // The gun changes parent within the call, while IsSwitching stays true until frames have run:
    // 0.25 s is 15 frames.
    model.SwitchWeapon(ModelController::WeaponType::Range);
    EXPECT_TRUE(model.IsSwitching());
    EXPECT_EQ(gun->transform().parent(), model.pelvis());
    RunFor(0.25);
    EXPECT_FALSE(model.IsSwitching());
    model.SwitchWeapon(ModelController::WeaponType::Range); // drawn already: nothing happens
    EXPECT_FALSE(model.IsSwitching());

    model.SwitchWeapon(ModelController::WeaponType::Melee);
    EXPECT_EQ(gun->transform().parent(), model.backBone());
    EXPECT_EQ(sword->transform().parent(), model.handBone());

    // At death the drawn weapon drops out of the body and stays in the world.
    agent->health()->Kill();
    // No frame runs between Kill and these checks, so the ragdoll and the drop must happen inside
    // the call.
    EXPECT_TRUE(model.isRagdoll());
    EXPECT_EQ(sword->transform().parent(), nullptr);
}

// The heads-up markers come and go with the agent through the hooks their window hands over.
TEST_F(UnitContentTest, TheAgentsMarkersOpenWithItAndCloseAtItsDeath) {
    std::vector<std::string> calls;
    TargetIdentifier::SetMarkerHooks(
        {[&calls](Unit& owner) { calls.push_back("show " + owner.name()); },
         [&calls](Unit& owner) { calls.push_back("close " + owner.name()); }});
    Unit* agent = Agent();
    Unit* other = Agent({3.0f, 0.0f, 0.0f});
    Steps(1);
    agent->health()->Kill();
    // Destroyed alive, so it adds no "close" entry: two shows but one close.
    engine::DestroyImmediate(other->gameObject());
    Steps(1);
    // The hooks hold a reference to the local calls and are set on the class, so they must be
    // cleared before this test returns.
    TargetIdentifier::SetMarkerHooks({});
    EXPECT_EQ(calls, (std::vector<std::string>{"show Player", "show Player", "close Player"}));
}

} // namespace
} // namespace game::testing
