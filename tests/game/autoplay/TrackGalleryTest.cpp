#include "tests/game/autoplay/DuelWorld.h"

#include "engine/core/Layers.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "game/movement/FallTrigger.h"
#include "game/movement/PlayerMovement.h"
#include "game/movement/Trampoline.h"
#include "game/track/DisableColliderOnCollide.h"
#include "game/track/FireWorksTrigger.h"
#include "game/track/Nitro.h"
#include "game/track/PillarLight.h"
#include "game/track/TrackComponents.h"
#include "game/weapons/Debris.h"
#include "game/weapons/DestructibleWall.h"
#include "game/weapons/ExplosiveBarrel.h"
#include "game/weapons/MeshSlicer.h"
#include "game/weapons/ShutterBox.h"
#include "game/weapons/Trap.h"

#include <cmath>

namespace game {
namespace {

constexpr double FRAME = 1.0 / 60.0;

class TrackGalleryTest : public testing::DuelWorld {
protected:
    TrackGalleryTest() {
        static const bool registered = [] {
            engine::RegisterPathComponents();
            RegisterTrackComponents();
            return true;
        }();
        (void)registered;
    }
    engine::GameObject* Part(const std::string& name) const {
        return world->Find("TrackGallery/" + name);
    }
};

// What the bot's ride left behind, for comparing two rides.
struct Ride {
    int frames = 0;
    glm::vec3 end{0.0f};
    std::vector<std::string> lines;
};

// The bot rides the gallery to its end through the buttons alone: it takes the blade out before
// the brick wall and cuts through it, rams the crate, crosses the trap's wire, brings down each
// kind of enemy, and every piece of the track does its part on the way: the nitro is taken, the
// pillars burst, the lantern is knocked away, the ramp and the trampoline each throw the agent
// once, the fireworks go off, and the agent runs off the road's end into the pit and falls.
TEST_F(TrackGalleryTest, TheBotRidesEveryPieceToThePit) {
    Build(1, true, "Scenes/TrackGallery");
    engine::Ref<Nitro> nitro(Part("Nitro")->GetComponent<Nitro>());
    std::vector<PillarLight*> pillars;
    for (const char* name : {"Pillar1", "Pillar2", "Pillar3"}) {
        pillars.push_back(Part(name)->GetComponent<PillarLight>());
    }
    engine::Ref<DisableColliderOnCollide> lantern(
        Part("Lantern")->GetComponent<DisableColliderOnCollide>());
    bool lanternHit = false;
    auto* trampoline = Part("Trampoline")->GetComponent<Trampoline>();
    auto* gate = Part("FireworksGate")->GetComponent<FireWorksTrigger>();
    auto* pit = world->Find("TrackGallery/FallPit/Volume")->GetComponent<FallTrigger>();
    auto* wall = Part("BrickWall")->GetComponent<DestructibleWall>();
    auto* crate = Part("Crate")->GetComponent<ShutterBox>();
    auto* trap = Part("BarrelTrap")->GetComponent<Trap>();
    int jumps = 0;
    bool wasJumping = false;
    float breakingTapAt = -1.0f;
    int slowFrames = 0;
    float slowest = 1.0f;
    std::vector<std::pair<std::string, int>> wallPieces; // name and layer, when they flew
    std::size_t bricksCut = 0;

    // Where each barrel and each live unit stood the frame before the wire was crossed.
    std::vector<glm::vec3> barrels;
    std::vector<std::pair<engine::Ref<Unit>, glm::vec3>> unitsBeforeTrap;
    bool trapSprung = false;

    for (int frame = 0; frame < 90 * 60 && !director->finished(); ++frame) {
        if (!trap->isDestructed()) {
            barrels.clear();
            for (ExplosiveBarrel* barrel : trap->GetComponentsInChildren<ExplosiveBarrel>(true)) {
                barrels.push_back(barrel->transform().position());
            }
            unitsBeforeTrap.clear();
            for (Unit* unit : world->FindObjectsOfType<Unit>()) {
                if (unit->IsAlive()) {
                    unitsBeforeTrap.emplace_back(unit, unit->GetPosition());
                }
            }
        }
        const bool wallWasWhole = !wall->isBroken();
        world->Step();
        trapSprung = trapSprung || trap->isDestructed();
        if (wallWasWhole && wall->isBroken()) {
            // The bricks the blow reached are cut in two; the halves fly as debris.
            for (auto* body : wall->GetComponentsInChildren<engine::Rigidbody>()) {
                if (!body->isKinematic()) {
                    wallPieces.emplace_back(body->gameObject().name(), body->gameObject().layer());
                }
            }
            for (const auto& brick : wall->parts()) {
                bricksCut += brick && brick->GetComponent<MeshSlicer>() ? 1 : 0;
            }
        }
        Unit* agent = director->agent();
        if (!agent) {
            continue;
        }
        if (crate->isBurst() && agent->movement()->slowFactor() < 1.0f) {
            ++slowFrames;
            slowest = std::min(slowest, agent->movement()->slowFactor());
        }
        const bool jumping = agent->movement()->isJump();
        jumps += jumping && !wasJumping ? 1 : 0;
        wasJumping = jumping;
        lanternHit = lanternHit || (lantern && lantern->isHitByAgent());
        if (breakingTapAt < 0.0f && LinesWith("Autoplay: tap Breaking") > 0) {
            breakingTapAt = agent->GetPosition().z;
        }
    }
    Unit* agent = director->agent();
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(director->finished()) << "the agent is at z " << agent->GetPosition().z;
    EXPECT_TRUE(agent->IsAlive());
    EXPECT_EQ(LinesWith("Agent reached the finish"), 1);

    EXPECT_TRUE(wall->isBroken());
    EXPECT_GT(breakingTapAt, 105.0f) << "the blade came out before the wall, not long before";
    EXPECT_LT(breakingTapAt, 121.0f);
    EXPECT_GT(bricksCut, wall->parts().size() / 2) << "the blow reaches most of the wall";
    EXPECT_GE(wallPieces.size(), bricksCut) << "each brick it reached flies";
    for (const auto& [name, layer] : wallPieces) {
        EXPECT_EQ(layer, Debris::LAYER) << name;
    }

    EXPECT_TRUE(crate->isBurst());
    EXPECT_TRUE(crate->partsFlying());
    EXPECT_FLOAT_EQ(slowest, 0.5f) << "held back to half speed";
    EXPECT_NEAR(slowFrames * FRAME, 0.6, 2.5 * FRAME) << "for the crate's 0.6 s";

    ASSERT_TRUE(trapSprung);
    ASSERT_EQ(barrels.size(), 4u);
    for (ExplosiveBarrel* barrel : trap->GetComponentsInChildren<ExplosiveBarrel>(true)) {
        EXPECT_TRUE(barrel->isExploded()) << barrel->gameObject().name();
    }
    int caught = 0;
    for (const auto& [unit, at] : unitsBeforeTrap) {
        bool inside = false;
        for (const glm::vec3& barrel : barrels) {
            inside = inside || std::hypot(at.x - barrel.x, at.z - barrel.z) <= 3.0f;
        }
        if (inside) {
            ++caught;
            EXPECT_FALSE(unit && unit->IsAlive())
                << "inside the blast: " << (unit ? unit->name() : "");
        }
    }
    EXPECT_EQ(caught, 2) << "the two guards on the verges, not the agent on the road";

    for (Unit* enemy : Enemies()) {
        EXPECT_FALSE(enemy->IsAlive()) << enemy->name();
    }
    EXPECT_FALSE(nitro) << "taken, it is gone";
    for (PillarLight* pillar : pillars) {
        EXPECT_TRUE(pillar->isBurst()) << pillar->name();
    }
    EXPECT_TRUE(lanternHit);
    EXPECT_EQ(jumps, 2) << "the ramp's jump and the trampoline's";
    EXPECT_EQ(trampoline->launches(), 1);
    EXPECT_EQ(gate->bursts(), 1);
    EXPECT_EQ(pit->falls(), 1);
    EXPECT_TRUE(agent->movement()->isFalling());
}

// Two rides on one seed are the same ride: the same frames, the same log, the same end.
TEST_F(TrackGalleryTest, OneSeedRidesTheSameTwice) {
    auto ride = [this] {
        Build(1, true, "Scenes/TrackGallery");
        Ride out;
        for (; out.frames < 90 * 60 && !director->finished(); ++out.frames) {
            world->Step();
        }
        if (Unit* agent = director->agent()) {
            out.end = agent->GetPosition();
        }
        bool started = false; // the bundle's loading is told once only
        for (const std::string& line : lines) {
            started = started || line.find("Duel: the agent starts") != std::string::npos;
            if (!started) {
                continue;
            }
            // Without the clock's stamp, which is the wall's time, not the game's.
            const std::size_t mark = line.find(") ");
            out.lines.push_back(mark == std::string::npos ? line : line.substr(mark + 2));
        }
        return out;
    };
    const Ride first = ride();
    const Ride second = ride();
    EXPECT_TRUE(director->finished());
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.end, second.end);
    EXPECT_EQ(first.lines, second.lines);
}

} // namespace
} // namespace game
