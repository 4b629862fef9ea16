/*
 * Exercises the path of a buff from its JSON asset to the level a player owns. Small assets are
 * written to a temporary content folder and loaded through BuffCatalogue, and the resulting
 * BuffSettings is asked for levels, titles and maximum levels. Further tests check the errors for
 * bad assets and how the stored level picks the owned buff. The last one leaves the temporary
 * folder aside and loads the game's own content.
 */
#include "game/catalogue/BuffCatalogue.h"
#include "engine/assets/Assets.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "game/catalogue/BuffSettings.h"
#include "game/catalogue/EarningBuff.h"
#include "game/catalogue/JumpBuff.h"
#include "game/catalogue/LevelSettings.h"
#include "game/catalogue/MaxSpeedBuff.h"
#include "game/catalogue/OfflineEarningBuff.h"
#include "game/economy/EarningPayout.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Gives each test an empty buff folder and a fresh in-memory preference store. The asset root, the
// preferences and Settings are shared by the whole process, so they are set anew before every
// test.
class BuffTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Use(engine::PrefsStore::InMemory());
        Settings::Reset();
        // A writable array, not a string literal pointer, because mkdtemp replaces the X
        // characters in place with the name it made.
        char pattern[] = "/tmp/rushline-buffs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _root = pattern;
        fs::create_directories(_root / "Data/Buffs");
        engine::Assets::SetRoot(_root);
    }
    void TearDown() override {
        fs::remove_all(_root);
        PlayerPrefs::Close();
        Settings::Reset();
    }
    // Writes one buff asset, named without its extension. The stream is a temporary and closes at
    // the end of its statement, so the text is on disk before the cache is dropped; without that
    // drop a later load could still see an older text under the same name.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(_root / "Data/Buffs" / (name + ".json")) << text;
        engine::Assets::ClearCache();
    }

    fs::path _root;
};

// One asset is named with the Buff ending and the others without it, and both spellings must find
// their class. MaxSpeed has a valid level but ActiveFlag 1, so only two of the three assets stay.
TEST_F(BuffTest, AssetNamesGiveTheKindsAndKindsOutOfUseAreDropped) {
    Write("Jump", R"({"Title": "JumpTitle", "ActiveFlag": 0,
                      "Levels": [{"Price": 100, "BonusPercent": 5}, {"Price": 250, "BonusPercent": 10.5}]})");
    Write("OfflineEarningBuff",
          R"({"Title": "Offline", "ActiveFlag": 0, "Levels": [{"Price": 300, "BonusValue": 15}]})");
    Write("MaxSpeed",
          R"({"Title": "Speed", "ActiveFlag": 1, "Levels": [{"Price": 1, "BonusValue": 1.5}]})");
    const BuffSettings buffs = BuffCatalogue::Load();

    EXPECT_EQ(buffs.loadedBuffs().size(), 2u);
    EXPECT_EQ(buffs.GetMaxLevelBuff<JumpBuff>(), 2);
    EXPECT_EQ(buffs.GetMaxLevelBuff<OfflineEarningBuff>(), 1);
    EXPECT_EQ(buffs.GetMaxLevelBuff<MaxSpeedBuff>(), 0) << "ActiveFlag 1 is out of use";
    // A kind that has no asset answers 0, the same as a kind that was dropped.
    EXPECT_EQ(buffs.GetMaxLevelBuff<EarningBuff>(), 0);

    const JumpBuff* jump = nullptr;
    ASSERT_TRUE(buffs.TryGetBuffByLevel(2, jump));
    EXPECT_EQ(jump->Price, 250);
    EXPECT_FLOAT_EQ(jump->BonusPercent, 10.5f);
    EXPECT_EQ(buffs.GetBuffLevelData(*jump), 2);
    // An object that is not found counts as level 1 rather than as an error, so callers can't tell
    // it from a real first level.
    EXPECT_EQ(buffs.GetBuffLevelData(JumpBuff()), 1) << "an object not in the catalogue";
    // Levels count from 1. Jump has two, so level 3 is merely not found, while level 0 is outside
    // the valid range and throws.
    EXPECT_FALSE(buffs.TryGetBuffByLevel(3, jump));
    EXPECT_THROW(buffs.TryGetBuffByLevel(0, jump), std::out_of_range);

    std::string title;
    EXPECT_TRUE(buffs.TryGetBuffTitle<JumpBuff>(title));
    EXPECT_EQ(title, "JumpTitle");
    EXPECT_FALSE(buffs.TryGetBuffTitle<EarningBuff>(title));
    // A failed title lookup still writes to its argument: the JumpTitle left there by the call
    // above is replaced.
    EXPECT_EQ(title, "Error");
}

