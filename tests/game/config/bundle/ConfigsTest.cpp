/*
 * Checks how Configs loads a bundle of records, turns entries into typed records on lookup, and
 * caches or drops them; the buffer ring of game::TempBuffer is covered too. Broken input is put
 * together element by element, while intact bundles go through Fixture, which encodes real records
 * with BundleBuilder. Load indexes descriptors and leaves the records unread until a lookup, so
 * load tests can do without data behind the header, and resolve tests expect their failure after a
 * successful Load. Failures surface as ConfigsError texts in strict mode, the default, and as
 * return values, null records and log lines once strict_loading_verification is off. The log
 * listener and the TempBuffer ring are static and shared between tests.
 */
#include "game/config/bundle/Configs.h"
#include "game/config/bundle/TempBuffer.h"
#include "game/config/records/ConfControlType.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/config/records/ConfHealth.h"
#include "game/config/records/ConfUnit.h"
#include "game/config/records/ConfVec3.h"
#include "game/util/Log.h"

#include "tests/game/config/bundle/BundleBytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace bundletest;
using game::ConfEntry;
using game::Configs;
using game::ConfigsError;

namespace {

// A descriptor names its record type by such a number. AddAndReplaceReportClashes checks that this
// one leads to ConfControlType; if the number of a type changed, the hand-made bundles below would
// stop resolving.
constexpr std::uint32_t CONTROL_TYPE_CLASS = 94638783;
constexpr std::uint32_t DAILY_REWARDS_CLASS = 161331738;
// Stands for a known type that is not a ConfBase, which is what the "Bad config cast" row needs.
constexpr std::uint32_t VEC3_CLASS = 171493995;

// A ConfControlType record [id, strid, type].
Bytes ControlType(std::uint32_t type, const std::string& strid = "@control_type") {
    // The id is written as 0 because the entry's id replaces it when the record is read.
    return Cat({Arr(3), U(0), Str(strid), U(type)});
}

// The text of the error that loading bytes raises in strict mode; "" marks "no error" as
// "<loaded>" so that an empty error text stays distinguishable.
std::string LoadError(const Bytes& bytes) {
    // A fresh Configs for each call keeps strict mode at its default and prevents clashes with the
    // ids of an earlier row.
    Configs configs;
    try {
        configs.Load(Stream(bytes));
        return "<loaded>";
    } catch (const ConfigsError& e) {
        return e.what();
    }
}

// The text of the error that resolving the first entry raises in strict mode.
std::string ResolveError(const Bytes& bytes) {
    Configs configs;
    // Loading stays outside the try, so a bundle that already fails to load breaks the test
    // instead of passing for a resolve error.
    configs.Load(Stream(bytes));
    try {
        configs.At(0);
        return "<resolved>";
    } catch (const ConfigsError& e) {
        return e.what();
    }
}

// A stream that counts reads, to tell whether a lookup went to the bundle.
class CountingStream final : public game::ByteStream {
public:
    // The counter belongs to the caller and must outlive the stream. It sits outside because Load
    // takes the stream over as a unique_ptr, after which the test has no way to ask the stream
    // itself.
    CountingStream(Bytes bytes, int& reads) : _inner(std::move(bytes)), _reads(reads) {}
    std::size_t Read(std::uint8_t* dst, std::size_t count) override {
        // Counted before reading, so a read that returns nothing shows up as well. Moving the
        // position does not count.
        ++_reads;
        return _inner.Read(dst, count);
    }
    std::uint64_t Position() const override { return _inner.Position(); }
    void SetPosition(std::uint64_t position) override { _inner.SetPosition(position); }
    std::uint64_t Length() const override { return _inner.Length(); }

private:
    game::BufferStream _inner;
    int& _reads;
};

// Collects the log's info and error lines while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        // The lambda captures this, so the object has to stay where it was built; a copy would not
        // receive lines. Captures must not overlap either, since the destructor clears the
        // listener instead of restoring an earlier one.
        game::Log::SetListener(
            [this](game::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    // Without this the log would go on calling a lambda whose object is gone.
    ~LogCapture() { game::Log::SetListener(nullptr); }
};

// A bundle of the given records through the producer, all FMT_BIN unless told otherwise.
struct Fixture {
    game::BundleBuilder builder;
    void Add(game::ConfBase& record, const std::string& strid,
             game::ConfFormat format = game::ConfFormat::FMT_BIN) {
        // Has to come before EncodeRecord, so that the strid inside the record agrees with the one
        // its entry is filed under. It changes the caller's record: adding one record under two
        // names leaves it with the second.
        record.strid = strid;
        // The entry id is derived from the strid, so a test can look up by either. The class id is
        // asked of the object itself, because the parameter type is just ConfBase.
        builder.AddRecord(Configs::ID(strid), strid, record.recordType().classId,
                          game::BundleBuilder::EncodeRecord(record), format);
    }
    Bytes Build() const { return builder.Build(); }
};

// Values run from 100 to 700, and the seventh day alone has inner items, so comparisons cover both
// empty and filled inner lists.
game::ConfDailyRewards SevenDays() {
    game::ConfDailyRewards rewards;
    for (int day = 0; day < 7; ++day) {
        game::ConfDailyRewardItem item;
        item.value = float(100 * (day + 1));
        if (day == 6) {
            item.items = {3, 4};
        }
        rewards.items.push_back(item);
    }
    return rewards;
}

} // namespace

// Every way a header can be broken, with the exact text it fails with.
TEST(ConfigsLoad, BrokenHeadersFailWithTheirTexts) {
    const std::uint32_t C = CONTROL_TYPE_CLASS;
    struct Row {
        const char* what;
        Bytes bytes;
        std::string text;
    };
    // A descriptor holds format, id, strid number, class id, offset and size, in that order. The
    // "missing" rows cut it off one element later each time, and the error names the first element
    // that cannot be read. In "Duplicate id: 7(12) 1" the 7 is the id, 12 the strid number and 1
    // the result of Add: 1 for a repeated id, 2 for a repeated strid. A duplicate must be reported
    // ahead of a broken descriptor that follows it.
    const Row rows[] = {
        {"format byte not 1", Bundle(Arr(0), {}, 2), "Unknown format"},
        {"header is no array", Bundle(U(5)), ""},
        {"header missing", Bundle({}), ""},
        {"descriptor is no array", Bundle(Cat({Arr(1), U(5)})), "bad array"},
        {"descriptors run out", Bundle(Cat({Arr(2), Desc(0, 7, 0, C, 0, 5)})), "bad array"},
        {"format is text", Bundle(Cat({Arr(1), Arr(6), Str("x"), U(7), U(0), U(C), U(0), I(5)})),
         "bad format"},
        {"format malformed", Bundle(Cat({Arr(1), Arr(6), {0xC1}, U(7), U(0), U(C), U(0), I(5)})),
         "bad format"},
        {"format 4", Bundle(Cat({Arr(1), Desc(4, 7, 0, C, 0, 5)})), "Unknown format: 4"},
        {"id missing", Bundle(Cat({Arr(1), Arr(1), U(0)})), "bad id"},
        {"id 0", Bundle(Cat({Arr(1), Desc(0, 0, 0, C, 0, 5)})), "0 id"},
        {"strid missing", Bundle(Cat({Arr(1), Arr(2), U(0), U(7)})), "bad strid"},
        {"classid missing", Bundle(Cat({Arr(1), Arr(3), U(0), U(7), U(0)})), "bad classid"},
        {"offset missing", Bundle(Cat({Arr(1), Arr(4), U(0), U(7), U(0), U(C)})), "bad offset"},
        {"size missing", Bundle(Cat({Arr(1), Arr(5), U(0), U(7), U(0), U(C), U(0)})), "bad size"},
        {"size is text", Bundle(Cat({Arr(1), Arr(6), U(0), U(7), U(0), U(C), U(0), Str("5")})),
         "bad size"},
        {"size 0", Bundle(Cat({Arr(1), Desc(0, 7, 0, C, 0, 0)})), "0 size for 7"},
        {"same id twice", Bundle(Cat({Arr(2), Desc(0, 7, 11, C, 0, 5), Desc(0, 7, 12, C, 0, 5)})),
         "Duplicate id: 7(12) 1"},
        {"same strid twice",
         Bundle(Cat({Arr(2), Desc(0, 7, 99, C, 0, 5), Desc(0, 8, 99, C, 0, 5)})),
         "Duplicate id: 8(99) 2"},
        {"same id twice, then a broken descriptor",
         Bundle(Cat({Arr(3), Desc(0, 7, 11, C, 0, 5), Desc(0, 7, 12, C, 0, 5), Arr(6), Str("x"),
                     U(9), U(0), U(C), U(0), I(5)})),
         "Duplicate id: 7(12) 1"},
        {"same id twice, the second in the reader's shape",
         Bundle(Cat(
             {Arr(2), Desc(0, 7, 11, C, 0, 5), Arr(7), U(0), U(7), U(12), U(C), U(0), I(5), U(1)})),
         "Duplicate id: 7(12) 1"},
        {"extra element malformed",
         Bundle(Cat({Arr(1), Arr(7), U(0), U(7), U(0), U(C), U(0), I(5), {0xC1}})), ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(LoadError(row.bytes), row.text) << row.what;
    }
    // Three bytes end inside the 9-byte preamble. rfind with position 0 is a starts-with check, so
    // the rest of the text is left open.
    EXPECT_EQ(LoadError(Bytes{1, 0, 0}).rfind("Header read error: ", 0), 0u);
}

// Descriptors are indexed a little after they are read: a duplicate far into a long header
// still fails before the descriptor after it, and leaves exactly the entries before it.
TEST(ConfigsLoad, LongHeaderFailsAtItsFirstDuplicateAndKeepsTheEntriesBefore) {
    // The array claims 60 descriptors but 42 follow. The duplicate in the 41st has to stop the
    // load before the 0 size of the 42nd or the shortage after it is noticed.
    Bytes header = Arr(60);
    for (std::uint32_t i = 1; i <= 40; ++i) {
        header = Cat({header, Desc(0, i, 1000 + i, CONTROL_TYPE_CLASS, 0, 5)});
    }
    header = Cat({header, Desc(0, 3, 2000, CONTROL_TYPE_CLASS, 0, 5)});  // the id of the third
    header = Cat({header, Desc(0, 99, 3000, CONTROL_TYPE_CLASS, 0, 0)}); // 0 size: fails next
    Configs configs;
    // Load then returns false instead of throwing, and the entries added so far can be counted.
    configs.strict_loading_verification = false;
    LogCapture log;
    EXPECT_FALSE(configs.Load(Stream(Bundle(header))));
    EXPECT_EQ(configs.Count(), 40);
    EXPECT_TRUE(configs.EntryExists(40));
    EXPECT_FALSE(configs.EntryExists(99));
    ASSERT_FALSE(log.lines.empty());
    // The last line has to name the duplicate; "0 size for 99" here would mean that the later
    // descriptor was judged first.
    EXPECT_NE(log.lines.back().find("Duplicate id: 3(2000) 1"), std::string::npos);
}

// A failure does not undo what was added: formats 0 and 1 leave one bin and one lz4 entry before
// format 9 stops the load.
TEST(ConfigsLoad, LogsTheHeaderAndKeepsWhatWasAddedBeforeAFailure) {
    LogCapture log;
    std::vector<std::string>& lines = log.lines;
    const Bytes header =
        Cat({Arr(3), Desc(0, 7, 0, CONTROL_TYPE_CLASS, 0, 5),
             Desc(1, 8, 0, CONTROL_TYPE_CLASS, 0, 5), Desc(9, 9, 0, CONTROL_TYPE_CLASS, 0, 5)});
    Configs configs;
    configs.strict_loading_verification = false;
    // The last two arguments are the format byte and the version, and both come back in the first
    // log line.
    EXPECT_FALSE(configs.Load(Stream(Bundle(header, {}, 1, 42))));

    EXPECT_EQ(configs.Count(), 2);
    EXPECT_EQ(configs.stats_bin, 1);
    EXPECT_EQ(configs.stats_lz4, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Configs format: 1, version: 42, header size:" +
                            std::to_string(header.size()) + "\n"),
              std::string::npos);
    // The newline in the searched text pins the end of the number, so a count of 30 would not
    // match.
    EXPECT_NE(lines[1].find("Loading configs: 3\n"), std::string::npos);
    EXPECT_NE(lines[2].find("Unknown format: 9\n"), std::string::npos); // logged, not raised

    // A bundle of another format is refused only after its preamble was logged.
    lines.clear();
    // Strict mode is on in this new Configs, so the same kind of failure is raised. Bundle fills
    // in version 7 when none is given, and the header size is 1 because an empty array takes one
    // byte.
    EXPECT_THROW(Configs().Load(Stream(Bundle(Arr(0), {}, 2))), ConfigsError);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Configs format: 2, version: 7, header size:1\n"), std::string::npos);
}

TEST(ConfigsLoad, AcceptsWhatTheFormatAllows) {
    const std::uint32_t C = CONTROL_TYPE_CLASS;
    Configs configs;
    // Seven elements (the seventh skipped), two entries without strid, the reference formats.
    const Bytes header =
        Cat({Arr(4), Arr(7), U(0), U(7), U(0), U(C), U(0), I(5), Cat({Arr(1), Str("later")}),
             Desc(0, 8, 0, C, 0, 5), Desc(2, 9, 0, C, 0, 5), Desc(3, 10, 0, C, 0, 5)});
    LogCapture log;
    std::vector<std::string>& lines = log.lines;
    // All four descriptors carry strid number 0, which counts as having none; two equal numbers
    // other than 0 would clash.
    EXPECT_TRUE(configs.Load(Stream(Bundle(header))));
    ASSERT_EQ(configs.Count(), 4);
    // Offsets count from the end of the header, so offset 0 lies after the 9 preamble bytes plus
    // the header, and stream_pos is already the absolute position.
    EXPECT_EQ(configs.Item(0).stream_pos, std::int64_t(9 + header.size()));
    EXPECT_EQ(configs.Item(0).stream_size, 5);
    // Reference formats are counted with the plain ones: 0, 0 and 2 as bin, 3 as lz4.
    EXPECT_EQ(configs.stats_lz4, 1);
    EXPECT_EQ(configs.stats_bin, 3);
    // No data follows this header although the descriptors claim 5 bytes each, so loading must not
    // touch the records.
    EXPECT_EQ(configs.Resolved(), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Loading configs done\n"), std::string::npos);
}

TEST(ConfigsLoad, AnEmptyBundleHasNoRecords) {
    Configs configs;
    EXPECT_TRUE(configs.Load(Stream(Bundle(Arr(0)))));
    EXPECT_EQ(configs.Count(), 0);
    // A try with FAIL instead of EXPECT_THROW, because the text matters too: it repeats the key
    // the caller gave, here the strid.
    try {
        configs.Get<game::ConfDailyRewards>("@daily_rewards");
        FAIL() << "no error";
    } catch (const ConfigsError& e) {
        EXPECT_STREQ(e.what(), "Invalid config: @daily_rewards");
    }
    try {
        // The cast picks the lookup by id, and the error then shows the number.
        configs.Get<game::ConfDailyRewards>(std::uint32_t(12345));
        FAIL() << "no error";
    } catch (const ConfigsError& e) {
        EXPECT_STREQ(e.what(), "Invalid config: 12345");
    }
    // ID would simply compute a number for this name; ValidID also demands that an entry with it
    // exists.
    EXPECT_THROW(configs.ValidID("@opponents"), ConfigsError);
}

// Entries whose bytes cannot become a record, with the text they fail with.
TEST(ConfigsResolve, BrokenEntriesFailWithTheirTexts) {
    const std::uint32_t C = CONTROL_TYPE_CLASS;
    const Bytes good = ControlType(1);
    // Builds a bundle with a single entry of id 7, the 7 seen in the expected texts.
    const auto one = [](std::uint32_t format, std::uint32_t classId, std::uint32_t offset,
                        std::int32_t size, const Bytes& data) {
        return Bundle(Cat({Arr(1), Desc(format, 7, 0, classId, offset, size)}), data);
    };
    const Bytes block = game::BundleBuilder::CompressLz4(good);
    Bytes corrupt = block;
    // Bytes 0 to 3 are the size prefix and byte 4 is the LZ4 token. The 17-byte record has no
    // repeats, so it is stored as one literal run whose length is 15 from the token plus byte 5,
    // normally 2. With 0x40 the run claims 15 + 64 = 79 bytes where 17 follow.
    corrupt[5] = 0x40; // the literal run now claims far more bytes than follow
    const std::int32_t n = std::int32_t(good.size());
    struct Row {
        const char* what;
        Bytes bytes;
        std::string text;
    };
    // The last word is the read error. The first three rows get as far as decoding the record and
    // end with different codes; entries whose bytes cannot be fetched or unpacked end with
    // FAIL_READ. "size past the end" asks for 18 bytes of 17, and a 3-byte lz4 entry cannot even
    // hold its 4-byte prefix. The Vec3 row decodes, but its result is no ConfBase and fails at the
    // cast.
    const Row rows[] = {
        {"too few fields", one(0, C, 0, 4, Cat({Arr(2), U(0), Str("@")})),
         "Bad config read 7 DATA_MISSING"},
        {"field of another type", one(0, C, 0, 6, Cat({Arr(3), U(0), Str("@"), Str("x")})),
         "Bad config read 7 TYPE_DONT_MATCH"},
        {"malformed byte", one(0, C, 0, 4, Bytes{0x93, 0x00, 0xC1, 0x00}),
         "Bad config read 7 GENERIC"},
        {"offset past the end", one(0, C, 100, n, good), "Bad config read 7 FAIL_READ"},
        {"size past the end", one(0, C, 0, n + 1, good), "Bad config read 7 FAIL_READ"},
        {"negative size", one(0, C, 0, -1, good), "Bad config read 7 FAIL_READ"},
        {"lz4 shorter than its prefix", one(1, C, 0, 3, block), "Bad config read 7 FAIL_READ"},
        {"lz4 block corrupt", one(1, C, 0, std::int32_t(corrupt.size()), corrupt),
         "Bad config read 7 FAIL_READ"},
        {"lz4 reference", one(3, C, 0, n, good), "Bad config read 7 FAIL_READ"},
        {"file reference without folder", one(2, C, 0, 4, Str("a.b")),
         "Bad config read 7 FAIL_READ"},
        {"unknown class", one(0, 12345, 0, n, good), ""},
        {"not a ConfBase", one(0, VEC3_CLASS, 0, 4, Cat({Arr(3), U(1), U(2), U(3)})),
         "Bad config cast 7"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ResolveError(row.bytes), row.text) << row.what;
    }
}

TEST(ConfigsResolve, WithoutStrictModeABrokenRecordIsOnlyMissing) {
    Configs configs;
    configs.strict_loading_verification = false;
    ASSERT_TRUE(configs.Load(Stream(Bundle(Cat({Arr(1), Desc(0, 7, 0, CONTROL_TYPE_CLASS, 0, 3)}),
                                           Cat({Arr(2), U(0), Str("")})))));
    // The record has two of the three fields. Without strict mode Get returns null just as Find
    // does, so callers have to check, and the failed entry does not count as resolved.
    EXPECT_EQ(configs.Find<game::ConfControlType>(std::uint32_t(7)), nullptr);
    EXPECT_EQ(configs.Get<game::ConfControlType>(std::uint32_t(7)), nullptr);
    EXPECT_EQ(configs.Resolved(), 0);
}

TEST(ConfigsResolve, BothFormatsGiveTheSameRecordAndTheEntryIdWins) {
    game::ConfDailyRewards rewards = SevenDays();
    rewards.id = 999; // replaced by the entry's id when read
    Fixture fixture;
    fixture.Add(rewards, "@daily_rewards", game::ConfFormat::FMT_BIN);
    fixture.Add(rewards, "@daily_rewards_lz4", game::ConfFormat::FMT_LZ4);
    Configs configs;
    ASSERT_TRUE(configs.Load(Stream(fixture.Build())));

    auto bin = configs.Get<game::ConfDailyRewards>("@daily_rewards");
    auto lz4 = configs.Get<game::ConfDailyRewards>("@daily_rewards_lz4");
    EXPECT_EQ(bin->id, Configs::ID("@daily_rewards"));
    EXPECT_EQ(lz4->id, Configs::ID("@daily_rewards_lz4"));
    ASSERT_EQ(bin->items.size(), 7u);
    // Only the items are compared, since the two records differ in id and strid.
    EXPECT_EQ(bin->items, lz4->items);
    EXPECT_EQ(bin->items[6].items, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(configs.Item(1).format, std::uint32_t(game::ConfFormat::FMT_LZ4));
    EXPECT_EQ(configs.Resolved(), 2);
}

// The container reads records of the writer's shape quickly and any other shape in full; both
// give the same record, also from LZ4 entries and with a text to repair.
TEST(ConfigsResolve, EveryShapeOfARecordReadsAlike) {
    game::ConfUnit unit;
    unit.health.hp = 0.5f;
    unit.health.healthBarPath = "Bars/Enemy";
    unit.health.needShow = true;
    // These values are exact in a float, so the Double, fixnum and Float spellings below can be
    // compared for equality without a tolerance.
    unit.sectors = {0.25f, 2.0f, 7.5f};
    Fixture fixture;
    fixture.Add(unit, "@unit");
    fixture.Add(unit, "@unit_lz4", game::ConfFormat::FMT_LZ4);
    // The same unit with its sectors as a Double, a fixnum and a Float, and one field more
    // than the type has, which the full reader passes over.
    const Bytes health = game::BundleBuilder::EncodeRecord(unit.health);
    // The first byte group is 0.25 as a Double and the last is 7.5 as a Float. The array of 5
    // holds id, strid, health, sectors and the extra text.
    const Bytes other = Cat({Arr(5),
                             U(0),
                             Str("@unit_other"),
                             health,
                             Arr(3),
                             {0xCB, 0x3F, 0xD0, 0, 0, 0, 0, 0, 0},
                             U(2),
                             {0xCA, 0x40, 0xF0, 0x00, 0x00},
                             Str("newer field")});
    const std::uint32_t classId = game::ConfUnit::StaticType().classId;
    // Added through the builder directly, because Fixture::Add would encode the record in the
    // writer's own shape.
    fixture.builder.AddRecord(Configs::ID("@unit_other"), "@unit_other", classId, other,
                              game::ConfFormat::FMT_BIN);
    fixture.builder.AddRecord(Configs::ID("@unit_other_lz4"), "@unit_other_lz4", classId, other,
                              game::ConfFormat::FMT_LZ4);
    game::ConfUnit repaired = unit;
    // 0xC3 opens a two-byte UTF-8 sequence that the end of the text cuts short, so reading puts
    // U+FFFD in its place.
    repaired.health.healthBarPath = "Bars/\xC3";
    fixture.Add(repaired, "@unit_repaired");
    Configs configs;
    ASSERT_TRUE(configs.Load(Stream(fixture.Build())));

    for (const char* strid : {"@unit", "@unit_lz4", "@unit_other", "@unit_other_lz4"}) {
        SCOPED_TRACE(strid);
        auto read = configs.Get<game::ConfUnit>(strid);
        EXPECT_EQ(read->id, Configs::ID(strid));
        EXPECT_EQ(read->health, unit.health);
        EXPECT_EQ(read->sectors, unit.sectors);
    }
    auto read = configs.Get<game::ConfUnit>("@unit_repaired");
    EXPECT_EQ(read->health.healthBarPath, "Bars/\xEF\xBF\xBD"); // U+FFFD
    // The repaired text grows from 6 bytes to 8. The sectors behind it come out right only if the
    // reader moves on by the stored length, not by the repaired one.
    EXPECT_EQ(read->sectors, unit.sectors);
}

// The size prefix of an LZ4 entry is a hint: too small still decodes all, absurd allocates only
// what the block can really produce.
TEST(ConfigsResolve, Lz4SizePrefixNeverDrivesTheDecoding) {
    game::ConfDailyRewards rewards = SevenDays();
    rewards.strid = "@daily_rewards";
    const Bytes record = game::BundleBuilder::EncodeRecord(rewards);
    const Bytes block = game::BundleBuilder::CompressLz4(record);
    // Covers a prefix of nothing, one of half the true size, and one of almost 4 GiB.
    for (std::uint32_t prefix : {std::uint32_t(0), std::uint32_t(record.size() / 2), 0xFFFFFFFFu}) {
        // Swaps the 4 prefix bytes and keeps the compressed block behind them unchanged.
        Bytes entry = Cat({Le32(prefix), Bytes(block.begin() + 4, block.end())});
        Configs configs;
        ASSERT_TRUE(configs.Load(Stream(
            Bundle(Cat({Arr(1), Desc(1, 7, 0, DAILY_REWARDS_CLASS, 0, std::int32_t(entry.size()))}),
                   entry))));
        auto read = configs.Get<game::ConfDailyRewards>(std::uint32_t(7));
        EXPECT_EQ(read->items, rewards.items) << "prefix " << prefix;
        // The limit is 1 MiB, far above what this small record needs and far below the largest
        // prefix. The figure is static, so it is not tied to this Configs.
        EXPECT_LT(game::TempBuffer::stats_max_buf(), std::size_t(1) << 20) << "prefix " << prefix;
        EXPECT_LT(configs.InflateBufferSize(), std::size_t(1) << 20) << "prefix " << prefix;
    }
}

TEST(ConfigsResolve, DeepNestingIsRefusedNotRecursed) {
    // A control type with a fourth element nested 100 000 arrays deep.
    Bytes deep = Cat({Arr(4), U(0), Str("@"), U(1)});
    // 0x91 is an array of one element, so each of these bytes opens one more level and the 0x00
    // added next is the innermost value. The record is 5 + 100000 + 1 = 100006 bytes long and well
    // formed; its depth is the one thing to object to.
    deep.insert(deep.end(), 100000, 0x91);
    deep.push_back(0x00);
    Configs configs;
    // A refusal then comes back as null instead of an exception, which the check at the end
    // accepts.
    configs.strict_loading_verification = false;
    ASSERT_TRUE(configs.Load(Stream(Bundle(
        Cat({Arr(1), Desc(0, 7, 0, CONTROL_TYPE_CLASS, 0, std::int32_t(deep.size()))}), deep))));
    auto record = configs.Find<game::ConfControlType>(std::uint32_t(7));
    // Skipping the trailing element may succeed or be refused; it must not exhaust the stack.
    if (record) {
        EXPECT_EQ(record->type, 1u);
    }
}

TEST(ConfigsResolve, FileReferencesStayInsideTheBundleFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folders.
    const fs::path root =
        fs::temp_directory_path() / ("configs_fileref_" + std::to_string(getpid()));
    // Leftovers of an aborted run would make create_symlink fail, because the link would already
    // exist.
    fs::remove_all(root);
    fs::create_directories(root / "bundle" / "records");
    const Bytes record = ControlType(2);
    const auto write = [&](const fs::path& file) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a lookup opens the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(record.data()), std::streamsize(record.size()));
    };
    write(root / "bundle" / "records" / "ct.bin");
    write(root / "outside.bin");
    // The link's own path lies inside the bundle folder and only its target lies outside, so
    // comparing path texts would not be enough to refuse it.
    fs::create_symlink(root / "outside.bin", root / "bundle" / "link.bin");

    const std::string paths[] = {"records/ct.bin", "records/../records/ct.bin",
                                 "../outside.bin", (root / "outside.bin").string(),
                                 "link.bin",       "records/none.bin"};
    // Matches paths by position. The second path uses ".." but ends inside the folder, so it is
    // readable; the last one stays inside but does not exist.
    const bool readable[] = {true, true, false, false, false, false};
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        // The data of a file reference is the bare path, with no length in front; the size in the
        // descriptor tells where it ends.
        const Bytes data(paths[i].begin(), paths[i].end());
        Configs configs;
        configs.strict_loading_verification = false;
        // The second argument of Load is the folder that references are looked up in. Without it
        // even a good path fails, as BrokenEntriesFailWithTheirTexts shows.
        ASSERT_TRUE(configs.Load(Stream(Bundle(Cat({Arr(1), Desc(2, 7, 0, CONTROL_TYPE_CLASS, 0,
                                                                 std::int32_t(data.size()))}),
                                               data)),
                                 root / "bundle"));
        auto read = configs.Find<game::ConfControlType>(std::uint32_t(7));
        EXPECT_EQ(read != nullptr, readable[i]) << paths[i];
        if (read) {
            EXPECT_EQ(read->type, 2u);
        }
    }
    fs::remove_all(root);
}

