/*
 * Feeds broken content to the asset loader and checks that the AssetError it throws names the
 * file, the object and the field at fault. Scratch tests write their JSON into a temporary folder
 * that SetUp makes the asset root, load from it and compare the message, often by its start alone.
 * The parameterised cases share one test body and differ only in their FaultCase row. Further
 * tests cover nesting limits, missing assets, the cache and CheckAll. The hook log and the
 * fixture's world serve as witnesses that a refused load had no side effects.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "TestTypes.h"
#include "engine/assets/JsonText.h"
#include "engine/core/World.h"

using namespace assets_test;
using engine::AssetError;
using engine::Assets;

namespace {

namespace fs = std::filesystem;

// A content folder of its own, filled by each case.
class AssetsScratchContent : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        // The process id keeps test runs in parallel apart. For a parameterised case name() holds
        // a slash, as in "NameTheFileTheObjectAndTheField/WrongType", so the root lies one folder
        // deeper, which create_directories copes with.
        _root = fs::temp_directory_path() /
                ("rushline-assets-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Cases of two suites can share a name, as UnknownField does, and name() leaves the suite
        // out, so both get the same path within one process. Clearing it first keeps the files of
        // one case out of the next.
        fs::remove_all(_root);
        fs::create_directories(_root);
        Write("Templates/Crate.json",
              R"({"name": "Crate", "components": [{"$type": "Recorder"}]})");
        Write("Data/Palette.json", R"({"$type": "Palette"})");
        Assets::SetRoot(_root);
        // The log outlives a single test, so it is emptied here; what a case later finds in it
        // came from that case.
        HookLog().clear();
    }
    void TearDown() override { fs::remove_all(_root); }

    // Takes a path relative to the root, extension included, and makes the folders on the way. A
    // second call for the same path replaces the old text.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((_root / path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a load follows.
        std::ofstream(_root / path) << text;
    }

    fs::path _root;
    // gtest builds a new fixture for each test, so each starts with a world without objects.
    engine::World _world;
};

// One enemy of a level, with whatever component text a case gives it.
std::string LevelWith(const std::string& enemy) {
    // The enemy text must be a whole JSON object. An object named Enemy3 ends up at the path
    // Level/Enemies/Enemy3, which the expected messages repeat.
    return R"({"name": "Level", "children": [{"name": "Enemies", "children": [)" + enemy + "]}]}";
}

// One row of the fault tables: the file to write, how to load it and the error to expect. The
// words in `what` also become the test's name through CaseName, so they must be unique within a
// suite.
struct FaultCase {
    const char* what;
    const char* file; // written under the scratch root
    // A std::string rather than a C string, since one case carries a NUL byte inside its text.
    std::string text;
    const char* load; // "template" to instantiate, "Sink" or "State" to load as that type
    // The start of the expected error; whatever follows it in the real message is not compared.
    std::string message;
};

class AssetsContentFaults : public AssetsScratchContent,
                            public ::testing::WithParamInterface<FaultCase> {};

// Writes the faulty file, loads it in the way the row asks for and compares the error. Any `load`
// word other than "template" and "Sink" is loaded as a BehaviourState, so a misspelt word lands
// there without a warning.
TEST_P(AssetsContentFaults, NameTheFileTheObjectAndTheField) {
    const FaultCase& fault = GetParam();
    Write(fault.file, fault.text);
    // Assets are loaded without their extension. The last five characters are cut off, so `file`
    // must end in ".json": "Levels/Level12.json" has 19 characters and gives the 14 of
    // "Levels/Level12".
    std::string path = std::string(fault.file).substr(0, std::string(fault.file).size() - 5);
    std::size_t rootsBefore = _world.roots().size();
    try {
        if (std::string(fault.load) == "template") {
            Assets::Instantiate(path);
        } else if (std::string(fault.load) == "Sink") {
            Assets::Load<Sink>(path);
        } else {
            Assets::Load<BehaviourState>(path);
        }
        // FAIL returns from the test at once, so the checks below the try block run only after an
        // AssetError was caught.
        FAIL() << "no error for " << fault.what;
    } catch (const AssetError& error) {
        // Only as many characters as the expected message has are compared. A row can thus stop
        // before details that belong to the JSON parser, such as the column of a parse error.
        EXPECT_EQ(std::string(error.what()).substr(0, fault.message.size()), fault.message)
            << fault.what;
    }
    // A template that fails leaves nothing behind and woke nothing.
    EXPECT_EQ(_world.roots().size(), rootsBefore);
    // SetUp emptied the log, so an entry here would mean that a hook ran on a half-built template.
    EXPECT_TRUE(HookLog().empty());
}

// The case's words as one test name: "float at threshold" runs as FloatAtThreshold.
std::string CaseName(const char* words) {
    // gtest accepts only letters, digits and underscores in the name of a parameterised test, so
    // the spaces have to go. "wrong type" turns into WrongType: each character that is not
    // alphanumeric is dropped and makes the next one kept a capital.
    std::string name;
    bool wordStart = true;
    for (const char* c = words; *c != '\0'; ++c) {
        // isalnum and toupper are undefined for negative values, which a plain char can hold,
        // hence the unsigned copy.
        const auto letter = static_cast<unsigned char>(*c);
        if (std::isalnum(letter) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(letter)) : *c;
        wordStart = false;
    }
    return name;
}

// Deliberately unfinished JSON: the component, its array and the enemy are still open. A case adds
// its field and closes all three, so that `"sped": 3}]}` completes the text.
const std::string ENEMY = R"({"name": "Enemy3", "components": [{"$type": "Spinner", )";
const char* LEVEL = "Levels/Level12.json";
// The file and object path that the errors about this enemy start with. It has to agree with
// LEVEL, with LevelWith and with the name in ENEMY.
const std::string AT = "Levels/Level12.json: Level/Enemies/Enemy3: ";

// Faults found while building a template. A component of unknown type is named by its index,
// components[0], one of known type by its type, as in Spinner.sped. A nested template without a
// name of its own appears under the last part of its path, so "Enemies/Ghost" is reported as
// Level/Ghost. The override key "." means the root of the nested template. Overriding a component
// that is absent is a fault even with no fields given. 1e39 fits a double but lies beyond the
// largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Templates, AssetsContentFaults,
    ::testing::Values(
        FaultCase{"unknown component", LEVEL,
                  LevelWith(R"({"name": "Enemy3", "components": [{"$type": "BoxColider"}]})"),
                  "template", AT + "components[0]: unknown component \"BoxColider\""},
        FaultCase{"unknown field", LEVEL, LevelWith(ENEMY + R"("sped": 3}]})"), "template",
                  AT + "Spinner.sped: unknown field"},
        FaultCase{"wrong type", LEVEL, LevelWith(ENEMY + R"("axis": [1, 2]}]})"), "template",
                  AT + "Spinner.axis: expected 3 numbers"},
        FaultCase{"switch that is not true or false", LEVEL,
                  LevelWith(ENEMY + R"("enabled": "no"}]})"), "template",
                  AT + "Spinner.enabled: expected true or false"},
        FaultCase{"wrong enum name", LEVEL, LevelWith(ENEMY + R"("mood": "Furious"}]})"),
                  "template",
                  AT + "Spinner.mood: unknown value \"Furious\" (expected one of Calm, Angry)"},
        FaultCase{"dangling object", LEVEL, LevelWith(ENEMY + R"("target": "Enemies/Enemy4"}]})"),
                  "template", AT + "Spinner.target: no object \"Enemies/Enemy4\" in the template"},
        FaultCase{"object without the component", LEVEL,
                  LevelWith(ENEMY + R"("buddy": "Enemies"}]})"), "template",
                  AT + "Spinner.buddy: \"Enemies\" has no Spinner"},
        FaultCase{"missing template", LEVEL, LevelWith(ENEMY + R"("spawn": "Templates/Nope"}]})"),
                  "template", AT + "Spinner.spawn: no template \"Templates/Nope\""},
        FaultCase{"data asset of another type", LEVEL,
                  LevelWith(ENEMY + R"("state": "Data/Palette"}]})"), "template",
                  AT + "Spinner.state: \"Data/Palette\" is a Palette, not a BehaviourState"},
        FaultCase{"unknown layer", LEVEL, R"({"name": "Level", "layer": "Sky"})", "template",
                  "Levels/Level12.json: Level: layer: unknown layer \"Sky\""},
        FaultCase{"misspelt object key", LEVEL, R"({"name": "Level", "compnents": []})", "template",
                  "Levels/Level12.json: Level: compnents: unknown key of an object"},
        FaultCase{"missing nested template", LEVEL,
                  R"({"name": "Level", "children": [{"template": "Enemies/Ghost"}]})", "template",
                  "Levels/Level12.json: Level/Ghost: template: no template \"Enemies/Ghost\""},
        FaultCase{
            "override of a missing child", LEVEL,
            R"({"name": "Level", "children": [{"template": "Templates/Crate", "overrides": {"Lid": {"active": false}}}]})",
            "template",
            "Levels/Level12.json: Level/Crate: overrides[\"Lid\"]: no object \"Lid\" in the nested "
            "template"},
        FaultCase{
            "override of a missing component", LEVEL,
            R"({"name": "Level", "children": [{"template": "Templates/Crate", "overrides": {".": {"Spinner": {}}}}]})",
            "template",
            "Levels/Level12.json: Level/Crate: Spinner: the object has no Spinner to override"},
        FaultCase{
            "bad field in an override", LEVEL,
            R"({"name": "Level", "children": [{"template": "Templates/Crate", "overrides": {".": {"Recorder": {"x": 1}}}}]})",
            "template", "Levels/Level12.json: Level/Crate: Recorder.x: unknown field"},
        FaultCase{"template inside itself", "Levels/Loop.json",
                  R"({"name": "Loop", "children": [{"template": "Levels/Loop"}]})", "template",
                  "Levels/Loop.json: Loop/Loop: template: \"Levels/Loop\" contains itself"},
        FaultCase{"broken JSON", LEVEL, R"({"name": })", "template",
                  "Levels/Level12.json: invalid JSON: parse error at line 1"},
        FaultCase{
            "position beyond float range", LEVEL, R"({"name": "Level", "position": [0, 0, 1e39]})",
            "template",
            "Levels/Level12.json: Level: position: 1e+39 is out of range of a 32-bit float"}),
    [](const auto& info) { return CaseName(info.param.what); });

// Faults in data assets, which have no object path, so the type and field follow the file
// directly. List elements carry their index, as in Sink.route[0].point. 4e38 is just past the
// float limit of about 3.4e38, while 1e400 exceeds even a double and already fails in the parser.
// The NUL case gives its length, 12 + 1 + 12 = 25, because a string built from the bare literal
// would end at the NUL, which sits at offset 12.
INSTANTIATE_TEST_SUITE_P(
    DataAssets, AssetsContentFaults,
    ::testing::Values(
        FaultCase{"unknown field", "Data/States/Bad.json", R"({"$type": "ChaseState", "sped": 3})",
                  "State", "Data/States/Bad.json: ChaseState.sped: unknown field"},
        FaultCase{"unknown type", "Data/States/Bad.json", R"({"$type": "Dance"})", "State",
                  "Data/States/Bad.json: $type: unknown data asset type \"Dance\""},
        FaultCase{"type that is not the one asked for", "Data/States/Bad.json",
                  R"({"$type": "Palette"})", "State",
                  "Data/States/Bad.json: is a Palette, not a BehaviourState"},
        FaultCase{"nested wrong type", "Data/Sink.json", R"({"route": [{"point": [1, 2]}]})",
                  "Sink", "Data/Sink.json: Sink.route[0].point: expected 3 numbers"},
        FaultCase{"fraction for an integer", "Data/Sink.json", R"({"count": 1.5})", "Sink",
                  "Data/Sink.json: Sink.count: expected an integer"},
        FaultCase{"unknown record type", "Data/Sink.json", R"({"effect": {"$type": "Freeze"}})",
                  "Sink", "Data/Sink.json: Sink.effect: unknown type \"Freeze\""},
        FaultCase{"bad curve key", "Data/Sink.json", R"({"falloff": [[0, 1], [1]]})", "Sink",
                  "Data/Sink.json: Sink.falloff[1]: expected a key [time, value]"},
        FaultCase{"missing data asset", "Data/Sink.json", R"({"state": "Data/States/None"})",
                  "Sink", "Data/Sink.json: Sink.state: no data asset \"Data/States/None\""},
        FaultCase{"number beyond float range", "Data/Sink.json", R"({"ratio": -1e39})", "Sink",
                  "Data/Sink.json: Sink.ratio: -1e+39 is out of range of a 32-bit float"},
        FaultCase{"vector element beyond float range", "Data/Sink.json",
                  R"({"route": [{"point": [0, 4e38, 0]}]})", "Sink",
                  "Data/Sink.json: Sink.route[0].point: 4e+38 is out of range of a 32-bit float"},
        FaultCase{"curve time beyond float range", "Data/Sink.json",
                  R"({"fade": {"alphaKeys": [[1e39, 1]]}})", "Sink",
                  "Data/Sink.json: Sink.fade.alphaKeys[0]: 1e+39 is out of range"},
        FaultCase{"number beyond double range", "Data/Sink.json", R"({"precise": 1e400})", "Sink",
                  "Data/Sink.json: invalid JSON: number overflow parsing '1e400'"},
        // nlohmann takes a NUL byte for the end of the text and would read the object alone.
        FaultCase{"NUL byte after the object", "Data/Sink.json",
                  std::string("{\"count\": 3}\0{\"count\": 4}", 25), "Sink",
                  "Data/Sink.json: invalid JSON: a NUL byte at offset 12"}),
    [](const auto& info) { return CaseName(info.param.what); });

// `depth` arrays inside one another around a number: "[[[1]]]" for 3.
std::string NestedArrays(int depth) {
    // Round brackets choose the constructor that repeats a character; a depth of 0 gives just "1".
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

// A chain of `depth` objects, each the only child of the one above.
std::string NestedChildren(int depth) {
    // Built with loops, so the helper itself needs no stack for 20 000 levels. The innermost
    // object is an empty one: a depth of 1 gives `{"name": "N", "children": [{}]}`.
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "N", "children": [)";
    }
    text += "{}";
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

// Content nested without bound once ended the game by stack overflow (copying, dumping and
// building recurse per level) and took memory quadratic in the depth; it is refused at the one
// limit, naming the file and where the limit was passed.
TEST_F(AssetsScratchContent, NestingPastTheLimitIsAFaultNamingFileAndPlace) {
    // The expected reasons in this test and the next spell out 100 levels, so a new limit means
    // new texts there, and inputs that still exceed it.
    const int limit = engine::JsonText::MAX_DEPTH;
    struct Case {
        const char* what;
        std::string text;
        const char* load;
        std::string message; // the start of the error
    };
    // The last two rows pin the border. The outer object counts as a level: with a limit of 100,
    // 99 arrays make 100 levels, pass the depth check and fail later because ids[0] is not an
    // integer. With 100 arrays it is 101 levels, and the depth itself is the fault.
    const Case cases[] = {
        {"a scene of 20 000 objects inside one another", NestedChildren(20000), "template",
         "Levels/Deep.json: " + std::string("children[0]") + ".children[0]"},
        {"a field of 300 000 arrays inside one another",
         R"({"name": "Deep", "components": [{"$type": "Recorder", "x": )" + NestedArrays(300000) +
             "}]}",
         "template", "Levels/Deep.json: components[0].x[0][0]"},
        {"a data asset at the limit reaches its field",
         R"({"ids": )" + NestedArrays(limit - 1) + "}", "Sink",
         "Data/Deep.json: Sink.ids[0]: expected an integer"},
        {"a data asset one past the limit", R"({"ids": )" + NestedArrays(limit) + "}", "Sink",
         "Data/Deep.json: ids" + std::string("[0]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool isTemplate = std::string(c.load) == "template";
        Write(isTemplate ? "Levels/Deep.json" : "Data/Deep.json", c.text);
        try {
            if (isTemplate) {
                Assets::Instantiate("Levels/Deep");
            } else {
                Assets::Load<Sink>("Data/Deep");
            }
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& error) {
            const std::string what = error.what();
            EXPECT_EQ(what.substr(0, c.message.size()), c.message) << what.substr(0, 300);
            // The one row that stays within the limit is recognised by its description, so
            // rewording it there means rewording it here.
            const bool pastLimit =
                std::string(c.what) != "a data asset at the limit reaches its field";
            // Compares two truth values, so it fails both when the depth reason is missing and
            // when it appears for the row at the limit.
            EXPECT_EQ(error.reason() == "nested deeper than 100 levels", pastLimit)
                << error.reason();
            // Naming the place down to the bottom would take about 20 000 times the 12 characters
            // of "children[0].", or 240 000.
            EXPECT_LT(what.size(), 2000u); // the place is named up to the limit, not beyond
        }
    }
    EXPECT_TRUE(_world.roots().empty());
}

// One file's JSON is bounded, but nested templates add their trees below a node and nest files
// inside files' parses: both stop at the same limit.
TEST_F(AssetsScratchContent, NestedTemplatesPastTheLimitAreAFault) {
    // Three floors of 40 objects, each nesting the next below its deepest object.
    for (int floor = 0; floor < 3; ++floor) {
        // Each file stays within the JSON limit by itself: 40 objects and their 40 children arrays
        // are 80 levels, plus one for the link. Only the joined tree is too deep, with 40, 80 and
        // then 120 objects below one another.
        std::string text;
        for (int i = 0; i < 40; ++i) {
            text += R"({"name": "F", "children": [)";
        }
        // Floors 0 and 1 link to the next one from their deepest children array; floor 2 leaves
        // that array empty and ends the chain.
        if (floor < 2) {
            text += R"({"template": "Levels/Floor)" + std::to_string(floor + 1) + "\"}";
        }
        for (int i = 0; i < 40; ++i) {
            text += "]}";
        }
        Write("Levels/Floor" + std::to_string(floor) + ".json", text);
    }
    // 120 files, each nesting the next as its root.
    for (int i = 0; i < 120; ++i) {
        // Each file holds nothing but a link, so its JSON is one level deep and what piles up is
        // files within files. C118 links to C119, which is a plain object, so the chain is finite
        // and is not a template containing itself.
        Write("Chain/C" + std::to_string(i) + ".json",
              i + 1 < 120 ? R"({"template": "Chain/C)" + std::to_string(i + 1) + "\"}"
                          : std::string(R"({"name": "End"})"));
    }
    // The two reasons differ, which shows which of the counts stopped the load: objects in the
    // tree or templates within templates.
    const std::pair<const char*, const char*> cases[] = {
        {"Levels/Floor0", "objects nested deeper than 100 levels"},
        {"Chain/C0", "templates nested deeper than 100 levels"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            Assets::Instantiate(path);
            ADD_FAILURE() << path << " was accepted";
        } catch (const AssetError& error) {
            EXPECT_EQ(error.reason(), reason) << error.what();
            // Which file of the chain gets the blame is left open; the error only has to name one.
            EXPECT_FALSE(error.file().empty()) << error.what();
        }
    }
    EXPECT_TRUE(_world.roots().empty());
}

// Missing templates and data assets are reported with the ".json" that the loader adds, while
// ReadText and List repeat the path as it was given. A path that leaves the root gets a message of
// its own instead of "no such asset".
TEST_F(AssetsScratchContent, MissingAssetsAreNamed) {
    struct Case {
        std::function<void()> load;
        const char* message;
    } cases[] = {
        {[] { Assets::Instantiate("Levels/Level99"); }, "Levels/Level99.json: no such template"},
        {[] { Assets::Load<Sink>("Data/None"); }, "Data/None.json: no such data asset"},
        {[] { Assets::ReadText("Data/None"); }, "Data/None: no such asset"},
        {[] { Assets::List("Nowhere"); }, "Nowhere: no such folder"},
        {[] { Assets::ReadText("../secrets"); },
         "../secrets: an asset path stays inside the asset folder"},
    };
    for (const Case& c : cases) {
        try {
            c.load();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const AssetError& error) {
            // These messages are compared whole, unlike the prefixes in the fault tables.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// Neither sound is written to the scratch folder, so it is the loader for sounds, not the presence
// of a file, that accepts "Sounds/Intro" and refuses "Sounds/Nope". The refusal still names the
// asset and field that hold the reference.
TEST_F(AssetsScratchContent, OtherAssetKindsLoadThroughTheirLoader) {
    Write("Data/Playlist.json", R"({"$type": "Playlist", "intro": "Sounds/Intro"})");
    Write("Data/Broken.json", R"({"$type": "Playlist", "intro": "Sounds/Nope"})");
    auto playlist = Assets::Load<Playlist>("Data/Playlist");
    ASSERT_TRUE(playlist->intro);
    EXPECT_EQ(playlist->intro->path, "Sounds/Intro");
    try {
        Assets::Load<Playlist>("Data/Broken");
        ADD_FAILURE() << "a missing sound was accepted";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "Data/Broken.json: Playlist.intro: no sound \"Sounds/Nope\"");
    }
}

// Loads the same path twice with a corrected file in between and no ClearCache. The second load
// can only succeed if the failed one left no entry behind.
TEST_F(AssetsScratchContent, AFailedLoadIsNotCached) {
    Write("Data/Sink.json", R"({"count": "many"})");
    EXPECT_THROW(Assets::Load<Sink>("Data/Sink"), AssetError);
    Write("Data/Sink.json", R"({"count": 3})");
    EXPECT_EQ(Assets::Load<Sink>("Data/Sink")->count, 3);
}

// Mixes good and bad files and expects exactly three faults. The files that SetUp wrote are
// checked as well and must add none.
TEST_F(AssetsScratchContent, CheckAllReportsEveryFaultAndRunsNoHook) {
    Write("Templates/Good.json",
          R"({"name": "Good", "components": [{"$type": "Spinner", "target": "."}]})");
    Write("Templates/Bad.json",
          R"({"name": "Bad", "components": [{"$type": "Spinner", "target": "Gone"}]})");
    Write("Data/States/Bad.json", R"({"$type": "WaitState", "seconds": "two"})");
    Write("Data/Untyped.json", R"({"DefaultSequence": [1, 2]})"); // type unknown: not checked
    // Untyped assets are checked as the type registered for their folder, or for their own path.
    Write("Data/Waits/Short.json", R"({"seconds": 1})");
    Write("Data/Waits/Long.json", R"({"secs": 10})");
    // This file would be faulty as a WaitState, since speed is not one of its fields. It passes
    // because the entry for its own path wins over the one for its folder; otherwise there would
    // be a fourth fault.
    Write("Data/Waits/Chase.json", R"({"speed": 2})");
    Assets::CheckUntypedAs<WaitState>("Data/Waits");
    Assets::CheckUntypedAs<ChaseState>("Data/Waits/Chase");

    // One bad file does not end the check: the faults come back as a list rather than as an
    // exception. They are expected in path order, so the indexes below depend on the file names.
    std::vector<AssetError> faults = Assets::CheckAll();
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_STREQ(faults[0].what(), "Data/States/Bad.json: WaitState.seconds: expected a number");
    EXPECT_STREQ(faults[1].what(), "Data/Waits/Long.json: WaitState.secs: unknown field");
    EXPECT_STREQ(faults[2].what(),
                 "Templates/Bad.json: Bad: Spinner.target: no object \"Gone\" in the template");
    // The object path and the field can be read separately; what() joins them between the file and
    // the reason.
    EXPECT_EQ(faults[2].objectPath(), "Bad");
    EXPECT_EQ(faults[2].field(), "Spinner.target");
    EXPECT_TRUE(HookLog().empty());
    // Checking templates must neither replace the current world nor leave objects in it.
    EXPECT_EQ(engine::World::Current(), &_world);
    EXPECT_TRUE(_world.roots().empty());
}

// Uses the fixture folder that DataAssetTest loads from, not a scratch one, so a mistake in those
// files is reported here with its place.
TEST(AssetsContent, FixturesPassTheCheck) {
    RegisterTestTypes();
    Assets::SetRoot(FixtureRoot());
    // Each fault becomes a failure of its own, so one run lists them all; an empty list passes.
    for (const AssetError& fault : Assets::CheckAll()) {
        ADD_FAILURE() << fault.what();
    }
}

} // namespace
