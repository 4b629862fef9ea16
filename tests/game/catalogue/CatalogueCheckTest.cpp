/*
 * Runs the catalogue check on the game's designer data, first as it stands and then with single
 * faults put into a copy. Edit changes a JSON file in the copy and clears the asset cache,
 * CatalogueCheck reads the data through the asset layer, and Joined turns its list of problems
 * into one text to search. The tests look for the wording that names the file, the entry and the
 * fault, so a change to a message has to be made here too.
 */
#include "game/catalogue/CatalogueCheck.h"

#include "engine/assets/Assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the game's designer data in a temporary folder, to break one thing at a time.
class CatalogueCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rushline-catalogue-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _root = pattern;
        // Both folders are needed, because the locations under Data name scenery templates under
        // Environments.
        for (const char* folder : {"Data", "Environments"}) {
            fs::copy(fs::path(RUSHLINE_SOURCE_DIR) / "content" / folder, _root / folder,
                     fs::copy_options::recursive);
        }
        engine::Assets::SetRoot(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    // Reads a file of the copy, lets the caller change the parsed JSON and writes it back. Each
    // stream is a temporary that closes at the end of its statement, so the file is no longer open
    // for reading when it is written, and is complete before the cache is cleared. The path is
    // relative to _root and includes the extension.
    void Edit(const std::string& file, const std::function<void(json&)>& change) {
        json data = json::parse(std::ifstream(_root / file));
        change(data);
        std::ofstream(_root / file) << data.dump(2);
        engine::Assets::ClearCache();
    }
    // One problem to a line, so that a test can search for a part of a message without knowing its
    // place in the list, and a failure can print them all.
    static std::string Joined(const std::vector<std::string>& problems) {
        std::string all;
        for (const std::string& p : problems) {
            all += p + "\n";
        }
        return all;
    }

    fs::path _root;
};

