#include "tests/game/track/TrackWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "game/track/FireWorksTrigger.h"
#include "game/track/Nitro.h"
#include "game/track/PillarLight.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

using json = nlohmann::json;

class TrackTriggersTest : public testing::TrackWorld {
protected:
    TrackTriggersTest() {
        Road();
        engine::GameObject* object = world.CreateObject("Audio");
        object->SetActive(false);
        audio = object->AddComponent<AudioManager>();
        audio->soundList.clear();
        for (const char* name : {FireWorksTrigger::SOUND, Nitro::SOUND}) {
            engine::PcmSound pcm;
            pcm.samples.assign(std::size_t(pcm.sampleRate), 1000);
            Sound sound;
            sound.name = name;
            sound.clipData = std::make_shared<engine::AudioClip>(name, pcm);
            audio->sounds.push_back(sound);
        }
        object->SetActive(true);
    }

    // A trigger volume on the road at z 10 with the component, and a burst effect to show.
    engine::GameObject* Volume(const json& component) {
        json source = {
            {"name", "Volume"},
            {"position", {0, 0, 10}},
            {"components",
             {{{"$type", "BoxCollider"},
               {"isTrigger", true},
               {"center", {0, 1, 0}},
               {"size", {4, 2, 1}}},
              component}},
            {"children",
             {{{"name", "Firework"},
               {"components", {{{"$type", "ParticleSystem"}, {"playOnAwake", false}}}}}}}};
        return Build(source);
    }
    Unit* RunningAgent(float z) {
        Unit* agent = Agent({0.0f, 0.0f, z});
        agent->gameObject().AddComponent<testing::RunsAlong>();
        return agent;
    }
    void Pass(Unit& unit) {
        unit.transform().SetPosition({0.0f, 0.0f, 5.0f});
        for (int i = 0; i < 60 && unit.transform().position().z < 14.0f; ++i) {
            world.Step();
        }
    }

    AudioManager* audio = nullptr;
};

// The first unit to run into a pillar bursts it: the effect three times its size where the
// unit is, kept for 2 s, and the pillar is gone for whoever comes next.
TEST_F(TrackTriggersTest, APillarBurstsForTheFirstUnitOnly) {
    engine::GameObject* pillar = Volume({{"$type", "PillarLight"}, {"hit", "Effects/Sparks"}});
    Unit* agent = RunningAgent(5.0f);
    Pass(*agent);
    EXPECT_TRUE(pillar->GetComponent<PillarLight>()->isBurst());
    EXPECT_FALSE(pillar->activeSelf());
    engine::GameObject* burst = world.Find("Sparks");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform().localScale(), glm::vec3(3.0f));
    EXPECT_NEAR(burst->transform().position().z, 10.0f, 1.5f);
    RunFor(2.1);
    EXPECT_EQ(world.Find("Sparks"), nullptr);
}

// The gate goes off each time the agent passes, and for nobody else.
TEST_F(TrackTriggersTest, TheFireworksGoOffEveryTimeTheAgentPasses) {
    auto* gate = Volume({{"$type", "FireWorksTrigger"}})->GetComponent<FireWorksTrigger>();
    Unit* rifleman = Rifleman({0.0f, 0.0f, 10.0f});
    Steps(5);
    EXPECT_EQ(gate->bursts(), 0);
    engine::DestroyImmediate(rifleman->gameObject());
    Unit* agent = RunningAgent(5.0f);
    Pass(*agent);
    ASSERT_EQ(gate->fireworks().size(), 1u);
    EXPECT_TRUE(gate->fireworks()[0]->isPlaying());
    EXPECT_TRUE(audio->IsPlaying(FireWorksTrigger::SOUND));
    Pass(*agent);
    EXPECT_EQ(gate->bursts(), 2);
}

// The first unit takes the bottle, which spins a fixed 3 degrees a frame until then; taking it
// plays its sound and changes nothing of the run.
TEST_F(TrackTriggersTest, ANitroIsTakenOnceAndLeavesTheRunAsItWas) {
    auto* nitro = Volume({{"$type", "Nitro"}, {"vfx", "Effects/Sparks"}})->GetComponent<Nitro>();
    Steps(1);
    const glm::quat before = nitro->transform().rotation();
    Steps(10);
    const glm::quat after = nitro->transform().rotation();
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(before) * after)), 30.0f, 0.1f);
    // Stood up: it spins about its own forward axis, which now stands upright.
    EXPECT_NEAR(
        std::abs(glm::dot(after * glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f))), 1.0f,
        1e-4f);

    engine::Ref<Nitro> kept(nitro);
    Unit* agent = RunningAgent(5.0f);
    Pass(*agent);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(audio->IsPlaying(Nitro::SOUND));
    EXPECT_NE(world.Find("Sparks"), nullptr);
    EXPECT_NEAR(agent->GetComponent<engine::Rigidbody>()->velocity().z, 20.0f, 0.2f);
}

} // namespace
} // namespace game
