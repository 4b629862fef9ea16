#include "tests/game/weapons/BreakablesWorld.h"

#include "engine/render/RenderPlatform.h"
#include "engine/vcam/CameraBrain.h"
#include "game/units/DefenceState.h"
#include "game/weapons/ArrowVolley.h"
#include "game/weapons/BreakableTarget.h"
#include "game/weapons/ExplosiveBarrel.h"
#include "game/weapons/LeverArm.h"
#include "game/weapons/ShowcaseRun.h"
#include "game/weapons/ShutterBox.h"
#include "game/weapons/Trap.h"

namespace game::testing {
namespace {

// The showcase as the game runs it, on the game's own bundle and the agent's own breaking
// behaviour: the agent breaks its way down the road and comes out alive at the far end.
class BreakablesSceneTest : public BreakablesWorld {
protected:
    BreakablesSceneTest() {
        engine::RegisterRenderPlatformComponents();
        engine::RegisterVirtualCameraComponents();
        Configs::SetGame(nullptr); // the scene's own pose loads the game's bundle
    }
};

TEST_F(BreakablesSceneTest, TheAgentBreaksEverythingOnTheRoadAndComesThroughAlive) {
    engine::GameObject* scene = engine::Assets::Instantiate("Scenes/Breakables");
    RunFor(12.0);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Unit* agent = scene->Find("Player")->GetComponent<Unit>();
    EXPECT_TRUE(agent->IsAlive());
    EXPECT_GT(agent->GetPosition().z, 110.0f);
    EXPECT_TRUE(agent->GetComponent<ShowcaseRun>()->breaking());
    EXPECT_TRUE(agent->GetComponent<ShowcaseRun>()->defending()); // before the exploder
    EXPECT_NE(dynamic_cast<DefenceState*>(&agent->currentState()), nullptr);
    for (BreakableTarget* target : scene->GetComponentsInChildren<BreakableTarget>(true)) {
        EXPECT_TRUE(target->isBroken()) << target->gameObject().name();
    }
    EXPECT_TRUE(scene->Find("Lever")->GetComponent<LeverArm>()->switcherState());
    engine::GameObject* trap = scene->Find("BarrelTrap");
    EXPECT_TRUE(trap->GetComponent<Trap>()->isDestructed());
    for (ExplosiveBarrel* barrel : trap->GetComponentsInChildren<ExplosiveBarrel>(true)) {
        EXPECT_FALSE(barrel->isExploded()) << barrel->gameObject().name();
    }
    EXPECT_TRUE(scene->Find("Barrel")->GetComponent<ExplosiveBarrel>()->isExploded());
    EXPECT_FALSE(scene->Find("ShieldBearer")->GetComponent<Unit>()->IsAlive());
    EXPECT_FALSE(scene->Find("Exploder")->GetComponent<Unit>()->IsAlive());
    EXPECT_TRUE(scene->Find("ShutterCrate")->GetComponent<ShutterBox>()->partsFlying());
    EXPECT_TRUE(scene->Find("ArrowVolley")->GetComponent<ArrowVolley>()->isSpent());
    // The arrows got through; the exploder's blast did not, against the raised shield.
    EXPECT_LT(agent->health()->amount(), agent->health()->maxHP());
}

} // namespace
} // namespace game::testing