TEST_F(BuffTest, LoadFailuresNameTheAsset) {
    struct Case {
        const char* name;
        const char* text;
        std::string expected;
    };
    // Magnet gets the Buff ending added before the class is looked up, while ShieldBuff already
    // has it and is not given a second one. The Jump row has a BonusValue where that kind takes a
    // BonusPercent, and the Earning row is JSON cut off midway.
    const std::vector<Case> cases = {
        {"Magnet", R"({"Title": "", "ActiveFlag": 0, "Levels": []})",
         "Data/Buffs/Magnet: no buff class MagnetBuff"},
        {"ShieldBuff", R"({"Levels": []})", "Data/Buffs/ShieldBuff: no buff class ShieldBuff"},
        {"Jump", R"({"Title": "", "Levels": [{"Price": 1, "BonusValue": 2}]})",
         "Data/Buffs/Jump.json"},
        {"Earning", R"({"Title": )", "Data/Buffs/Earning"},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each row, since an asset left from the row before would make
        // the load fail for the wrong reason.
        fs::remove_all(_root / "Data/Buffs");
        fs::create_directories(_root / "Data/Buffs");
        Write(c.name, c.text);
        try {
            BuffCatalogue::Load();
            ADD_FAILURE() << c.name << " loaded";
        } catch (const BuffCatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // A missing folder is an error too, not an empty catalogue.
    fs::remove_all(_root / "Data/Buffs");
    EXPECT_THROW(BuffCatalogue::Load(), BuffCatalogueError);
}

TEST_F(BuffTest, OwnedLevelFollowsTheStoredLevel) {
    Write(
        "Earning",
        R"({"Title": "E", "ActiveFlag": 0, "Levels": [{"Price": 0, "BonusValue": 500}, {"BonusValue": 800}]})");
    Settings::Buffs = std::make_shared<BuffSettings>(BuffCatalogue::Load());
    const EarningBuff* owned = nullptr;
    // Nothing is stored yet, so no level is owned, although the catalogue has a first one.
    EXPECT_FALSE(Save::TryGetBuff(*Settings::Buffs, owned));

    const LevelSettings levels;
    Save save(levels);
    const EarningBuff* first = nullptr;
    ASSERT_TRUE(Settings::Buffs->TryGetBuffByLevel(1, first));
    // Paying and upgrading are separate steps: Pay adds the level's BonusValue of 500 to the
    // coins, and UpgradeBuff stores the level that the lookup below reads back.
    EarningPayout::Pay(*first, save);
    Save::UpgradeBuff(*first);
    EXPECT_EQ(save.Coins(), 500u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 500);
    ASSERT_TRUE(Save::TryGetBuff(*Settings::Buffs, owned));
    // Compares addresses: the owned buff is the catalogue's own object, so it can be used only
    // while that catalogue lives.
    EXPECT_EQ(owned, first);

    // A stored level beyond the catalogue (levels were removed) owns the last one.
    PlayerPrefs::SetInt("EarningBuff", 9);
    // The stored 9 is held to the two levels there are, which gives level 2 with its 800.
    ASSERT_TRUE(Save::TryGetBuff(*Settings::Buffs, owned));
    EXPECT_EQ(owned->BonusValue, 800);
    // A stored 0 means that no level is owned, the same as having no entry.
    PlayerPrefs::SetInt("EarningBuff", 0);
    EXPECT_FALSE(Save::TryGetBuff(*Settings::Buffs, owned));
}

TEST_F(BuffTest, TheGamesBuffAssetsHaveRisingPrices) {
    // Only the asset root moves; _root still names the temporary folder, so TearDown can't delete
    // the game's content.
    engine::Assets::SetRoot(fs::path(RUSHLINE_SOURCE_DIR) / "content");
    const BuffSettings buffs = BuffCatalogue::Load();
    ASSERT_EQ(buffs.loadedBuffs().size(), 4u);
    for (const BuffConfig& kind : buffs.loadedBuffs()) {
        EXPECT_GE(kind.Levels.size(), 3u) << kind.Title;
        // Starts at the second level because each price is compared with the one before it. Equal
        // prices fail as well, and i + 1 in the message is the level counted from 1.
        for (std::size_t i = 1; i < kind.Levels.size(); ++i) {
            EXPECT_GT(kind.Levels[i]->Price, kind.Levels[i - 1]->Price)
                << kind.Title << " level " << i + 1;
        }
    }
}

} // namespace
} // namespace game
