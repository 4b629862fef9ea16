// The game executable on the build's assets: the first start creates the save, the next loads
// it, a damaged store is repaired, and the content check passes on the game's content and names
// the entry of a broken catalogue.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
    int exitCode = -1;
    std::string out;
};

// Runs bin/rushline with the arguments (paths from mkdtemp, no quoting needed) and collects
// standard output and error.
Result Rushline(const std::string& args) {
    const std::string command = std::string(RUSHLINE_BIN_DIR) + "/rushline " + args + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void Sql(const fs::path& db, const std::string& statement) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> guard(handle, &sqlite3_close);
    ASSERT_EQ(sqlite3_exec(handle, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << statement;
}

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/rushline-start-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
    }
    void TearDown() override { fs::remove_all(_folder); }
    fs::path _folder;
};

TEST_F(GameStartTest, FirstRunCreatesNextRunLoadsDamagedStoreIsRepaired) {
    const std::string run =
        "--headless --frames 5 --log-stdout --data-dir " + (_folder / "data").string();
    Result first = Rushline(run);
    EXPECT_EQ(first.exitCode, 0) << first.out;
    EXPECT_NE(first.out.find("New save created: level sequence 1.2.3.101.102."), std::string::npos)
        << first.out;

    Result second = Rushline(run);
    EXPECT_EQ(second.exitCode, 0) << second.out;
    EXPECT_NE(second.out.find("Save loaded: level 1 by id 1, coins 0, keys 0, version 0.22"),
              std::string::npos)
        << second.out;

    Sql(_folder / "data" / "prefs.db",
        "DELETE FROM prefs WHERE key = 'version'; INSERT INTO prefs VALUES ('level', 'int', 14);");
    Result repaired = Rushline(run);
    EXPECT_EQ(repaired.exitCode, 0) << repaired.out;
    for (const char* line :
         {"Collision detect: insufficientData", "Keys amount collision fixed.",
          "Coins amount collision fixed.", "Level completed counting collision fixed.",
          "Save collision fixed! level 14 by id 108, coins 0, version 0.22"}) {
        EXPECT_NE(repaired.out.find(line), std::string::npos) << line << " missing in\n"
                                                              << repaired.out;
    }
}

TEST_F(GameStartTest, ContentCheckPassesOnTheGameAndNamesABrokenEntry) {
    // Other layers' checks run too; this test answers for the catalogues' check only.
    Result sound = Rushline("--check-content");
    EXPECT_NE(sound.exitCode, -1) << sound.out;
    EXPECT_EQ(sound.out.find("level, buff and location catalogues:"), std::string::npos)
        << sound.out;

    const fs::path broken = _folder / "assets";
    fs::copy(RUSHLINE_ASSETS_DIR, broken, fs::copy_options::recursive);
    std::ofstream(broken / "Data/Buffs/Jump.json")
        << R"({"Title": "Jump", "ActiveFlag": 0, "Levels": []})";
    Result faulty = Rushline("--check-content --assets " + broken.string());
    EXPECT_EQ(faulty.exitCode, 1) << faulty.out;
    EXPECT_NE(faulty.out.find("Data/Buffs/Jump.json: Levels: the JumpBuff kind has no levels"),
              std::string::npos)
        << faulty.out;
}

} // namespace

namespace {

// The content check names the levels the game could not build or win: a catalogue id without
// its template, and a boss level without a unit tagged "Boss".
TEST_F(GameStartTest, ContentCheckNamesLevelsWithoutTemplateOrBoss) {
    const fs::path broken = _folder / "assets";
    fs::copy(RUSHLINE_ASSETS_DIR, broken, fs::copy_options::recursive);
    fs::remove(broken / "Levels/Level101.json");
    std::ifstream in(broken / "Levels/Base/Boss.json");
    std::string boss((std::istreambuf_iterator<char>(in)), {});
    in.close();
    const std::string tag = R"("tag": "Boss")";
    ASSERT_NE(boss.find(tag), std::string::npos);
    boss.replace(boss.find(tag), tag.size(), R"("tag": "Untagged")");
    std::ofstream(broken / "Levels/Base/Boss.json", std::ios::trunc) << boss;

    Result faulty = Rushline("--check-content --assets " + broken.string());
    EXPECT_EQ(faulty.exitCode, 1) << faulty.out;
    for (const char* problem : {"Data/LevelSettings.json: SetOfLevelPacks: level 101 has no level "
                                "template Levels/Level101",
                                "Levels/Level191.json: Level191: level 191 is a boss level without "
                                "a unit tagged \"Boss\""}) {
        EXPECT_NE(faulty.out.find(problem), std::string::npos) << problem << " missing in\n"
                                                               << faulty.out;
    }
}

} // namespace