TEST(ConfigsLookup, TypesDecideWhatIsFound) {
    game::ConfDailyRewards rewards = SevenDays();
    game::ConfControlType control;
    control.type = 1;
    Fixture fixture;
    fixture.Add(rewards, "@daily_rewards");
    fixture.Add(control, "@control_type");
    Configs configs;
    ASSERT_TRUE(configs.Load(Stream(fixture.Build())));
    const std::uint32_t id = Configs::ID("@daily_rewards");

    // The entry exists but holds another type, which Find treats as not found and Get reports with
    // the same text as an unknown name.
    EXPECT_EQ(configs.Find<game::ConfUnit>("@daily_rewards"), nullptr);
    try {
        configs.Get<game::ConfUnit>("@daily_rewards");
        FAIL() << "no error";
    } catch (const ConfigsError& e) {
        EXPECT_STREQ(e.what(), "Invalid config: @daily_rewards");
    }
    EXPECT_NE(configs.Find<game::ConfBase>(id), nullptr);
    EXPECT_TRUE(configs.EntryExists(id));
    EXPECT_FALSE(configs.EntryExists(id + 1));
    // With true the type must match exactly, so ConfBase is refused for a ConfDailyRewards entry;
    // with false a base type is enough.
    EXPECT_TRUE(configs.EntryExists<game::ConfDailyRewards>(id, true));
    EXPECT_FALSE(configs.EntryExists<game::ConfBase>(id, true));
    EXPECT_TRUE(configs.EntryExists<game::ConfBase>(id, false));
    EXPECT_FALSE(configs.EntryExists<game::ConfUnit>(id, false));
    EXPECT_EQ(configs.TypeOf(id), &game::ConfDailyRewards::StaticType());
    EXPECT_EQ(configs.ValidID("@control_type"), Configs::ID("@control_type"));
    EXPECT_EQ(configs.StrID(id), "@daily_rewards");
    EXPECT_EQ(configs.Get<game::ConfControlType>("@control_type")->type, 1u);
    EXPECT_EQ(configs.GetList(), (std::vector<std::string>{"@daily_rewards", "@control_type"}));

    std::vector<std::string> seen;
    configs.Foreach<game::ConfBase>([&](game::ConfBase& r) { seen.push_back(r.strid); });
    EXPECT_EQ(seen, (std::vector<std::string>{"@daily_rewards", "@control_type"}));
    seen.clear();
    // A callback that returns false ends the walk after the current record, while one that returns
    // nothing sees them all.
    configs.Foreach<game::ConfBase>([&](game::ConfBase& r) {
        seen.push_back(r.strid);
        return false;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"@daily_rewards"}));
    seen.clear();
    configs.Foreach<game::ConfControlType>(
        [&](game::ConfControlType& r) { seen.push_back(r.strid); });
    EXPECT_EQ(seen, (std::vector<std::string>{"@control_type"}));
}

