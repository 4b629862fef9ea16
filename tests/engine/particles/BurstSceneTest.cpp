/*
 * Loads particle effects from content through the asset loader, after registering the particle
 * types and choosing an asset root. One test steps a valid scene until it has ended and checks the
 * totals; the other expects bad settings to be refused with an AssetError. Both clear the asset
 * cache at the end, since they use different roots.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"

using namespace engine;

namespace {

// The showcase burst of the game's content: it plays on its own and ends.
TEST(BurstSceneTest, TheShowcaseBurstPlaysOutAndEnds) {
    RegisterParticleTypes();
    Assets::SetRoot(RUSHLINE_SOURCE_DIR "/content");
    World world;
    GameObject* burst = Assets::Instantiate("Scenes/ParticlesBurst");
    ASSERT_NE(burst, nullptr);
    auto* sparks = burst->GetComponent<ParticleSystem>();
    auto* trail = burst->Find("Trail")->GetComponent<ParticleSystem>();
    world.Step();
    EXPECT_EQ(sparks->particleCount(), 40u);
    // One step was taken above, so counting starts at 1 and the scene gets 180 steps in all.
    for (int frame = 1; frame < 180; ++frame) {
        world.Step();
    }
    EXPECT_EQ(sparks->emittedCount(), 40u);
    EXPECT_EQ(trail->emittedCount(), 15u); // 30 a second for half a second
    EXPECT_TRUE(sparks->isStopped());
    EXPECT_TRUE(trail->isStopped());
    Assets::ClearCache();
}

// Settings that would stall or never end the simulation are content errors naming the object.
TEST(BurstSceneTest, BrokenEffectSettingsAreLocatedContentErrors) {
    RegisterParticleTypes();
    Assets::SetRoot(RUSHLINE_SOURCE_DIR "/tests/engine/particles/content");
    World world;
    struct Case {
        const char* path;
        const char* where;
        const char* fault;
    };
    const Case cases[] = {{"Effects/NeverEnding", "NeverEnding", "duration must be above 0"},
                          {"Effects/BadBurst", "BadBurst/Sparks", "an interval above 0"}};
    for (const Case& c : cases) {
        try {
            Assets::Instantiate(c.path);
            // ADD_FAILURE does not leave the test, so the other case still runs.
            ADD_FAILURE() << c.path << " was accepted";
        } catch (const AssetError& error) {
            std::string text = error.what();
            EXPECT_NE(text.find(c.where), std::string::npos) << text;
            EXPECT_NE(text.find(c.fault), std::string::npos) << text;
        }
    }
    // A refused effect must not leave half-built objects in the world.
    EXPECT_EQ(world.objectCount(), 0u);
    Assets::ClearCache();
}

} // namespace
