// rushline-bundle run as designers and the build run it: pack sources, dump bundles, hash ids.

#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfControlType.h"
#include "game/config/records/ConfDailyRewards.h"

#include "tests/game/config/bundle/BundleBytes.h"

#include <gtest/gtest.h>
#include <lz4hc.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using bundletest::Bytes;
using nlohmann::json;

namespace {

// A status of -1 means the tool never started or did not exit normally. The tests expect 0, 1 or
// 2, so a crash cannot pass for a refusal.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Gives an empty string for a file that cannot be opened. Two missing files would therefore
// compare equal, so the tests check the tool's exit status before they compare bundles.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The unnamed stream is closed at the end of the statement, so a tool started next sees the whole
// text. An existing file is replaced, and the parent folder must already be there. Binary mode
// keeps bundle bytes as they are.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A scratch folder of the test's own, removed afterwards.
class BundleTool : public ::testing::Test {
protected:
    void SetUp() override {
        // Process number and test name together keep test processes running side by side out of
        // each other's folders.
        _root = fs::temp_directory_path() /
                ("bundle_tool_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process number may have left, since an old
        // bundle would upset checks that none was written.
        fs::remove_all(_root);
        fs::create_directories(_root / "src");
    }
    void TearDown() override { fs::remove_all(_root); }

    // Runs the tool with arguments (each quoted) and collects both outputs.
    ToolRun Tool(const std::vector<std::string>& args) const {
        std::string command = std::string(RUSHLINE_BIN_DIR) + "/rushline-bundle";
        // The single quotes let paths with spaces and ids with special characters reach the tool
        // unchanged. An argument must not itself hold a single quote, which would end the quoting
        // early.
        for (const std::string& arg : args) {
            command += " '" + arg + "'";
        }
        // popen hands over only one stream, so standard error goes through a file. Keeping the two
        // apart lets the tests parse standard output as JSON and compare error texts exactly. The
        // file lies outside "src", so it is never among the sources, and each run overwrites it.
        const fs::path errFile = _root / "stderr.txt";
        command += " 2>'" + errFile.string() + "'";
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return run;
        }
        char buffer[4096];
        std::size_t got = 0;
        // Reads until the tool closes its end, before waiting for it in pclose. A dump larger than
        // the pipe's buffer would otherwise leave the tool blocked on writing. Appending by count
        // also keeps zero bytes.
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            run.out.append(buffer, got);
        }
        const int status = pclose(pipe);
        // pclose returns a wait status, not the exit code: the code has to be taken out of it, and
        // only a normal exit has one.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Read only after pclose, when the tool has ended and its error text is complete.
        run.err = ReadFile(errFile);
        return run;
    }

    // The file name decides the string id: the packer drops ".conf.js" and puts "@" in front, so
    // Source("loot", ...) becomes the record "@loot". Calling it again with the same name replaces
    // the source.
    void Source(const std::string& name, const std::string& text) const {
        WriteFile(_root / "src" / (name + ".conf.js"), text);
    }
    fs::path Src() const { return _root / "src"; }
    // A file, not a folder. It is a sibling of "src", so packing never lists it as a source, and
    // SetUp does not create it, so its presence shows that a pack wrote it.
    fs::path Out() const { return _root / "bundle"; }

    fs::path _root;
};

} // namespace