TEST(ConfigsLookup, RecordsAreCachedUntilReleased) {
    game::ConfDailyRewards rewards = SevenDays();
    Fixture fixture;
    fixture.Add(rewards, "@daily_rewards");
    int reads = 0;
    Configs configs;
    ASSERT_TRUE(configs.Load(std::make_unique<CountingStream>(fixture.Build(), reads)));

    auto first = configs.Get<game::ConfDailyRewards>("@daily_rewards");
    const int readsAfterFirst = reads;
    EXPECT_EQ(configs.Get<game::ConfDailyRewards>("@daily_rewards"), first);
    EXPECT_EQ(reads, readsAfterFirst);
    EXPECT_EQ(configs.Resolved(), 1);
    EXPECT_EQ(configs.Item(0).status, ConfEntry::ST_RESOLVED);

    // Drops the cached record but keeps the entry, so the next Get reads it again. The test goes
    // on using first, which keeps the old record alive and makes the pointer comparison below
    // meaningful.
    configs.Release(*first);
    EXPECT_EQ(configs.Resolved(), 0);
    EXPECT_EQ(configs.Item(0).status, ConfEntry::ST_UNRESOLVED);
    auto second = configs.Get<game::ConfDailyRewards>("@daily_rewards");
    EXPECT_NE(second, first);
    EXPECT_EQ(*second, *first);

    configs.MarkReleased(*second);
    EXPECT_EQ(configs.Item(0).status, ConfEntry::ST_MARK_RELEASED);
    EXPECT_EQ(configs.Get<game::ConfDailyRewards>("@daily_rewards"), second); // still held
    // The Get just above returned the marked record without cancelling the mark, so the purge
    // still drops it.
    configs.PurgeMarkedToRelease();
    EXPECT_EQ(configs.Resolved(), 0);
    EXPECT_NE(configs.Get<game::ConfDailyRewards>("@daily_rewards"), second);

    // Unlike the releases above, this removes the entries themselves.
    configs.Clear();
    EXPECT_EQ(configs.Count(), 0);
    EXPECT_FALSE(configs.EntryExists(Configs::ID("@daily_rewards")));
}

