/*
 * Checks which location a level is played in and what applying a location does to the scene. The
 * set is loaded from the game's content, so the expected names and the count of four depend on
 * that data. For the scene side a Recorder is installed as the shared LocationAppearance, and
 * SetLocation is judged by the values it receives.
 */
#include "game/catalogue/LocationsSet.h"
#include "engine/assets/Assets.h"
#include "game/catalogue/LocationAppearance.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Records what a location applied to the scene.
struct Recorder : LocationAppearance {
    void SetSky(const SkyColors& s) override { sky = s; }
    void SetFogColor(const engine::Color& c) override { fog = c; }
    void SetSkyRotation(float degrees) override { rotation = degrees; }
    SkyColors sky;
    engine::Color fog;
    // Starts at a value the test doesn't expect, so that reading 0 later proves SetSkyRotation was
    // called.
    float rotation = -1.0f;
};

class LocationsSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded through the asset layer, as the game does.
        engine::Assets::SetRoot(RUSHLINE_SOURCE_DIR "/content");
        set = engine::Assets::Load<LocationsSet>(LocationsSet::ASSET_PATH);
    }
    // The installed appearance is shared, so it is taken out again or the next test would start
    // with this one's recorder.
    void TearDown() override { LocationAppearance::Install(nullptr); }
    std::shared_ptr<LocationsSet> set;
};

TEST_F(LocationsSetTest, TutorialFirstThenANewLocationEveryTenLevels) {
    ASSERT_EQ(set->LocationCount(), 4);
    struct Case {
        bool tutorialOver;
        unsigned level;
        unsigned tutorialCount;
        std::string clip;
    };
    // After the tutorial the index is (level - tutorialCount - 1) / 10, wrapped at four locations.
    // With three tutorial levels, level 14 gives 10 / 10 = 1, Desert; level 43 gives 39 / 10 = 3,
    // Night; level 44 gives 4, which wraps to 0, Meadow.
    const std::vector<Case> cases = {
        {false, 1, 3, "Tutorial"}, {false, 3, 3, "Tutorial"}, {true, 4, 3, "Meadow"},
        {true, 13, 3, "Meadow"},   {true, 14, 3, "Desert"},   {true, 23, 3, "Desert"},
        {true, 43, 3, "Night"},    {true, 44, 3, "Meadow"},   {true, 53, 3, "Meadow"},
        {true, 1, 0, "Meadow"},    {true, 11, 0, "Desert"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set->GetCurrentLocation(c.tutorialOver, c.level, c.tutorialCount).clipName,
                  c.clip)
            << "level " << c.level << " with " << c.tutorialCount << " tutorial levels";
    }
    // Five completed locations wrap past the four there are: 5 % 4 = 1, Desert.
    EXPECT_EQ(set->GetLocationFromComplitedLocationsCount(5).clipName, "Desert");
}

TEST_F(LocationsSetTest, ApplyingSetsSkyFogAndResetsTheTurn) {
    SCOPED_TRACE("no appearance installed: nothing happens");
    set->SetLocation(0);

    auto recorder = std::make_shared<Recorder>();
    LocationAppearance::Install(recorder);
    set->SetLocation(2);
    const LocationConfig& snow = *set->locations[2];
    EXPECT_EQ(recorder->fog.r, snow.fogColor.r);
    EXPECT_EQ(recorder->sky.top.b, snow.skybox.top.b);
    EXPECT_EQ(recorder->rotation, 0.0f);

    // A marker value: an ignored index must leave it alone, while an applied location would turn
    // it back to 0. The valid indices are 0 to 3, so 4 and -1 lie just outside on each side.
    recorder->rotation = 42.0f;
    set->SetLocation(4); // outside the list
    set->SetLocation(-1);
    EXPECT_EQ(recorder->rotation, 42.0f);
}

TEST_F(LocationsSetTest, AnEmptyListAfterTheTutorialIsAClearError) {
    LocationsSet empty;
    EXPECT_THROW(empty.GetCurrentLocation(true, 5, 3), std::logic_error);
    // A set with nothing filled in throws during the tutorial as well, not only once the list is
    // needed.
    EXPECT_THROW(empty.GetCurrentLocation(false, 1, 3), std::logic_error);
}

} // namespace
} // namespace game
