#include "tests/game/weapons/BreakablesWorld.h"

#include "engine/assets/ColorPalette.h"
#include "engine/geometry/Primitives.h"
#include "engine/mesh/MeshMeasure.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/Fever.h"
#include "game/units/ILootChest.h"
#include "game/weapons/BreakableTarget.h"
#include "game/weapons/Debris.h"
#include "game/weapons/DestructibleLootBox.h"
#include "game/weapons/DestructibleWall.h"
#include "game/weapons/ExplotionBoxInRope.h"
#include "game/weapons/LeverArm.h"
#include "game/weapons/MeshSlicer.h"
#include "game/weapons/Trap.h"

#include <functional>

namespace game::testing {
namespace {

// The loot's chest as the breakables see it.
class RecordingChest : public engine::Component, public ILootChest {
public:
    void Open(bool fast) override { opens.push_back(fast); }
    std::vector<bool> opens;
};

using BreakingTest = BreakablesWorld;

// Every kind of breakable is a target while it stands and is enabled, breaks at the first blow
// and never again, and does what its kind does.
TEST_F(BreakingTest, EachBreakableStandsInTheRegistryUntilItsOneBreak) {
    struct Case {
        const char* path;
        const char* target; // the breakable's object within the template
        std::function<void(engine::GameObject& placed)> before;
        std::function<void(engine::GameObject& placed, BreakableTarget& broken)> after;
    };
    std::vector<bool> leverStates;
    const Case cases[] = {
        {"Obstacles/BrickWall", "", nullptr,
         [](engine::GameObject& wall, BreakableTarget& broken) {
             EXPECT_FALSE(broken.GetCollider()->enabled()); // the agent rides through
             EXPECT_TRUE(broken.IsWall());
             EXPECT_FALSE(wall.Find("Brick 4-4")->activeSelf()); // cut where it was struck
         }},
        {"Obstacles/LootCrate", "",
         [](engine::GameObject& crate) {
             crate.Find("Chest")->AddComponent<RecordingChest>(); // the loot's, when it comes
         },
         [](engine::GameObject& crate, BreakableTarget& broken) {
             EXPECT_FALSE(broken.GetCollider()->enabled());
             EXPECT_FALSE(crate.Find("Crate")->activeSelf()); // the shell goes, the chest stays
             EXPECT_TRUE(crate.Find("Chest")->activeSelf());
             EXPECT_EQ(crate.Find("Chest")->GetComponent<RecordingChest>()->opens,
                       std::vector<bool>{true}); // at once, without the opening's delay
         }},
        {"Obstacles/RopeBarrel", "", nullptr,
         [](engine::GameObject& rope, BreakableTarget& broken) {
             auto& box = dynamic_cast<ExplotionBoxInRope&>(broken);
             engine::Rigidbody* barrel = box.destructibleObject();
             ASSERT_NE(barrel, nullptr);
             EXPECT_FALSE(barrel->isKinematic()); // it falls
             EXPECT_EQ(barrel->transform().parent(), rope.transform().parent());
             EXPECT_EQ(rope.Find("Rope")->GetComponent<engine::LineRenderer>()->positionCount(),
                       0u);
         }},
        {"Obstacles/Lever", "",
         [&leverStates](engine::GameObject& lever) {
             lever.GetComponent<LeverArm>()->OnChangeState.Add(
                 &leverStates, [&leverStates](bool on) { leverStates.push_back(on); });
         },
         [&leverStates](engine::GameObject& lever, BreakableTarget&) {
             auto* arm = lever.GetComponent<LeverArm>();
             EXPECT_FALSE(arm->IsActive()); // the designer's position stays what it was
             EXPECT_TRUE(arm->switcherState());
             EXPECT_EQ(leverStates, std::vector<bool>{true});
             const auto& lamp =
                 lever.GetComponent<engine::Renderer>()->sharedMaterials()[LeverArm::LAMP_SLOT];
             EXPECT_EQ(lamp->color(), engine::ColorPalette::Get("LampOn"));
         }},
        {"Obstacles/BarrelTrap", "TieBox", nullptr,
         [](engine::GameObject& trapObject, BreakableTarget&) {
             auto* trap = trapObject.GetComponent<Trap>();
             EXPECT_TRUE(trap->isDestructed()); // disarmed
             EXPECT_FALSE(trapObject.GetComponent<engine::Collider>()->enabled());
         }},
    };
    float x = -12.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject* placed = Place(c.path, {x, 0.0f, 15.0f});
        x += 6.0f;
        if (c.before) {
            c.before(*placed);
        }
        engine::GameObject* holder = placed->Find(c.target);
        auto* target = holder->GetComponent<BreakableTarget>();
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(registry().Contains(*target));
        holder->SetActive(false);
        EXPECT_FALSE(registry().Contains(*target));
        holder->SetActive(true);
        EXPECT_TRUE(registry().Contains(*target));
        Steps(1);

        const int* deaths = CountDeaths(*target);
        target->Destruct(target->GetCenter());
        EXPECT_TRUE(target->isBroken());
        EXPECT_FALSE(registry().Contains(*target));
        EXPECT_EQ(*deaths, 1);
        c.after(*placed, *target);

        target->Destruct(target->GetCenter()); // nothing is cut or flipped twice
        holder->SetActive(false);
        holder->SetActive(true);
        EXPECT_FALSE(registry().Contains(*target));
        EXPECT_EQ(*deaths, 1);
        c.after(*placed, *target);
        Steps(1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A blow at the wall's left end cuts the bricks within the radius into two halves each, which fly
// as debris and are gone 2 s later; the rest stand as they were. The agent, stopped before the
// wall, rides on through, and the wall scores half a kill on its fever.
TEST_F(BreakingTest, AWallStruckAtOneEndCutsOnlyThePartsWithinItsRadius) {
    Unit* agent = Agent();
    agent->gameObject().AddComponent<Runs>();
    auto* wall = PlaceWith<DestructibleWall>("Obstacles/BrickWall", {0.0f, 0.0f, 10.0f});
    RunFor(1.0);
    const float stopped = agent->GetPosition().z;
    EXPECT_LT(stopped, 8.0f);
    EXPECT_GT(stopped, 7.0f);

    const glm::vec3 blow(-2.0f, 0.5f, 9.8f);
    wall->Destruct(blow);
    int cut = 0;
    for (const engine::Ref<engine::Rigidbody>& part : wall->parts()) {
        const bool near = glm::distance(part->transform().position(), blow) < wall->blowRadius();
        engine::GameObject& brick = part->gameObject();
        EXPECT_EQ(brick.activeSelf(), !near) << brick.name();
        if (near) {
            ++cut;
            for (const char* half : {" Upper", " Lower"}) {
                engine::GameObject* piece = wall->gameObject().Find(brick.name() + half);
                ASSERT_NE(piece, nullptr) << brick.name() << half;
                EXPECT_EQ(piece->layer(), Debris::LAYER);
                EXPECT_FALSE(piece->GetComponent<engine::Rigidbody>()->isKinematic());
            }
            continue;
        }
        EXPECT_TRUE(part->isKinematic()) << brick.name();
        EXPECT_FALSE(brick.GetComponent<engine::Collider>()->enabled()) << brick.name();
    }
    EXPECT_GT(cut, 8);
    EXPECT_LT(cut, int(wall->parts().size()));      // the far end stands
    EXPECT_FLOAT_EQ(agent->fever()->value(), 1.0f); // half of a kill's 2

    RunFor(1.0);
    EXPECT_GT(agent->GetPosition().z, 12.0f); // through the wall
    RunFor(1.2);
    for (const engine::Ref<engine::Rigidbody>& part : wall->parts()) {
        EXPECT_EQ(wall->gameObject().Find(part->gameObject().name() + " Upper"), nullptr);
    }
    EXPECT_TRUE(agent->IsAlive());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The cut runs through the middle of the part's height, between its highest and lowest vertex,
// so it cuts a long plank lying a little askew as well as a brick: a plane put half the distance
// between those two vertices below the highest would pass under the plank and cut nothing. A
// part with no mesh of its own is thrown whole instead of vanishing.
TEST_F(BreakingTest, APartIsCutInTwoClosedHalvesOrThrownWhole) {
    struct Case {
        const char* mesh; // none: a part with a body and a collider only
        glm::vec3 turn;   // Euler degrees
    } cases[] = {{"Box(0.5, 0.25, 0.36)", {0, 0, 0}},
                 {"Box(2, 0.1, 0.3)", {0, 0, 5}},
                 {"Box(0.5, 0.25, 0.36)", {30, 45, 60}},
                 {nullptr, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh ? c.mesh : "no mesh");
        engine::GameObject* part = world.CreateObject("Part");
        part->transform().SetPosition({0.0f, 2.0f, 5.0f});
        part->transform().SetRotation(engine::Mathf::Euler(c.turn));
        part->AddComponent<engine::BoxCollider>()->SetEnabled(false);
        part->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        double volume = 0.0;
        if (c.mesh) {
            auto* renderer = part->AddComponent<engine::MeshRenderer>();
            renderer->SetMesh(engine::Primitives::Shared(c.mesh));
            volume = engine::MeshMeasure::Volume(*renderer->mesh());
        }
        const MeshSlicer::Pieces pieces = part->AddComponent<MeshSlicer>()->SliceMesh();
        if (!c.mesh) {
            EXPECT_EQ(pieces.upper, nullptr);
            EXPECT_TRUE(part->activeSelf());
            EXPECT_EQ(part->layer(), Debris::LAYER);
            EXPECT_FALSE(part->GetComponent<engine::Rigidbody>()->isKinematic());
            EXPECT_TRUE(part->isMarkedForDestroy());
            continue;
        }
        ASSERT_NE(pieces.upper, nullptr);
        ASSERT_NE(pieces.lower, nullptr);
        EXPECT_FALSE(part->activeSelf());
        double halves = 0.0;
        for (engine::GameObject* piece : {pieces.upper, pieces.lower}) {
            const engine::Mesh& mesh = *piece->GetComponent<engine::MeshRenderer>()->mesh();
            EXPECT_TRUE(engine::MeshMeasure::IsClosed(mesh));
            halves += engine::MeshMeasure::Volume(mesh);
            EXPECT_EQ(piece->layer(), Debris::LAYER);
            EXPECT_TRUE(piece->isMarkedForDestroy());
        }
        EXPECT_NEAR(halves, volume, volume * 1e-3);
        EXPECT_FLOAT_EQ(pieces.upper->GetComponent<engine::Rigidbody>()->mass(),
                        MeshSlicer::UPPER_MASS);
    }
    RunFor(2.1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A lever whose renderer has no lamp slot still flips and tells its listeners, and says once
// what is wrong with it.
TEST_F(BreakingTest, ALeverWithoutALampSlotSaysSoAndStillFlips) {
    engine::GameObject* lever = world.CreateObject("Lever");
    lever->SetActive(false);
    lever->AddComponent<engine::BoxCollider>();
    lever->AddComponent<engine::MeshRenderer>()->SetMesh(engine::Primitives::Shared("Box"));
    auto* arm = lever->AddComponent<LeverArm>();
    const nlohmann::json fields = {{"renderer", "."}, {"isActive", true}};
    engine::JsonFieldReader reader(fields, {"test", "Lever", "LeverArm"},
                                   [lever](engine::ObjectRefBase& ref) {
                                       ref.Bind(lever); // "." is the lever itself
                                       return std::string();
                                   });
    reader.ReadRecord([arm](engine::Reflector& r) { arm->Reflect(r); });
    lever->SetActive(true);
    Steps(1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("LeverArm on \"Lever\": its renderer has 1 material slots"),
              std::string::npos)
        << errors[0];
    std::vector<bool> states;
    arm->OnChangeState.Add(&states, [&states](bool on) { states.push_back(on); });
    arm->Destruct(arm->GetCenter());
    EXPECT_EQ(states, std::vector<bool>{false});
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace game::testing
