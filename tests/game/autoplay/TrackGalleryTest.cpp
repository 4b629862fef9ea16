#include "tests/game/autoplay/DuelWorld.h"

#include "engine/core/Layers.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/movement/FallTrigger.h"
#include "game/movement/PlayerMovement.h"
#include "game/movement/Trampoline.h"
#include "game/track/DisableColliderOnCollide.h"
#include "game/track/FireWorksTrigger.h"
#include "game/track/Nitro.h"
#include "game/track/PillarLight.h"
#include "game/track/TrackComponents.h"
#include "game/units/IDestructible.h"
#include "game/units/TargetLocator.h"

namespace game {
namespace {

// A wall of the test's across the road: an obstacle that one blow breaks, as the track's walls
// will be. It counts the blows that broke it.
class TestWall : public engine::Component, public IDestructible {
public:
    void Start() override {
        _collider = GetComponent<engine::Collider>();
        TargetLocator::Of(world()).AddTarget(*this);
    }
    void OnDestroy() override {
        if (TargetLocator* registry = TargetLocator::Find(world())) {
            registry->RemoveTarget(*this);
        }
    }
    void Destruct(const glm::vec3&) override {
        if (_broken++ > 0) {
            return;
        }
        TargetLocator::Of(world()).RemoveTarget(*this);
        if (engine::Collider* collider = _collider.get()) {
            collider->SetEnabled(false);
        }
        _onDie.Invoke();
    }
    bool IsWall() const override { return true; }
    engine::Event<>& OnDie() override { return _onDie; }
    glm::vec3 GetPosition() const override { return transform().position(); }
    glm::vec3 GetForward() const override { return {0.0f, 0.0f, -1.0f}; }
    glm::vec3 GetCenter() const override {
        return _collider ? _collider->bounds().center : GetPosition();
    }
    engine::Collider* GetCollider() const override { return _collider.get(); }
    float GetCurrentSpeed() const override { return 0.0f; }
    bool CanBeTarget() const override { return _broken == 0; }
    int broken() const { return _broken; }

private:
    engine::Ref<engine::Collider> _collider;
    engine::Event<> _onDie;
    int _broken = 0;
};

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
    // The gallery, with a wall of the test's across the road at `wallZ`.
    void BuildWithWall(std::uint32_t seed, float wallZ) {
        Build(seed, true, "Scenes/TrackGallery");
        engine::GameObject* wall = world->CreateObject("Wall");
        wall->SetActive(false);
        wall->SetLayer(engine::Layers::NameToLayer("Obstacle"));
        wall->transform().SetPosition({0.0f, 1.5f, wallZ});
        wall->AddComponent<engine::BoxCollider>()->SetSize({5.0f, 3.0f, 1.0f});
        _wall = wall->AddComponent<TestWall>();
        wall->SetActive(true);
    }
    engine::GameObject* Part(const std::string& name) const {
        return world->Find("TrackGallery/" + name);
    }
    engine::Ref<TestWall> _wall;
};

// The bot rides the gallery to its end through the buttons alone: it takes the blade out before
// the wall and breaks it, brings down each kind of enemy, and every piece of the track does its
// part on the way: the nitro is taken, the pillars burst, the lantern is knocked away, the ramp
// and the trampoline each throw the agent once, the fireworks go off, and the agent runs off the
// road's end into the pit and falls.
TEST_F(TrackGalleryTest, TheBotRidesEveryPieceToThePitAndBreaksTheWall) {
    BuildWithWall(1, 121.0f);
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
    int jumps = 0;
    bool wasJumping = false;
    float breakingTapAt = -1.0f;

    for (int frame = 0; frame < 90 * 60 && !director->finished(); ++frame) {
        world->Step();
        Unit* agent = director->agent();
        if (!agent) {
            continue;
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

    ASSERT_TRUE(_wall);
    EXPECT_EQ(_wall->broken(), 1);
    EXPECT_GT(breakingTapAt, 105.0f) << "the blade came out before the wall, not long before";
    EXPECT_LT(breakingTapAt, 121.0f);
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

} // namespace
} // namespace game