TEST(ConfigsLookup, AddAndReplaceReportClashes) {
    Configs configs;
    ConfEntry entry;
    entry.id = 5;
    // Add returns 0 when the entry was stored, 1 when the id is taken and 2 when the strid number
    // is taken. A strid number of 0 stands for none. The id passed in decides, not entry.id, which
    // stays 5 throughout.
    EXPECT_EQ(configs.Add(5, entry, 0), 0);
    EXPECT_EQ(configs.Add(5, entry, 0), 1);
    EXPECT_EQ(configs.Add(6, entry, 77), 0);
    EXPECT_EQ(configs.Add(7, entry, 77), 2);
    // Refused entries leave nothing behind, so 5 and 6 remain.
    EXPECT_EQ(configs.Count(), 2);
    entry.class_id = CONTROL_TYPE_CLASS;
    // Replace works on an id that is already there and does not add a new one.
    EXPECT_TRUE(configs.Replace(5, entry));
    EXPECT_FALSE(configs.Replace(8, entry));
    EXPECT_EQ(configs.TypeOf(5), &game::ConfControlType::StaticType());
}

TEST(ConfigsIds, StringIdsHashAsTheBundleSpellsThem) {
    struct Row {
        std::string strid;
        std::uint32_t id;      // CRC-32 of the name without "@", then ".conf.js", low 28 bits
        std::uint32_t strid32; // CRC-32 of the whole string id
    };
    // A strid32 of 0 leaves that hash unchecked. In the last row both two-byte characters become
    // one "?" each, so it must hash like "@?t?".
    const Row rows[] = {
        {"@daily_rewards", 29451202u, 2847213431u},
        {"@control_type", 160387110u, 0u},
        {"@\xC3\xA9t\xC3\xA9", Configs::ID("@?t?"), Configs::StrIdHash("@?t?")}, // non-ASCII as "?"
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Configs::ID(row.strid), row.id) << row.strid;
        if (row.strid32 != 0) {
            EXPECT_EQ(Configs::StrIdHash(row.strid), row.strid32) << row.strid;
        }
    }
    EXPECT_NE(Configs::ID("@\xC3\xA9"), Configs::ID("@\xC3\xA9\xC3\xA9")); // one "?" per character
    // The hashed text drops the "@" and gains the 8 characters of ".conf.js": 248 + 8 = 256 is
    // still accepted, 257 is refused.
    EXPECT_NO_THROW(Configs::ID("@" + std::string(248, 'a')));
    EXPECT_THROW(Configs::ID("@" + std::string(249, 'a')), ConfigsError);

    const std::uint32_t a = Configs::GenId();
    const std::uint32_t b = Configs::GenId();
    // The counter is static and other tests may have drawn from it, so the first value has a lower
    // bound instead of an exact one.
    EXPECT_GE(a, Configs::MIN_GEN_ID);
    EXPECT_EQ(b, a + 1);
}