TEST_F(CatalogueCheckTest, TheGamesContentPasses) {
    // Points at the real content instead of the copy, so this test must only read.
    engine::Assets::SetRoot(fs::path(RUSHLINE_SOURCE_DIR) / "content");
    const std::vector<std::string> problems = CatalogueCheck::Run();
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(CatalogueCheckTest, EachBrokenCatalogueIsNamedWithItsEntry) {
    // One fault: the file to edit, the change to make, and a piece of text that must turn up among
    // the problems. The piece may be shorter than the whole message, and other problems may be
    // reported beside it.
    struct Broken {
        const char* name;
        const char* file;
        std::function<void(json&)> change;
        std::string expected;
    };
    // Applies one change to every level of every pack, the tutorial packs included. The rows that
    // clear a flag need this, since a single boss or bonus level left outside the tutorial would
    // satisfy the check.
    const auto allItems = [](json& data, const std::function<void(json&)>& change) {
        for (json& pack : data["SetOfLevelPacks"]) {
            for (json& item : pack["Levels"]) {
                change(item);
            }
        }
    };
    // Places in the sequence count from 1 within blocks of ten, while the messages show the index
    // from 0: index 4 is place 5, and index 18 is place 9 of the second block. Level 900 is out of
    // use, so the sequence may not name it, yet its id still counts as taken when another level
    // claims it. The rows rely on ids and positions in the game's content, such as 900 being the
    // first level of pack 4, and must follow when that data changes.
    const std::vector<Broken> cases = {
        {"id missing", "Data/LevelSettings.json", [](json& d) { d["DefaultSequence"][3] = 4040; },
         "Data/LevelSettings.json: DefaultSequence[3]: level 4040 is not in the catalogue"},
        {"id out of use", "Data/LevelSettings.json", [](json& d) { d["DefaultSequence"][0] = 900; },
         "Data/LevelSettings.json: DefaultSequence[0]: level 900 is not in the catalogue"},
        {"game level at a bonus place", "Data/LevelSettings.json",
         [](json& d) { d["DefaultSequence"][4] = 105; },
         "DefaultSequence[4]: level 105 stands at place 5 of a block of ten, where a bonus level "
         "must stand"},
        {"bonus at the boss place", "Data/LevelSettings.json",
         [](json& d) { d["DefaultSequence"][18] = 153; },
         "DefaultSequence[18]: level 153 stands at place 9 of a block of ten, where a boss level "
         "must stand"},
        {"boss at a game place", "Data/LevelSettings.json",
         [](json& d) { d["DefaultSequence"][1] = 191; },
         "DefaultSequence[1]: level 191 stands at place 2 of a block of ten, where a game level"},
        {"tutorial id in the sequence", "Data/LevelSettings.json",
         [](json& d) { d["DefaultSequence"][0] = 2; },
         "DefaultSequence[0]: level 2 is a tutorial level"},
        {"no boss level", "Data/LevelSettings.json",
         [&](json& d) { allItems(d, [](json& item) { item["IsBossLevel"] = false; }); },
         "Data/LevelSettings.json: SetOfLevelPacks: no boss level outside the tutorial packs"},
        {"no bonus level", "Data/LevelSettings.json",
         [&](json& d) { allItems(d, [](json& item) { item["IsBonus"] = false; }); },
         "SetOfLevelPacks: no bonus level"},
        {"two levels with one id", "Data/LevelSettings.json",
         [](json& d) { d["SetOfLevelPacks"][1]["Levels"][2]["ID"] = 2; },
         "Data/LevelSettings.json: SetOfLevelPacks[1].Levels[2].ID: level 2 is in the catalogue "
         "already, as SetOfLevelPacks[0].Levels[1]"},
        {"an id again out of use", "Data/LevelSettings.json",
         [](json& d) { d["SetOfLevelPacks"][4]["Levels"][1]["ID"] = 900; },
         "Data/LevelSettings.json: SetOfLevelPacks[4].Levels[1].ID: level 900 is in the catalogue "
         "already, as SetOfLevelPacks[4].Levels[0]"},
        {"unknown field", "Data/LevelSettings.json",
         [](json& d) { d["SetOfLevelPacks"][1]["Levels"][0]["Speed"] = 3; },
         "Data/LevelSettings.json"},
        {"buff kind without levels", "Data/Buffs/Jump.json",
         [](json& d) { d["Levels"] = json::array(); },
         "Data/Buffs/Jump.json: Levels: the JumpBuff kind has no levels"},
        {"buff level of the wrong class", "Data/Buffs/Jump.json",
         [](json& d) { d["Levels"][0]["BonusValue"] = 3; }, "Data/Buffs/Jump.json"},
        {"location missing", "Data/Locations/LocationsSet.json",
         [](json& d) { d["locations"][1] = "Data/Locations/Moon"; }, "Data/Locations/Moon"},
        {"scenery missing", "Data/Locations/Desert.json",
         [](json& d) { d["Environment"] = "Environments/Dessert"; },
         "Data/Locations/Desert.json: Environment: no template \"Environments/Dessert\""},
        {"scenery not named", "Data/Locations/Tutorial.json",
         [](json& d) { d["Environment"] = ""; },
         "Data/Locations/Tutorial.json: Environment: no scenery template named"},
        {"scenery names a data asset", "Data/Locations/Night.json",
         [](json& d) { d["Environment"] = "Data/Locations/Snow"; },
         "Data/Locations/Night.json: Environment: \"Data/Locations/Snow\" is not a template"},
    };
    for (const Broken& c : cases) {
        // Called by hand so that each row starts from an unbroken copy; otherwise the faults would
        // pile up and a row could pass on the strength of an earlier one.
        SetUp();
        Edit(c.file, c.change);
        const std::string problems = Joined(CatalogueCheck::Run());
        // Only the presence of the expected text is checked. The full list is printed on failure,
        // which shows whether the fault was missed or merely worded differently.
        EXPECT_NE(problems.find(c.expected), std::string::npos) << c.name << ":\n" << problems;
        // The test framework calls TearDown once more after the last row. That does no harm, as
        // remove_all on a folder that is gone just removes nothing.
        TearDown();
    }
}

TEST_F(CatalogueCheckTest, BuffAssetsThatNameNoKindOrAreMissing) {
    std::ofstream(_root / "Data/Buffs/Magnet.json")
        << R"({"Title": "T", "ActiveFlag": 0, "Levels": []})";
    // Calls the buff part of the check alone, so problems in levels or locations can't appear in
    // the text.
    std::string problems = Joined(CatalogueCheck::CheckBuffs());
    EXPECT_NE(problems.find("Data/Buffs/Magnet: no buff class MagnetBuff"), std::string::npos)
        << problems;

    // The unknown asset goes first, so the second run deals with the missing one only.
    fs::remove(_root / "Data/Buffs/Magnet.json");
    fs::remove(_root / "Data/Buffs/OfflineEarning.json");
    problems = Joined(CatalogueCheck::CheckBuffs());
    // The file is called OfflineEarning, but the message names the kind, with its Buff ending,
    // because there is no asset left to name.
    EXPECT_NE(problems.find("Data/Buffs: no asset for the OfflineEarningBuff kind"),
              std::string::npos)
        << problems;
}

} // namespace
} // namespace game
