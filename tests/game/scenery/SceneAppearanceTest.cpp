/*
 * Checks that a location's colours, fog and light reach the scene's render settings and sun, and
 * that the shared current appearance follows the life of the component behind it. The fixture
 * writes two small scene files into a scratch folder, makes that folder the asset root and
 * collects the error lines of the log. Instantiating a scene is enough to install its appearance.
 * Locations are then applied through LocationsSet without naming a scene, so what gets painted
 * depends on which appearance is current at that moment.
 */
#include "game/scenery/SceneAppearance.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderPlatform.h"
#include "engine/render/RenderSettings.h"
#include "game/catalogue/LocationAppearance.h"
#include "game/catalogue/LocationsSet.h"
#include "game/scenery/SceneryComponents.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Mixes `shade` with different constants in each colour, so a value painted into the wrong field
// fails the comparison. For 0.25 the sky's top is (0.25, 0.1, 0.2) and its horizon (0.3, 0.25,
// 0.4), with a sun intensity of 0.5 and fog from 2.5 to 25.
LocationConfig Location(float shade) {
    LocationConfig config;
    config.skybox.top = engine::Color(shade, 0.1f, 0.2f, 1.0f);
    config.skybox.horizon = engine::Color(0.3f, shade, 0.4f, 1.0f);
    config.skybox.bottom = engine::Color(0.5f, 0.6f, shade, 1.0f);
    config.fogColor = engine::Color(shade, shade, 0.9f, 1.0f);
    config.light.ambient = engine::Color(0.2f, shade, 0.3f, 1.0f);
    config.light.sunColor = engine::Color(shade, 0.7f, 0.6f, 1.0f);
    config.light.sunIntensity = 2.0f * shade;
    config.light.fogStart = 10.0f * shade;
    config.light.fogEnd = 100.0f * shade;
    return config;
}

// A scene root as the main scene has it: the render settings and the appearance beside them, and
// the sun below.
class SceneAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the component types are registered once per process.
        static bool registered = false;
        if (!registered) {
            engine::RegisterRenderComponents();
            engine::RegisterRenderPlatformComponents();
            RegisterSceneryComponents();
            registered = true;
        }
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/rushline-appearance-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _root = pattern;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test instantiates it.
        std::ofstream(_root / "Scene.json")
            << json{{"name", "Scene"},
                    {"components",
                     {{{"$type", "RenderSettings"}},
                      {{"$type", "SceneAppearance"}, {"sun", "Sun"}}}},
                    {"children", {{{"name", "Sun"}, {"components", {{{"$type", "Light"}}}}}}}}
                   .dump();
        std::ofstream(_root / "Bare.json")
            << json{{"name", "Bare"}, {"components", {{{"$type", "SceneAppearance"}}}}}.dump();
        engine::Assets::SetRoot(_root);
        engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) {
                errors.push_back(line);
            }
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the fixture is destroyed.
        engine::Log::SetListener({});
        // `world` and its scenes outlive TearDown, so the shared pointer is cleared by hand and
        // the next test starts with none.
        LocationAppearance::Install(nullptr);
        fs::remove_all(_root);
    }

    engine::World world;
    std::vector<std::string> errors;
    fs::path _root;
};

TEST_F(SceneAppearanceTest, EachAppliedLocationRepaintsSkyFogAndLight) {
    engine::GameObject* scene = engine::Assets::Instantiate("Scene");
    auto* settings = scene->GetComponent<engine::RenderSettings>();
    auto* sun = scene->Find("Sun")->GetComponent<engine::Light>();
    ASSERT_NE(LocationAppearance::Current(), nullptr);

    // The second round paints over the first on the same objects, so values that were set only
    // once would be caught.
    for (float shade : {0.25f, 0.75f}) { // one location, then the next block's
        const LocationConfig location = Location(shade);
        LocationsSet::ApplyLocationSettings(location);
        const engine::Material& sky = *settings->skybox();
        EXPECT_EQ(sky.GetColor(engine::RenderSettings::SKY_TOP), location.skybox.top);
        EXPECT_EQ(sky.GetColor(engine::RenderSettings::SKY_HORIZON), location.skybox.horizon);
        EXPECT_EQ(sky.GetColor(engine::RenderSettings::SKY_BOTTOM), location.skybox.bottom);
        // In the second round the sky still stands at the 40 set below, so this also checks that
        // applying a location turns it back to 0.
        EXPECT_EQ(sky.GetFloat(engine::RenderSettings::SKY_ROTATION), 0.0f);
        EXPECT_EQ(settings->fogColor(), location.fogColor);
        EXPECT_EQ(settings->fogStartDistance(), location.light.fogStart);
        EXPECT_EQ(settings->fogEndDistance(), location.light.fogEnd);
        EXPECT_EQ(settings->ambientLight(), location.light.ambient);
        EXPECT_EQ(sun->color(), location.light.sunColor);
        EXPECT_EQ(sun->intensity(), location.light.sunIntensity);

        // The root object turns the sky through the appearance every frame.
        LocationAppearance::Current()->SetSkyRotation(40.0f);
        EXPECT_EQ(sky.GetFloat(engine::RenderSettings::SKY_ROTATION), 40.0f);
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The scene's appearance is the game's while it is enabled, and never outlives it: a second
// scene's appearance stays when the first goes, and applying a location with none does nothing.
TEST_F(SceneAppearanceTest, InstalledWhileEnabledAndGoneWithItsScene) {
    engine::GameObject* first = engine::Assets::Instantiate("Scene");
    auto* appearance = first->GetComponent<SceneAppearance>();
    LocationAppearance* installed = LocationAppearance::Current();
    ASSERT_NE(installed, nullptr);

    appearance->SetEnabled(false);
    EXPECT_EQ(LocationAppearance::Current(), nullptr);
    appearance->SetEnabled(true);
    EXPECT_NE(LocationAppearance::Current(), nullptr);

    engine::GameObject* second = engine::Assets::Instantiate("Scene");
    LocationAppearance* newer = LocationAppearance::Current();
    EXPECT_NE(newer, nullptr);
    // The first scene is no longer the current one, so its going must leave the newer pointer in
    // place.
    engine::DestroyImmediate(first);
    EXPECT_EQ(LocationAppearance::Current(), newer);
    LocationsSet::ApplyLocationSettings(Location(0.5f));
    EXPECT_EQ(second->GetComponent<engine::RenderSettings>()->fogColor(), Location(0.5f).fogColor);

    engine::DestroyImmediate(second);
    EXPECT_EQ(LocationAppearance::Current(), nullptr);
    LocationsSet::ApplyLocationSettings(Location(0.5f)); // nothing to paint: nothing happens
}

TEST_F(SceneAppearanceTest, WithoutRenderSettingsItSaysSoAndPaintsNothing) {
    engine::GameObject* bare = engine::Assets::Instantiate("Bare");
    // The error comes from instantiating alone, before any location is applied.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("SceneAppearance on \"Bare\" has no RenderSettings"),
              std::string::npos)
        << errors.front();
    LocationsSet::ApplyLocationSettings(Location(0.5f));
    // The appearance is installed even without render settings. Current() would be null here
    // otherwise, and both calls have to cope with having nothing to paint.
    LocationAppearance::Current()->SetSkyRotation(10.0f);
    EXPECT_NE(bare, nullptr);
}

} // namespace
} // namespace game
