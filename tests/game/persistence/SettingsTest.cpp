/*
 * Tests how the static Settings state is filled from three sources: stored PlayerPrefs values, a
 * record in a config bundle, and JSON assets on disk. The fixture writes a small asset tree into a
 * temporary directory and points the engine at it, while a helper builds the bundle in memory.
 * Tests then call Settings::Load and check the fields, the stored keys or the error raised. The
 * feature flag and default value tests skip Load and work on the static fields directly, calling
 * Reset where they need starting values.
 */
#include "PersistenceTestSupport.h"

#include "engine/assets/Assets.h"
#include "game/catalogue/BuffCatalogue.h"
#include "game/catalogue/BuffSettings.h"
#include "game/catalogue/JumpBuff.h"
#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/BundleBuilder.h"
#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfOpponents.h"

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// A bundle holding the opponents record, or nothing.
std::unique_ptr<Configs> Bundle(bool withOpponents) {
    BundleBuilder builder;
    if (withOpponents) {
        ConfOpponents opponents;
        opponents.strid = "@opponents";
        opponents.nicknames = {"Vex", "Moss"};
        builder.AddRecord(Configs::ID("@opponents"), "@opponents", opponents.recordType().classId,
                          BundleBuilder::EncodeRecord(opponents), ConfFormat::FMT_BIN);
    }
    auto configs = std::make_unique<Configs>();
    configs->Load(std::make_unique<BufferStream>(builder.Build()));
    return configs;
}

// An asset root with a level catalogue (one pack in use, one in debug) and one buff asset.
class SettingsTest : public testing::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // mkdtemp overwrites the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/rushline-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _root = pattern;
        fs::create_directories(_root / "Data/Buffs");
        Write("Data/LevelSettings.json", R"({
          "DefaultSequence": [10],
          "SetOfLevelPacks": [
            {"IsTutorial": true, "Levels": [{"ID": 1}]},
            {"ActivityFlag": "GAME", "Levels": [{"ID": 10}, {"ID": 11, "ActivityFlag": "OFF"}, {"ID": 12, "ActivityFlag": 1}]},
            {"ActivityFlag": "DEBUG", "Levels": [{"ID": 20}, {"ID": 21, "ActivityFlag": "GAME"}]}
          ]})");
        Write(
            "Data/Buffs/Jump.json",
            R"({"Title": "JumpTitle", "ActiveFlag": 0, "Levels": [{"Price": 10, "BonusPercent": 5}]})");
        engine::Assets::SetRoot(_root);
    }
    void TearDown() override {
        fs::remove_all(_root);
        StoreTest::TearDown();
    }
    // The parent directory must already exist, because ofstream does not create it. An existing
    // file is truncated, which lets a test replace an asset written by SetUp. The temporary stream
    // closes at the end of the statement, so the text is on disk when Write returns.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(_root / file) << text;
    }

    fs::path _root;
};

TEST_F(SettingsTest, FirstRunCreatesTheSwitchesAndTheNextRunReadsThem) {
    engine::Clock::Set(*engine::Clock::Parse("2026-07-04 09:30:00"));
    auto configs = Bundle(true);
    Settings::Load(*configs);
    EXPECT_TRUE(Settings::is_first_run);
    EXPECT_TRUE(Settings::SoundIsActive);
    EXPECT_TRUE(Settings::VibrationIsActive);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("vibro", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("start_game_stamp"), "2026-07-04");
    ASSERT_TRUE(Settings::opponents);
    EXPECT_EQ(Settings::opponents->nicknames, (std::vector<std::string>{"Vex", "Moss"}));

    // Each toggle reaches the store at once: sound goes from 1 to 0, and two vibration toggles
    // bring that key back to 1.
    Settings::SoundToggle();
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 0);
    Settings::VibrationToggle();
    Settings::VibrationToggle();
    EXPECT_EQ(PlayerPrefs::GetInt("vibro", -1), 1);

    // Reset puts the fields back to their defaults, where sound is on, so the false expected after
    // the second Load can only come from the store. The clock moves on a day so that a rewritten
    // start stamp would show.
    Settings::Reset();
    engine::Clock::Set(*engine::Clock::Parse("2026-07-05 09:30:00"));
    Settings::Load(*configs);
    EXPECT_FALSE(Settings::is_first_run);
    EXPECT_FALSE(Settings::SoundIsActive);
    EXPECT_TRUE(Settings::VibrationIsActive);
    EXPECT_EQ(PlayerPrefs::GetString("start_game_stamp"), "2026-07-04") << "written once";
}