TEST_F(BundleTool, PacksTheGamesRecordsSoThatTheGameReadsThem) {
    const fs::path content = fs::path(RUSHLINE_SOURCE_DIR) / "content" / "config";
    ASSERT_EQ(Tool({"pack", content.string(), Out().string()}).status, 0);
    // Kept in memory because the second pack writes to the same path.
    const std::string first = ReadFile(Out());
    ASSERT_EQ(Tool({"pack", content.string(), Out().string()}).status, 0);
    EXPECT_EQ(ReadFile(Out()), first) << "the same sources must give the same bytes";

    // From here the bundle is read by the game's own loader, not by the tool, so a mistake shared
    // by the tool's pack and dump would still show.
    game::Configs configs;
    ASSERT_TRUE(configs.LoadFile(Out()));
    EXPECT_LE(configs.Get<game::ConfControlType>("@control_type")->type, 2u);
    EXPECT_EQ(configs.Get<game::ConfDailyRewards>("@daily_rewards")->items.size(), 7u);

    const ToolRun dump = Tool({"dump", Out().string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const json entries = json::parse(dump.out);
    std::vector<std::string> strids;
    for (const json& entry : entries) {
        strids.push_back(entry["strid"]);
        // The id is worked out again from the text of the string id, which ties the number in the
        // bundle to the hash the game uses for lookups.
        EXPECT_EQ(entry["id"], game::Configs::ID(entry["strid"].get<std::string>()));
        EXPECT_EQ(entry["record"]["strid"], entry["strid"]);
    }
    // The names stand in sorted order because the packer sorts its sources by path before adding
    // them. A new file in content/config has to be entered here at its sorted place, or this
    // comparison fails.
    EXPECT_EQ(strids, (std::vector<std::string>{
                          "@control_type", "@conversions", "@daily_rewards", "@loot_chest",
                          "@loot_wall", "@opponents", "@statistics", "@unit_bomber", "@unit_boss",
                          "@unit_brute", "@unit_exploder", "@unit_player", "@unit_rifleman",
                          "@unit_shield", "@unit_shotgunner"}));

    // The build packs the same sources into the game's assets.
    const fs::path built =
        fs::path(RUSHLINE_ASSETS_DIR) / "ext_config" / "configs" / "packed_bundle";
    ASSERT_TRUE(fs::exists(built));
    // Equal dumps mean equal ids, classes, formats and field values, so a built bundle that is out
    // of step with the sources fails here.
    EXPECT_EQ(Tool({"dump", built.string()}).out, dump.out);
}

// Every kind of field through pack and dump: what goes in comes back, floats to the bit.
TEST_F(BundleTool, DumpGivesBackWhatWasPacked) {
    // The numbers sit at the edges of a 32-bit float: 0.1 has no exact binary form, 3.4028234e38
    // is about the largest finite value, and 16777217 is 2^24 + 1, the first whole number a float
    // cannot hold. Infinity is written as a string because JSON has no number for it.
    const std::string unit = R"({
      "$class": "ConfUnit",
      "health": {"$class": "ConfHealth", "hp": 0.1, "regeneration": -2.5e-7,
                 "healthBarPath": "UI/Bar \"red\" \u00e9", "needShow": true, "height": 3.4028234e38},
      "sectors": [0.2, 0.5, 16777217, -0.0, "-inf"]
    })";
    // The limits of signed and unsigned 32-bit integers. The first template leaves out "$class"
    // and the second states it, as a nested record may do either.
    const std::string loot = R"({
      "$class": "ConfLootSpawn", "amount": -2147483648, "itemsCount": 2147483647,
      "templates": [{"templatePath": "Loot/Coin"}, {"$class": "ConfLootItem", "id": 4294967295}]
    })";
    Source("unit_grunt", unit);
    Source("loot", loot);
    // Only the class is given, so every field has to come from the record's defaults.
    Source("empty", R"({"$class": "ConfNews"})");
    ASSERT_EQ(Tool({"pack", Src().string(), Out().string()}).status, 0);
    const ToolRun dump = Tool({"dump", Out().string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const json entries = json::parse(dump.out);
    // Entries follow the sorted file names: "empty" is 0, "loot" is 1 and "unit_grunt" is 2. The
    // indexes below rely on this.
    ASSERT_EQ(entries.size(), 3u);

    const json& news = entries[0]["record"];
    EXPECT_EQ(entries[0]["class"], "ConfNews");
    EXPECT_EQ(news["items"], json::array());

    const json& l = entries[1]["record"];
    EXPECT_EQ(l["amount"], -2147483648LL);
    EXPECT_EQ(l["itemsCount"], 2147483647);
    ASSERT_EQ(l["templates"].size(), 2u);
    EXPECT_EQ(l["templates"][0]["templatePath"], "Loot/Coin");
    EXPECT_EQ(l["templates"][1]["id"], 4294967295u);
    EXPECT_EQ(l["templates"][1]["templatePath"], "");

    const json& u = entries[2]["record"];
    EXPECT_EQ(entries[2]["class"], "ConfUnit");
    // The source gives no id. The packer fills it in from the file name, for the outermost record
    // only, which is why the nested health record below still has id 0.
    EXPECT_EQ(u["id"], game::Configs::ID("@unit_grunt"));
    EXPECT_EQ(u["health"]["healthBarPath"], "UI/Bar \"red\" \u00e9");
    EXPECT_EQ(u["health"]["needShow"], true);
    EXPECT_EQ(u["health"]["id"], 0);
    // JSON numbers are read as doubles, so the value is narrowed to a float before comparing. The
    // double 0.1 and the float 0.1f are not equal.
    EXPECT_EQ(float(u["health"]["hp"].get<double>()), 0.1f);
    EXPECT_EQ(float(u["health"]["regeneration"].get<double>()), -2.5e-7f);
    EXPECT_EQ(float(u["health"]["height"].get<double>()), 3.4028234e38f);
    // 16777217 lies halfway between the floats 16777216 and 16777218, and rounding to even picks
    // the lower one.
    EXPECT_EQ(float(u["sectors"][2].get<double>()), 16777216.0f); // rounded to a float once
    // Looks at the raw text, since parsing would hide the difference between 0.1 and a long form
    // such as 0.10000000149011612.
    EXPECT_NE(dump.out.find("\"hp\": 0.1,"), std::string::npos) << "shortest form of the float";

    // What the dump printed packs again to the same bundle.
    fs::create_directories(_root / "again");
    // Turns each entry back into a source. The class is listed beside the record, so it goes back
    // in as "$class", and the "@" is cut off because the packer adds it again. The record keeps
    // its printed id and strid, which the packer accepts only because they match the file name.
    for (const json& entry : entries) {
        json source = entry["record"];
        source["$class"] = entry["class"];
        WriteFile(_root / "again" / (entry["strid"].get<std::string>().substr(1) + ".conf.js"),
                  source.dump());
    }
    ASSERT_EQ(Tool({"pack", (_root / "again").string(), (_root / "again.bundle").string()}).status,
              0);
    // Comparing whole bundles also covers fields that are not looked at one by one above, such as
    // the -0.0 and "-inf" sectors.
    EXPECT_EQ(ReadFile(_root / "again.bundle"), ReadFile(Out()));
}

TEST_F(BundleTool, Lz4ModesChooseTheEntryFormat) {
    // A record this small gains nothing from compression, while the 200 equal names of the other
    // one shrink well. That difference is what the automatic mode has to notice.
    Source("small", R"({"$class": "ConfControlType", "type": 1})");
    Source(
        "long", R"({"$class": "ConfOpponents", "nicknames": [)" + [] {
            std::string names;
            for (int i = 0; i < 200; ++i) {
                // The comma goes before every name but the first, since JSON allows none at the
                // start or end of an array.
                names += std::string(i ? "," : "") + "\"Racer\"";
            }
            return names;
        }() + "]}");
    // The expected format numbers: 1 for an LZ4 entry and 0 for a plain one. "long" sorts before
    // "small", so it is entry 0 in the dump.
    struct Row {
        const char* mode;
        int longFormat, smallFormat;
    };
    // In "auto" the packer compresses only when that makes the record smaller, hence 1 for the
    // long record and 0 for the small one. The other two modes ignore the size.
    for (const Row& row : {Row{"auto", 1, 0}, Row{"always", 1, 1}, Row{"never", 0, 0}}) {
        ASSERT_EQ(Tool({"pack", Src().string(), Out().string(), "--lz4", row.mode}).status, 0);
        const ToolRun dump = Tool({"dump", Out().string()});
        ASSERT_EQ(dump.status, 0) << dump.err;
        const json entries = json::parse(dump.out);
        EXPECT_EQ(entries[0]["format"], row.longFormat) << row.mode;
        EXPECT_EQ(entries[1]["format"], row.smallFormat) << row.mode;
        // The names must come back complete whichever format was used.
        EXPECT_EQ(entries[0]["record"]["nicknames"].size(), 200u);
    }
    // A wrong command line ends with status 2, while faulty sources end with 1, so a calling
    // script can tell them apart.
    EXPECT_EQ(Tool({"pack", Src().string(), Out().string(), "--lz4", "sometimes"}).status, 2);
}

// A faulty source stops the pack with a text that names the file and the field.
TEST_F(BundleTool, FaultySourcesNameTheFileAndTheField) {
    struct Row {
        const char* source;
        const char* expected; // part of the error text after "bad.conf.js: "
    };
    // Expected texts may be only the start of the message, as they are searched for and not
    // compared whole. Nested fields are named by their path: the second item with a bad title
    // gives "items[1].title". Range rows go just past a limit, such as 2147483648 for a signed
    // integer whose maximum is 2147483647, or 1e39 for a float that ends near 3.4e38.
    const Row rows[] = {
        {R"({"type": 1})", "$class: missing"},
        {R"({"$class": "ConfRocket"})", "$class: unknown class \"ConfRocket\""},
        {R"({"$class": "ConfVec3", "x": 1})", "$class: ConfVec3 cannot be stored on its own"},
        {R"({"$class": "ConfControlType", "kind": 1})", "kind: no such field"},
        {R"({"$class": "ConfControlType", "type": "1"})", "type: expected an integer"},
        {R"({"$class": "ConfControlType", "type": 1.5})", "type: expected an integer"},
        {R"({"$class": "ConfControlType", "type": -1})", "type: -1 is out of range 0..4294967295"},
        {R"({"$class": "ConfLootSpawn", "amount": 2147483648})",
         "amount: 2147483648 is out of range"},
        {R"({"$class": "ConfHealth", "hp": 1e39})", "hp: 1e+39 is out of range of a 32-bit float"},
        {R"({"$class": "ConfHealth", "needShow": 1})", "needShow: expected true or false"},
        {R"({"$class": "ConfUnit", "health": {"hpx": 1}})", "health.hpx: no such field"},
        {R"({"$class": "ConfUnit", "health": {"$class": "ConfVec3"}})",
         "health.$class: expected \"ConfHealth\""},
        {R"({"$class": "ConfUnit", "sectors": [0.5, "far"]})", "sectors[1]: expected a number"},
        {R"({"$class": "ConfUnit", "sectors": 0.5})", "sectors: expected an array"},
        {R"({"$class": "ConfNews", "items": [{}, {"title": 3}]})",
         "items[1].title: expected a string"},
        {R"({"$class": "ConfControlType", "strid": "@other"})", "strid: must be \"@bad\""},
        {R"({"$class": "ConfControlType", "id": 5})", "id: must be "},
        {R"({"$class": "ConfControlType", )", "not valid JSON"},
        {R"([1, 2])", "expected an object"},
    };
    for (const Row& row : rows) {
        // Each row overwrites the same file, so the folder holds exactly one source and the id the
        // packer expects is always that of "@bad".
        Source("bad", row.source);
        const ToolRun run = Tool({"pack", Src().string(), Out().string()});
        EXPECT_EQ(run.status, 1) << row.source;
        EXPECT_NE(run.err.find(std::string("bad.conf.js: ") + row.expected), std::string::npos)
            << row.source << "\n"
            << run.err;
        // No pack in this test succeeds, so a bundle found here could only come from a faulty
        // source.
        EXPECT_FALSE(fs::exists(Out())) << "no bundle from faulty sources";
    }
}

// Broken bundles: the text of the game's own failure on standard error, status 1, no output.
TEST_F(BundleTool, DumpOfABrokenBundleFailsWithTheGamesText) {
    using namespace bundletest;
    const std::uint32_t C = 94638783; // ConfControlType
    // Holds just an id and a string id. A complete record of this class has a third element, its
    // type, so reading this one runs out of data.
    const Bytes shortRecord = Cat({Arr(2), U(0), Str("@x")});
    struct Row {
        Bytes bundle;
        std::string text;
    };
    // Desc takes the format, id, string id hash, class, offset and size. After the first row, each
    // bundle has one descriptor with id 7, which the error text repeats. The sizes make the
    // difference: 0 is refused outright, the true size leads to a record with a field missing, and
    // 50 claims more bytes than the record has.
    const Row rows[] = {
        {Bundle(Arr(0), {}, 2), "Unknown format"},
        {Bundle(Cat({Arr(1), Desc(0, 7, 0, C, 0, 0)})), "0 size for 7"},
        {Bundle(Cat({Arr(1), Desc(0, 7, 0, C, 0, std::int32_t(shortRecord.size()))}), shortRecord),
         "Bad config read 7 DATA_MISSING"},
        {Bundle(Cat({Arr(1), Desc(0, 7, 0, C, 0, 50)}), shortRecord),
         "Bad config read 7 FAIL_READ"},
    };
    for (const Row& row : rows) {
        WriteFile(Out(), std::string(row.bundle.begin(), row.bundle.end()));
        const ToolRun run = Tool({"dump", Out().string()});
        EXPECT_EQ(run.status, 1) << row.text;
        // The whole error output is compared, newline included, so an extra line before or after
        // the game's text fails too.
        EXPECT_EQ(run.err, row.text + "\n");
        EXPECT_EQ(run.out, "");
    }
    const ToolRun missing = Tool({"dump", (_root / "none").string()});
    EXPECT_EQ(missing.status, 1);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(missing.err.rfind("Header read error: ", 0), 0u);
}

// A bundle as another producer may write it: wider integer and string encodings, doubles, a
// seven-element descriptor, a record with a field appended by a newer schema, a high-compression
// LZ4 block and a file reference beside the bundle.
TEST_F(BundleTool, DumpReadsBundlesOfAnotherProducer) {
    using namespace bundletest;
    // Writes the marker 0xCB and then the double's eight bytes, highest first. Shifting the copied
    // bits gives that order on a machine of either byte order.
    const auto dbl = [](double v) {
        std::uint64_t u = 0;
        std::memcpy(&u, &v, 8);
        Bytes out{0xCB};
        for (int i = 7; i >= 0; --i) {
            out.push_back(std::uint8_t(u >> (8 * i)));
        }
        return out;
    };
    // Writes a string with a two-byte length, high byte first, even where a shorter form would do.
    // "@unit" has 5 characters and becomes DA 00 05 and the text, 8 bytes in all. The text must
    // stay under 65536 bytes to fit the length.
    const auto raw16 = [](const std::string& t) {
        Bytes out(3 + t.size());
        out[0] = 0xDA;
        out[1] = std::uint8_t(t.size() >> 8);
        out[2] = std::uint8_t(t.size());
        std::copy(t.begin(), t.end(), out.begin() + 3);
        return out;
    };
    const std::uint32_t UNIT = 110081757, CONTROL = 94638783, REWARDS = 161331738;
    // ConfUnit [id, strid, [health...], sectors] with a trailing field of a newer schema.
    const Bytes unit = Cat({Arr(5),
                            {0xCD, 0x01, 0x00},
                            raw16("@unit"),
                            Cat({Arr(7),
                                 U(0),
                                 Str(""),
                                 dbl(120.5),
                                 {0xCA, 0x3F, 0x00, 0x00, 0x00},
                                 raw16("UI/Bar"),
                                 {0xC3},
                                 U(2)}),
                            Cat({{0xDC, 0x00, 0x02}, U(1), dbl(0.25)}),
                            Str("newer")});
    // The first item carries a list with a negative number, and the second an empty list and its
    // value as the double 250.0, which the dump has to show as 250.
    const Bytes rewards = Cat({Arr(3), U(0), Str("@daily_rewards"), Arr(2),
                               Cat({Arr(4), U(0), Str(""), Arr(1), I(-1), U(100)}),
                               Cat({Arr(4), U(0), Str(""), Arr(0), dbl(250.0)})});
    // An LZ4 entry starts with four bytes for the uncompressed size, so compression writes from
    // the fifth byte on. LZ4_compressBound gives the worst case, which leaves enough room even for
    // data that does not shrink.
    Bytes hc(4 + std::size_t(LZ4_compressBound(int(rewards.size()))));
    const int hcSize = LZ4_compress_HC(reinterpret_cast<const char*>(rewards.data()),
                                       reinterpret_cast<char*>(hc.data() + 4), int(rewards.size()),
                                       int(hc.size() - 4), LZ4HC_CLEVEL_MAX);
    // Cuts off the unused part of the worst-case buffer. The entry's size in the header is taken
    // from hc.size() below, so this has to come first.
    hc.resize(4 + std::size_t(hcSize));
    // The uncompressed size, low byte first, goes into the four bytes left free in front of the
    // block.
    const Bytes prefix = Le32(std::uint32_t(rewards.size()));
    std::copy(prefix.begin(), prefix.end(), hc.begin());
    // This entry's data in the bundle is the path and not the record. It is relative to the
    // bundle's folder, so the record file has to lie under _root, next to "foreign".
    const std::string path = "records/control.bin";
    fs::create_directories(_root / "records");
    const Bytes control = Cat({Arr(3), U(0), Str("@control_type"), I(2)});
    WriteFile(_root / path, std::string(control.begin(), control.end()));

    const std::uint32_t unitId = game::Configs::ID("@unit");
    // Offsets count from the start of the data, which is unit, hc and path in that order: 0, then
    // unit.size(), then the sum of both sizes. Reordering the Cat below without changing these
    // would point entries at the wrong bytes. The first descriptor is put together by hand because
    // it needs the extra seventh element.
    const Bytes header = Cat({Arr(3),
                              Cat({Arr(7), U(0), U(unitId), U(game::Configs::StrIdHash("@unit")),
                                   U(UNIT), U(0), I(std::int32_t(unit.size())), Str("extra")}),
                              Desc(1, 9, game::Configs::StrIdHash("@daily_rewards"), REWARDS,
                                   std::uint32_t(unit.size()), std::int32_t(hc.size())),
                              Desc(2, 11, 0, CONTROL, std::uint32_t(unit.size() + hc.size()),
                                   std::int32_t(path.size()))});
    const Bytes bundle = Bundle(header, Cat({unit, hc, Bytes(path.begin(), path.end())}));
    WriteFile(_root / "foreign", std::string(bundle.begin(), bundle.end()));

    const ToolRun dump = Tool({"dump", (_root / "foreign").string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const json entries = json::parse(dump.out);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["id"], unitId);
    EXPECT_EQ(entries[0]["record"]["id"], unitId); // the entry's id, not the 256 stored
    EXPECT_EQ(entries[0]["record"]["strid"], "@unit");
    EXPECT_EQ(entries[0]["record"]["health"]["hp"], 120.5);
    EXPECT_EQ(entries[0]["record"]["health"]["regeneration"], 0.5);
    EXPECT_EQ(entries[0]["record"]["health"]["needShow"], true);
    // The first sector was stored as an integer and the second as a double; both are valid in a
    // list of floats.
    EXPECT_EQ(entries[0]["record"]["sectors"], json::parse("[1, 0.25]"));
    EXPECT_EQ(entries[1]["format"], 1);
    EXPECT_EQ(entries[1]["record"]["items"][0]["items"], json::parse("[-1]"));
    EXPECT_EQ(entries[1]["record"]["items"][1]["value"], 250);
    EXPECT_EQ(entries[2]["format"], 2);
    // The descriptor gave 0 for the string id hash, so the name can only come from the record in
    // the referenced file.
    EXPECT_EQ(entries[2]["strid"], "@control_type");
    EXPECT_EQ(entries[2]["record"]["type"], 2);
}

TEST_F(BundleTool, IdPrintsBothHashesOfAStringId) {
    const ToolRun run = Tool({"id", "@daily_rewards"});
    EXPECT_EQ(run.status, 0);
    // Fixed numbers, because the other tests work out ids with the same functions they check. A
    // change to either hash would pass there and fail here.
    EXPECT_EQ(run.out, "id: 29451202\ncrc32: 2847213431\n");
    // With the "@" this makes 250 characters, which is over the allowed length for a string id.
    EXPECT_EQ(Tool({"id", "@" + std::string(249, 'x')}).status, 1);
    EXPECT_EQ(Tool({"frobnicate"}).status, 2);
}
