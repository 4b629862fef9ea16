#include "tests/game/weapons/BreakablesWorld.h"

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "game/weapons/ParticleDestroyInstance.h"

namespace game::testing {
namespace {

class ParticleDestroyInstanceTest : public BreakablesWorld {
protected:
    // A crate's shell under its holder, with the puff of the game's crates.
    ParticleDestroyInstance* Shell(engine::GameObject& holder) {
        engine::GameObject* shell = world.CreateObject("Shell", &holder);
        shell->transform().SetPosition({1.0f, 0.5f, 6.0f});
        auto* puff = shell->AddComponent<ParticleDestroyInstance>();
        SetFields(*puff, {{"particleTemplate", "Effects/WoodPuff"}});
        return puff;
    }
};

// Switched off, the shell leaves a puff where it stood, beside it under its holder; the puff is
// made once and played again at the next switch off.
TEST_F(ParticleDestroyInstanceTest, ASwitchedOffObjectLeavesItsPuffWhereItStood) {
    engine::GameObject* holder = world.CreateObject("Holder");
    ParticleDestroyInstance* puff = Shell(*holder);
    Steps(1);
    EXPECT_EQ(puff->effect(), nullptr);
    puff->gameObject().SetActive(false);
    engine::GameObject* effect = puff->effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &holder->transform());
    EXPECT_EQ(effect->transform().position(), glm::vec3(1.0f, 0.5f, 6.0f));
    auto* particles = effect->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(particles->isPlaying());
    RunFor(1.5);
    EXPECT_TRUE(particles->isStopped());

    puff->gameObject().SetActive(true);
    puff->transform().SetPosition({-1.0f, 0.5f, 8.0f});
    puff->gameObject().SetActive(false);
    EXPECT_EQ(puff->effect(), effect);
    EXPECT_EQ(effect->transform().position(), glm::vec3(-1.0f, 0.5f, 8.0f));
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// No puff when the game quits, and none when the holder goes with the object: there would be
// nowhere for it to be (the holder refuses new children while it is being destroyed).
TEST_F(ParticleDestroyInstanceTest, NoPuffWhenTheGameQuitsOrTheHolderGoesToo) {
    Steps(1);
    const std::size_t before = engine::Object::LiveCount();
    engine::GameObject* level = world.CreateObject("Level");
    ParticleDestroyInstance* quitting = Shell(*level);
    ParticleDestroyInstance* unloaded = Shell(*level);
    Steps(1);
    quitting->OnApplicationQuit();
    quitting->gameObject().SetActive(false);
    EXPECT_EQ(quitting->effect(), nullptr);

    engine::DestroyImmediate(level);
    Steps(1);
    EXPECT_EQ(engine::Object::LiveCount(), before); // nothing made under the level as it went
    EXPECT_TRUE(errors.empty()) << errors.front();
    (void)unloaded;
}

} // namespace
} // namespace game::testing