TEST(TempBuffer, RingOfThreeGrowsAndNeverShrinks) {
    // One more than the ring holds, so the fourth Get hands out the first buffer again. A caller
    // can therefore rely on a buffer through two further calls of Get, not three.
    std::vector<std::uint8_t>* taken[4];
    for (auto& t : taken) {
        t = &game::TempBuffer::Get(16);
    }
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_NE(taken[1], taken[2]);
    EXPECT_EQ(taken[3], taken[0]); // the ring came round
    EXPECT_GE(taken[0]->size(), game::TempBuffer::INITIAL_SIZE);

    std::vector<std::uint8_t>& big = game::TempBuffer::Get(5000);
    EXPECT_GE(big.size(), 5000u);
    EXPECT_GE(game::TempBuffer::stats_max_buf(), 5000u);
    big[4999] = 7;
    // Cleanup wipes the contents but keeps the buffers and their size, so the reference stays
    // usable and the 7 written to the last requested byte reads as 0.
    game::TempBuffer::Cleanup();
    EXPECT_EQ(big[4999], 0);
    EXPECT_GE(big.size(), 5000u);
}

TEST(ConfigsLoad, LoadingAgainKeepsOrDropsTheEarlierEntries) {
    game::ConfControlType control;
    Fixture first;
    first.Add(control, "@control_type");
    Configs configs;
    ASSERT_TRUE(configs.Load(Stream(first.Build())));
    // A plain second load adds to what is there, so the same bundle clashes with itself...
    try {
        configs.Load(Stream(first.Build()));
        FAIL() << "no error";
    } catch (const ConfigsError& e) {
        // Another starts-with check: the strid number and the Add result after the id are left
        // open.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "Duplicate id: " + std::to_string(Configs::ID("@control_type")), 0),
                  0u);
    }
    // ...while the extension starts afresh.
    game::ConfDailyRewards rewards = SevenDays();
    Fixture second;
    second.Add(rewards, "@daily_rewards");
    // Had the earlier entries stayed, Count would be 2 and @control_type would still be found.
    EXPECT_TRUE(game::ConfigsExtensions::Load(configs, Stream(second.Build())));
    EXPECT_EQ(configs.Count(), 1);
    EXPECT_EQ(configs.Find<game::ConfControlType>("@control_type"), nullptr);
    EXPECT_EQ(configs.Get<game::ConfDailyRewards>("@daily_rewards")->items.size(), 7u);
}
