/*
 * Exercises the static Localization service against the shipped tables and against small tables
 * written to a temporary folder. Localization, Assets, PlayerPrefs and Log hold state shared by
 * the whole process, so the fixture points them at known sources before each test and takes its
 * hooks out afterwards. Log messages reach the tests through two listeners that fill separate
 * vectors, which the tests count and search. Where a test changes the asset root or the stored
 * language, it calls Reset before asking for languages again.
 */
#include "engine/locale/Localization.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // The asset root and the in-memory prefs come before Reset, so the tables and the language are
    // read from them. The listeners come last, which keeps messages logged up to then out of the
    // vectors that tests count.
    void SetUp() override {
        Assets::SetRoot(fs::path(RUSHLINE_SOURCE_DIR) / "content");
        PlayerPrefs::Use(PrefsStore::InMemory());
        Localization::Reset();
        Log::SetDiagnosticListener(
            [this](LogLevel, const std::string& m) { warnings.push_back(m); });
        Log::SetListener([this](LogLevel, const std::string& m) { lines.push_back(m); });
    }
    // Both listeners capture this, and the fixture is destroyed after each test. Empty functions
    // replace them first, or a later message would be pushed into a dead vector.
    void TearDown() override {
        Log::SetDiagnosticListener({});
        Log::SetListener({});
        Localization::Reset();
        PlayerPrefs::Close();
    }
    // Missing terms are reported here, through the diagnostic listener.
    std::vector<std::string> warnings;
    // Unknown languages and refused table files are reported here.
    std::vector<std::string> lines;
};

const std::string RLM = "\xE2\x80\x8F";

// Parent folders are made first because an ofstream does not create them. Opening truncates an old
// file, which lets a test rewrite Languages.json, and the temporary stream closes at the end of
// the statement, so the text can be read back at once.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

} // namespace

