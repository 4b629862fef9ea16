/*
 * Steps ParticleSystem components through a small world and compares their counts with values
 * worked out by hand. A test usually takes a silent system from the fixture, sets its fields,
 * calls Play and then lets time pass in fixed steps. Two counts are told apart throughout:
 * emittedCount adds up over the system's life, even across a restart, while particleCount falls as
 * particles die. All systems of a test share one world, so they advance together.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"

#include <glm/geometric.hpp>

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system that is not playing yet, emitting still particles unless told otherwise.
    ParticleSystem& Make(const char* name, GameObject* parent = nullptr) {
        GameObject* object = _world.CreateObject(name, parent);
        // Adding the component to an active object would play it at once, before playOnAwake could
        // be turned off. The object is therefore switched on only after the fields are set.
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->startSpeed = 0.0f;
        object->SetActive(true);
        return *system;
    }
    // Adding up float steps drifts, so the 1e-4 margin keeps a sum just under the target from
    // causing an extra step: 3.0 s at 0.1 must be 30 ticks, not 31.
    void Run(float seconds, float step = 0.1f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += step) {
            _world.Tick(step);
        }
    }

    World _world;
};

TEST_F(ParticleSystemTest, RateAndLifetimeSetTheCount) {
    ParticleSystem& system = Make("Smoke");
    system.rateOverTime = 10.0f;
    system.startLifetime = 1.0f;
    system.Play();
    Run(3.0f);
    EXPECT_EQ(system.emittedCount(), 30u);
    // Of the 30 emitted, those older than 1 s are gone, which leaves 10.
    EXPECT_EQ(system.particleCount(), 10u); // one second's worth lives at a time
    EXPECT_TRUE(system.isPlaying());
}

TEST_F(ParticleSystemTest, DistanceEmissionFollowsTheWayTheEmitterMoves) {
    ParticleSystem& trail = Make("Trail");
    trail.rateOverTime = 0.0f;
    trail.rateOverDistance = 2.0f;
    trail.startLifetime = 10.0f;
    trail.Play();
    for (int i = 1; i <= 10; ++i) {
        // Each tick moves 0.25 m, worth half a particle at 2 a metre, so the remainder must carry
        // over from tick to tick.
        trail.transform().SetPosition({0, 0, 0.25f * i});
        _world.Tick(0.1);
    }
    EXPECT_EQ(trail.emittedCount(), 5u); // 2.5 m at 2 a metre
    Run(1.0f);                           // standing still emits nothing
    EXPECT_EQ(trail.emittedCount(), 5u);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesAndAOneShotSystemEnds) {
    ParticleSystem& system = Make("Blast");
    system.looping = false;
    system.duration = 1.0f;
    system.rateOverTime = 0.0f;
    system.startLifetime = 0.5f;
    // The first four values are time, count, repeats and interval: the second burst fires 3 at 0.5
    // s and 3 more 0.2 s later.
    system.bursts = {{0.0f, 5, 1, 0.01f, 1.0f}, {0.5f, 3, 2, 0.2f, 1.0f}};
    system.Play();
    Run(0.3f);
    EXPECT_EQ(system.emittedCount(), 5u);
    Run(0.7f);
    EXPECT_EQ(system.emittedCount(), 11u); // 5, then 3 at 0.5 and 3 at 0.7
    // At 1.0 s the duration is over, but particles from 0.7 s live until 1.2 s. The run of 0.6 s
    // below goes past that, and only then does the system count as stopped.
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.isPlaying()); // its last particles still live
    Run(0.6f);
    EXPECT_EQ(system.particleCount(), 0u);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_TRUE(system.isStopped());
}

TEST_F(ParticleSystemTest, LoopingBurstsComeBackEveryCycleAfterTheDelay) {
    ParticleSystem& system = Make("Fountain");
    system.duration = 1.0f;
    system.startDelay = 0.5f;
    system.rateOverTime = 0.0f;
    system.startLifetime = 10.0f;
    system.bursts = {{0.0f, 4, 1, 0.01f, 1.0f}};
    system.Play();
    Run(0.4f, 0.05f);
    EXPECT_EQ(system.emittedCount(), 0u);
    // Time reaches 3.4 s, just short of the fourth cycle at 3.5 s, so three bursts of 4 give 12.
    Run(3.0f, 0.05f); // cycles begin at 0.5, 1.5, 2.5 and 3.5 s
    EXPECT_EQ(system.emittedCount(), 12u);
}

TEST_F(ParticleSystemTest, StopLetsParticlesPlayOutWhileClearingRemovesThem) {
    ParticleSystem& smoke = Make("Smoke");
    ParticleSystem& sparks = Make("Sparks");
    for (ParticleSystem* system : {&smoke, &sparks}) {
        system->rateOverTime = 10.0f;
        system->startLifetime = 1.0f;
        system->Play();
    }
    Run(1.0f);
    // A plain Stop ends emission only: of the 10 particles 5 are left after half a second, and the
    // system is stopped once the last has died. StopEmittingAndClear gets there at once.
    smoke.Stop();
    sparks.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(smoke.particleCount(), 10u);
    EXPECT_FALSE(smoke.isEmitting());
    EXPECT_FALSE(smoke.isStopped());
    EXPECT_EQ(sparks.particleCount(), 0u);
    EXPECT_TRUE(sparks.isStopped());
    Run(0.5f);
    EXPECT_EQ(smoke.particleCount(), 5u);
    EXPECT_EQ(smoke.emittedCount(), 10u);
    Run(0.6f);
    EXPECT_TRUE(smoke.isStopped());

    smoke.Play();
    Run(0.5f);
    smoke.Clear(); // clearing does not stop emission
    EXPECT_EQ(smoke.particleCount(), 0u);
    Run(0.5f);
    EXPECT_EQ(smoke.particleCount(), 5u);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsUnlessAskedNotTo) {
    ParticleSystem& parent = Make("Explosion");
    ParticleSystem& child = Make("Debris", &parent.gameObject());
    ParticleSystem& grandchild = Make("Dust", &child.gameObject());
    // With false only this system plays. The default reaches children at any depth, and the second
    // call starts them although the parent is already playing.
    parent.Play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    Run(0.5f);
    parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(parent.isStopped());
    EXPECT_TRUE(child.isStopped());
    EXPECT_TRUE(grandchild.isStopped());
}

TEST_F(ParticleSystemTest, AnEffectThatPlaysOnAwakeStartsAgainWhenSwitchedBackOn) {
    GameObject* puff = _world.CreateObject("Puff");
    // Built without Make, because here the component has to land on an active object with
    // playOnAwake at its default.
    auto* system = puff->AddComponent<ParticleSystem>();
    system->looping = false;
    system->duration = 0.2f;
    system->startLifetime = 0.2f;
    system->rateOverTime = 0.0f;
    system->bursts = {{0.0f, 6, 1, 0.01f, 1.0f}};
    ASSERT_TRUE(system->isPlaying()); // played on awake
    Run(1.0f);
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(system->emittedCount(), 6u);

    puff->SetActive(false);
    puff->SetActive(true);
    // Switching the object back on restarts the finished effect, and the new burst adds to the old
    // total: 6 + 6 = 12.
    EXPECT_TRUE(system->isPlaying());
    Run(0.1f);
    EXPECT_EQ(system->emittedCount(), 12u);
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameParticles) {
    // Returns where the particles are after half a second, for a seed of the system and a seed of
    // the run.
    auto positions = [this](int seed, std::uint32_t runSeed) {
        Random::InitState(runSeed);
        ParticleSystem& system = Make("Sparks");
        system.shape.shape = ParticleShape::Sphere;
        system.startSpeed = 2.0f;
        system.randomSeed = seed;
        system.rateOverTime = 20.0f;
        system.Play();
        Run(0.5f);
        std::vector<glm::vec3> result;
        for (const Particle& p : system.particles()) {
            result.push_back(p.position);
        }
        // Removed at once, so the next call does not step this system along with its own.
        DestroyImmediate(&system.gameObject());
        return result;
    };
    EXPECT_EQ(positions(0, 7), positions(0, 7)); // the run's seed decides
    EXPECT_NE(positions(0, 7), positions(0, 8));
    EXPECT_EQ(positions(42, 7), positions(42, 8)); // a seed of its own ignores the run's
    // Two empty lists would also compare equal, so the count is checked: 20 a second for 0.5 s is
    // 10.
    EXPECT_EQ(positions(42, 7).size(), 10u);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterAndWorldOnesStay) {
    ParticleSystem& local = Make("Local");
    ParticleSystem& world = Make("World");
    world.simulationSpace = SimulationSpace::World;
    for (ParticleSystem* system : {&local, &world}) {
        // With radius 0 and no speed a particle starts exactly at the emitter and stays put, so
        // its x shows the effect of the move alone.
        system->shape.radius = 0.0f;
        system->Emit(1);
    }
    local.transform().SetPosition({5, 0, 0});
    world.transform().SetPosition({5, 0, 0});
    Run(0.1f);
    EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 5.0f, 1e-5f);
    EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0.0f, 1e-5f);
}

} // namespace