TEST_F(SettingsTest, OneSwitchStoredWithoutTheOtherIsAFirstRun) {
    // With only one key present, both switches are set to 1 again, so the stored 0 for sound is
    // overwritten.
    PlayerPrefs::SetInt("sound", 0);
    Settings::Load(*Bundle(true));
    EXPECT_TRUE(Settings::is_first_run);
    EXPECT_TRUE(Settings::SoundIsActive);
    EXPECT_EQ(PlayerPrefs::GetInt("sound", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("vibro", -1), 1);
}

TEST_F(SettingsTest, CataloguesKeepOnlyEntriesInUse) {
    Settings::Load(*Bundle(true));
    ASSERT_TRUE(Settings::Levels);
    // Level 10 has no flag of its own and sits in the GAME pack. Levels 11 and 12 drop out through
    // their own flags, "OFF" and the number 1. Level 21 is marked GAME but still drops out,
    // because its pack is DEBUG.
    EXPECT_EQ(Settings::Levels->GetAllGameLevelsID(), (std::vector<int>{10}));
    EXPECT_EQ(Settings::Levels->GetTutorialLevelsID(), (std::vector<int>{1}));
    ASSERT_TRUE(Settings::Buffs);
    EXPECT_EQ(Settings::Buffs->GetMaxLevelBuff<JumpBuff>(), 1);
}

TEST_F(SettingsTest, LoadFailuresNameWhatIsMissing) {
    EXPECT_THROW(Settings::Load(*Bundle(false)), ConfigsError) << "no \"@opponents\"";

    fs::remove(_root / "Data/Buffs/Jump.json");
    try {
        Settings::Load(*Bundle(true));
        FAIL() << "loaded without a buff asset";
    } catch (const BuffCatalogueError& e) {
        EXPECT_STREQ(e.what(), "Cant find any buff setting in resources folder.");
    }

    // Jump.json is still gone at this point, yet the error must name the level file, so the level
    // catalogue has to be read before the buffs.
    Write("Data/LevelSettings.json",
          R"({"DefaultSequence": [10], "SetOfLevelPacks": [{"Levels": [{"ID": "ten"}]}]})");
    try {
        Settings::Load(*Bundle(true));
        FAIL() << "loaded a broken catalogue";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Data/LevelSettings.json"), std::string::npos)
            << e.what();
    }
}

// Group "-1" takes the value of the switch, "1" gives true, and any other text gives false; the
// reversal then inverts that result. For example, "0" with the switch on gives false, and true
// once reversed.
TEST_F(SettingsTest, FeatureFlagsFollowTheGroupThenTheSwitchThenTheReversal) {
    struct Case {
        const char* group;
        bool remoteSwitch;
        bool reversed;
        bool enabled;
    };
    // Group "-1" (none), "1", "0" and any other text, against the switch and the reversal.
    const std::vector<Case> cases = {
        {"-1", false, false, false}, {"-1", true, false, true}, {"-1", false, true, true},
        {"-1", true, true, false},   {"1", false, false, true}, {"1", true, false, true},
        {"1", false, true, false},   {"1", true, true, false},  {"0", false, false, false},
        {"0", true, false, false},   {"0", false, true, true},  {"0", true, true, true},
        {"2", false, false, false},  {"2", true, false, false}, {"2", false, true, true},
        {"2", true, true, true},     {"", true, false, false},
    };
    for (const Case& c : cases) {
        Settings::ReverseABTestGroup = c.reversed;
        Settings::ABTestInters = c.group;
        Settings::ConfigIntersState = c.remoteSwitch;
        Settings::ABTestNet = c.group;
        Settings::ConfigNetState = c.remoteSwitch;
        EXPECT_EQ(Settings::InterIsEnabled(), c.enabled)
            << "group \"" << c.group << "\", switch " << c.remoteSwitch << ", reversed "
            << c.reversed;
        EXPECT_EQ(Settings::NetCheckingIsEnabled(), c.enabled);
    }
    // The two flags read their own inputs.
    Settings::Reset();
    // After Reset the other flag still has group "-1" and its switch on, so it stays enabled while
    // this one is turned off by its group.
    Settings::ABTestInters = "0";
    EXPECT_FALSE(Settings::InterIsEnabled());
    EXPECT_TRUE(Settings::NetCheckingIsEnabled());
}

TEST(SettingsDefaults, ValuesBeforeAnyLoadOrRemoteValue) {
    // Static fields keep what earlier tests in the same process left in them, so the defaults can
    // only be checked after a Reset.
    Settings::Reset();
    EXPECT_TRUE(Settings::SoundIsActive && Settings::VibrationIsActive &&
                Settings::ConfigIntersState && Settings::ConfigNetState);
    EXPECT_FALSE(Settings::is_first_run || Settings::ReverseABTestGroup ||
                 Settings::CrossPromoIsActive);
    EXPECT_EQ(Settings::ConAppVer, "1.0");
    EXPECT_EQ(Settings::IdfaPopState, "0");
    // Joining the strings checks three groups at once, each expected to be "-1".
    EXPECT_EQ(Settings::ABTestIdfa + Settings::ABTestInters + Settings::ABTestNet, "-1-1-1");
    EXPECT_FALSE(Settings::Levels || Settings::Buffs || Settings::opponents);
}

} // namespace
} // namespace game