TEST_F(LocalizationTest, ShippedTablesCoverEveryTermInEveryLanguage) {
    const std::vector<std::string> expected = {"English", "Russian", "Arabic"};
    ASSERT_EQ(Localization::GetAllLanguages(), expected);
    const LanguageTable* english = Localization::FindLanguage("en");
    ASSERT_NE(english, nullptr);
    for (const std::string& name : expected) {
        const LanguageTable* table = Localization::FindLanguage(name);
        ASSERT_NE(table, nullptr);
        // English is the reference: a term it has must exist in each table, while extra terms
        // elsewhere are not looked for.
        for (const auto& [term, text] : english->terms) {
            EXPECT_TRUE(table->terms.contains(term)) << name << " lacks " << term;
        }
        // Language names are terms too, so each table must hold all three.
        for (const std::string& language : expected) {
            EXPECT_TRUE(table->terms.contains(language)) << name << " cannot name " << language;
        }
        EXPECT_FALSE(Localization::FlagSprite(name).empty()) << name;
    }
    EXPECT_TRUE(Localization::CheckTables().empty());
    EXPECT_TRUE(Localization::IsRightToLeft("Arabic"));
    EXPECT_FALSE(Localization::IsRightToLeft("ru"));
    // Nothing is stored in the fresh prefs, so the first listed language is current.
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, ParametersAreFilledByName) {
    struct Case {
        const char* text;
        LocalizationParams params;
        const char* expected;
    };
    // A name may repeat, so "{A}{B}{A}" gives "121". A brace without its partner is plain text
    // even when a parameter has that name, as in "tail {A", and an empty pair looks up the empty
    // name.
    const Case cases[] = {
        {"Level {INDEX}", {{"INDEX", "7"}}, "Level 7"},
        {"{A}{B}{A}", {{"A", "1"}, {"B", "2"}}, "121"},
        {"Level {INDEX}", {}, "Level {INDEX}"},           // unknown names stay
        {"{A} {B}", {{"A", "{B}"}, {"B", "x"}}, "{B} x"}, // values are not read for names
        {"open { brace", {{"A", "1"}}, "open { brace"},
        {"{}", {{"", "empty"}}, "empty"},
        {"tail {A", {{"A", "1"}}, "tail {A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Localization::ApplyParameters(c.text, c.params), c.expected) << c.text;
    }
    ASSERT_TRUE(Localization::SetCurrentLanguage("Russian"));
    EXPECT_EQ(Localization::Translate("Level", {{"INDEX", "12"}}), "Уровень 12");
    // The fourth argument picks the language for this call alone: Russian is current, yet the text
    // is English.
    EXPECT_EQ(Localization::Translate("Coins", {{"COUNT", "40"}}, true, "English"), "Coins: 40");
}

TEST_F(LocalizationTest, MissingTermShowsItsKeyAndWarnsOncePerLanguage) {
    EXPECT_EQ(Localization::Translate("NoSuchTerm"), "NoSuchTerm");
    EXPECT_EQ(Localization::Translate("NoSuchTerm"), "NoSuchTerm");
    // Two lookups of the same key give one warning. The switch to Russian below makes the key warn
    // once more, hence 2 at the end.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"NoSuchTerm\""), std::string::npos);
    EXPECT_NE(warnings[0].find("English"), std::string::npos);
    EXPECT_FALSE(Localization::TryGetTranslation("NoSuchTerm"));
    Localization::SetCurrentLanguage("ru");
    EXPECT_EQ(Localization::Translate("NoSuchTerm"), "NoSuchTerm");
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(LocalizationTest, LanguageChangeIsStoredAndAnnouncedOnce) {
    int changes = 0;
    Localization::languageChanged().Add(this, [&] { ++changes; });
    // Choosing the current language succeeds but announces nothing.
    EXPECT_TRUE(Localization::SetCurrentLanguage("English")); // already current
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Localization::SetCurrentLanguage("ar"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    // The full name is stored although the language was chosen by its code.
    EXPECT_EQ(PlayerPrefs::GetString(Localization::PREFS_KEY), "Arabic");
    // A refused language returns false, raises no event and leaves the current one in place.
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("unknown language \"Klingon\""), std::string::npos);
    // The next run starts in the stored language; a stored language content dropped gives
    // the first one.
    Localization::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "Arabic");
    PlayerPrefs::SetString(Localization::PREFS_KEY, "Gone");
    Localization::Reset();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, RightToLeftFixingMarksEachParagraph) {
    // The third field marks the table as right to left.
    LanguageTable table{"Testish", "tt", true, {{"Two", "\xD8\xA8 1\n2 \xD8\xA8"}}};
    Localization::AddLanguage(table);
    EXPECT_EQ(Localization::Translate("Two", {}, true, "tt"),
              RLM + "\xD8\xA8 1\n" + RLM + "2 \xD8\xA8");
    // With the third argument false the text comes back without marks.
    EXPECT_EQ(Localization::Translate("Two", {}, false, "tt"), "\xD8\xA8 1\n2 \xD8\xA8");
    EXPECT_EQ(Localization::Translate("Play", {}, true, "English"), "Play");
}

TEST_F(LocalizationTest, BrokenTablesNameTheirFile) {
    const fs::path root = fs::path(testing::TempDir()) / "locale_broken";
    // Files left by an earlier run must not mix with the ones written here.
    fs::remove_all(root);
    Write(root / "locale/Languages.json", R"(["en", "xx", "yy"])");
    Write(root / "locale/en.json",
          R"({"language": "English", "code": "en", "terms": {"Play": "Play"}})");
    Write(root / "locale/xx.json", R"({"language": "X", "code": "xx", "terms": {"Play": 3}})");
    Write(root / "locale/yy.json", R"({"language": "Y", "code": "yy", "terms": {}, "extra": 1})");
    Assets::SetRoot(root);
    try {
        // Load throws at the first broken table, xx, and so never reports yy.
        Localization::Load("locale");
        FAIL() << "a term that is not text must be refused";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("locale/xx.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("terms.Play"), std::string::npos) << e.what();
    }
    // CheckTables collects problems instead of throwing, in the order of Languages.json.
    const std::vector<std::string> problems = Localization::CheckTables();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("locale/xx.json"), std::string::npos);
    EXPECT_NE(problems[1].find("locale/yy.json"), std::string::npos);
    // The zz table is well formed but lacks a term that English has, which is a problem of its
    // own.
    Write(root / "locale/Languages.json", R"(["en", "zz"])");
    Write(root / "locale/zz.json", R"({"language": "Z", "code": "zz", "terms": {}})");
    const std::vector<std::string> lacking = Localization::CheckTables();
    ASSERT_EQ(lacking.size(), 1u);
    EXPECT_EQ(lacking[0], "locale/zz.json: terms: lacks \"Play\" of English");
    Write(root / "locale/Languages.json", R"(["en", 7])");
    EXPECT_EQ(Localization::CheckTables(),
              std::vector<std::string>{"locale/Languages.json: [1]: must be a language code"});
    Write(root / "locale/Languages.json", R"(["en", "xx", "yy"])");
    Localization::Reset();
    // Here broken tables are skipped with one log line each, xx first and yy second, and the good
    // one stays usable.
    EXPECT_EQ(Localization::GetAllLanguages(), std::vector<std::string>{"English"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("locale/yy.json: extra: unknown member"), std::string::npos)
        << lines[1];
    // No tables at all: translation still answers with keys.
    Assets::SetRoot(root / "nothing");
    Localization::Reset();
    EXPECT_TRUE(Localization::GetAllLanguages().empty());
    EXPECT_EQ(Localization::Translate("Play"), "Play");
    EXPECT_EQ(Localization::CurrentLanguage(), "");
}
