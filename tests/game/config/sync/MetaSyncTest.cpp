/*
 * Drives records through Meta::SyncSafe in both directions: out to MessagePack bytes with
 * MsgPackDataWriter and back with MsgPackDataReader over a MemoryStream. Pair and Probe are small
 * records whose syncFields passes each field to Meta::Sync, and Write and Read wrap the two
 * directions. Several tests encode Sample(), change a few bytes or field options, and check the
 * returned MetaIoError along with the fields. Those byte edits rely on the layout that the first
 * test spells out. HookLog gathers the log texts where a test checks them.
 */
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/sync/BaseMetaStruct.h"
#include "game/config/sync/Meta.h"
#include "game/config/sync/MsgPackDataWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr auto NONE = MetaSyncFieldOpts::NONE;
constexpr auto OPTIONAL = MetaSyncFieldOpts::SKIP_OPTIONAL;
constexpr auto MASKED = MetaSyncFieldOpts::SKIP_NOT_IN_MASK;

// Collects the texts of the three log hooks while a test runs.
class HookLog {
public:
    // The hooks are shared by all users of Meta, and these lambdas hold a pointer to this object,
    // so it must stay in place while they are installed.
    HookLog() {
        Meta::LogError = [this](const std::string& t) { errors.push_back(t); };
        Meta::LogWarn = [this](const std::string& t) { warnings.push_back(t); };
    }
    // Puts in hooks that do nothing, since the constructor's lambdas would otherwise point to a
    // destroyed object. The hooks from before the constructor are not restored.
    ~HookLog() {
        Meta::LogError = [](const std::string&) {};
        Meta::LogWarn = [](const std::string&) {};
    }
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// A nested record of two fields.
struct Pair : BaseMetaStruct {
    std::int32_t left = 0;
    std::string right;

    std::int32_t getFieldsCount() const override { return 2; }
    // Becomes the announced array size only under USE_MASK. It is lower than the two fields
    // syncFields writes, and UseMaskAnnouncesTheWritableFieldCount relies on that to overflow the
    // array.
    std::int32_t getWritableFieldsCount() const override { return 1; }
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, left, NONE);
        Meta::Sync(ctx, right, NONE);
    }
    void reset() override {
        left = 0;
        right.clear();
    }
    bool operator==(const Pair&) const = default;
};

// A record with one field of each kind whose field options a test chooses.
struct Probe : BaseMetaStruct {
    std::uint32_t number = 0;
    std::vector<std::int32_t> counts;
    Pair pair;
    std::vector<Pair> pairs;
    float ratio = 0.0f;
    std::vector<std::string> names;
    bool flag = false;

    // opts[i] belongs to the i-th field in the order syncFields visits them. reset() leaves this
    // array alone, so options set before a read still hold once the read has reset the record.
    MetaSyncFieldOpts opts[7] = {NONE, NONE, NONE, NONE, NONE, NONE, NONE};

    std::int32_t getFieldsCount() const override { return 7; }
    std::int32_t getWritableFieldsCount() const override { return 7; }
    // The order of these calls is the data format: the array holds no field names, only positions.
    void syncFields(const MetaSyncContext& ctx) override {
        Meta::Sync(ctx, number, opts[0]);
        Meta::Sync(ctx, counts, opts[1]);
        Meta::Sync(ctx, pair, opts[2]);
        Meta::Sync(ctx, pairs, opts[3]);
        Meta::Sync(ctx, ratio, opts[4]);
        Meta::Sync(ctx, names, opts[5]);
        Meta::Sync(ctx, flag, opts[6]);
    }
    void reset() override {
        number = 0;
        Meta::ClearList(counts);
        Meta::Reset(pair);
        Meta::ClearList(pairs);
        ratio = 0.0f;
        Meta::ClearList(names);
        flag = false;
    }
};

// Writes a record with the writer, optionally with a mask.
Bytes Write(IMetaStruct& record, MetaSyncContextOpts opts = MetaSyncContextOpts::NONE) {
    MsgPackDataWriter writer;
    // This is an EXPECT because an ASSERT returns without a value, which does not compile in a
    // function returning Bytes.
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer, opts), record),
              MetaIoError::NONE);
    EXPECT_EQ(writer.openArrays(), 0u);
    return writer.TakeBytes();
}

// Reads one record from the bytes; the reader is left where the record ended.
MetaIoError Read(MsgPackDataReader& reader, IMetaStruct& record) {
    return Meta::SyncSafe(MetaSyncContext::NewForRead(nullptr, reader), record);
}

// Each field differs from its reset state, so one that is skipped or cleared shows up. The
// integers also cover several widths: 70000 takes four bytes after its type byte, 300 takes two,
// and -2 fits in the type byte itself.
Probe Sample() {
    Probe p;
    p.number = 70000;
    p.counts = {1, -2, 300};
    p.pair = {};
    p.pair.left = -5;
    p.pair.right = "five";
    p.pairs.resize(2);
    p.pairs[0].left = 1;
    p.pairs[1].right = "second";
    p.ratio = 0.25f;
    p.names = {"a", ""};
    p.flag = true;
    return p;
}

void ExpectSameFields(const Probe& a, const Probe& b) {
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.counts, b.counts);
    EXPECT_EQ(a.pair, b.pair);
    EXPECT_EQ(a.pairs, b.pairs);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.names, b.names);
    EXPECT_EQ(a.flag, b.flag);
}

TEST(MetaSync, WrittenRecordReadsBackTheSame) {
    Probe source = Sample();
    Bytes bytes = Write(source);
    // Fixed layout: [70000, [1, -2, 300], [-5, "five"], [[1, ""], [0, "second"]], 0.25,
    // ["a", ""], true]
    const Bytes expected = {0x97, 0xCE, 0x00, 0x01, 0x11, 0x70, 0x93, 0x01, 0xFE, 0xCD, 0x01,
                            0x2C, 0x92, 0xFB, 0xA4, 'f',  'i',  'v',  'e',  0x92, 0x92, 0x01,
                            0xA0, 0x92, 0x00, 0xA6, 's',  'e',  'c',  'o',  'n',  'd',  0xCA,
                            0x3E, 0x80, 0x00, 0x00, 0x92, 0xA1, 'a',  0xA0, 0xC3};
    EXPECT_EQ(bytes, expected);

    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    Probe target;
    ASSERT_EQ(Read(reader, target), MetaIoError::NONE);
    ExpectSameFields(target, source);

    // Reading again into the same object replaces the lists instead of appending to them.
    reader.setPos(0);
    target.reset(); // what a record's read does before its fields: Sync resets nested records
    ASSERT_EQ(Read(reader, target), MetaIoError::NONE);
    ExpectSameFields(target, source);
    // This time no reset() call comes before the read and target still holds the sample, so
    // appending would give six counts instead of three.
    reader.setPos(0);
    ASSERT_EQ(Read(reader, target), MetaIoError::NONE);
    ExpectSameFields(target, source);
}

TEST(MetaSync, MissingRequiredFieldFailsTheRecord) {
    HookLog log;
    Probe source = Sample();
    Bytes bytes = Write(source);
    bytes[0] = 0x96; // the array now ends before the last field
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    Probe target;
    // Only the count in the header changed; the byte for flag is still in the stream. The reader
    // goes by the count, so the required seventh field is missing.
    EXPECT_EQ(Read(reader, target), MetaIoError::DATA_MISSING);
    ASSERT_EQ(log.errors.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(log.errors[0].rfind("MetaException: DATA_MISSING ", 0), 0u) << log.errors[0];
}

TEST(MetaSync, MissingOptionalFieldsKeepTheirEmptyValues) {
    struct Case {
        int field; // the first field cut off; every field from there on is optional
        std::uint8_t header;
        std::vector<std::string> warnings;
    };
    // The header is 0x90 plus the number of fields kept, and each cut field gives one warning, in
    // field order. Cutting from field 2 leaves 0x92 and warns for pair, pairs, ratio, names and
    // flag in turn.
    const std::vector<Case> cases = {
        {6, 0x96, {"Skipping optional field"}},
        {5, 0x95, {"Skipping optional array field", "Skipping optional field"}},
        {2,
         0x92,
         {"Skipping optional struct field", "Skipping optional array field",
          "Skipping optional field", "Skipping optional array field", "Skipping optional field"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        HookLog log;
        Probe source = Sample();
        Bytes bytes = Write(source);
        bytes[0] = c.header;
        MemoryStream stream(bytes);
        MsgPackDataReader reader(stream);
        // Starts from a filled record, so empty fields afterwards show that the read cleared them.
        Probe target = Sample();
        for (int i = c.field; i < 7; ++i) {
            target.opts[i] = OPTIONAL;
        }
        EXPECT_EQ(Read(reader, target), MetaIoError::NONE);
        EXPECT_EQ(log.warnings, c.warnings);
        EXPECT_TRUE(log.errors.empty());
        EXPECT_FALSE(target.flag);
        if (c.field <= 5) {
            EXPECT_TRUE(target.names.empty());
        }
        if (c.field <= 2) {
            EXPECT_EQ(target.pair, Pair{});
            EXPECT_EQ(target.counts, source.counts); // read before the cut
        }
    }
}

TEST(MetaSync, ExtraElementsAreSkippedAndTheNextRecordReadsCorrectly) {
    // [7, "x", [1, 2], {1: 2}] then [8, "y"], read as two Pairs
    const Bytes bytes = {0x94, 0x07, 0xA1, 'x',  0x92, 0x01, 0x02,
                         0x81, 0x01, 0x02, 0x92, 0x08, 0xA1, 'y'};
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    Pair first, second;
    // Pair takes two of the four elements. Closing the array must skip [1, 2] and {1: 2} as whole
    // values, so that the next read starts at byte 10, the header of the second record.
    ASSERT_EQ(Read(reader, first), MetaIoError::NONE);
    ASSERT_EQ(Read(reader, second), MetaIoError::NONE);
    EXPECT_EQ(first.left, 7);
    EXPECT_EQ(first.right, "x");
    EXPECT_EQ(second.left, 8);
    EXPECT_EQ(second.right, "y");
}

TEST(MetaSync, ListFieldShapes) {
    struct Case {
        const char* what;
        Bytes counts; // the encoding of the counts field
        MetaIoError expected;
    };
    // The last case announces 2147483647 elements. The byte after it is the 0x92 of pair, which is
    // not an integer, so FAIL_READ instead of TYPE_DONT_MATCH shows that the length is refused
    // before an element is read.
    const std::vector<Case> cases = {
        {"empty array", {0x90}, MetaIoError::NONE},
        {"string instead of a list", {0xA1, 'x'}, MetaIoError::TYPE_DONT_MATCH},
        {"element of the wrong type", {0x91, 0xC0}, MetaIoError::TYPE_DONT_MATCH},
        {"list longer than the data", {0xDD, 0x7F, 0xFF, 0xFF, 0xFF}, MetaIoError::FAIL_READ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Probe source = Sample();
        Bytes bytes = Write(source);
        // replace the counts array [1, -2, 300] (bytes 6..11)
        bytes.erase(bytes.begin() + 6, bytes.begin() + 12);
        bytes.insert(bytes.begin() + 6, c.counts.begin(), c.counts.end());
        MemoryStream stream(bytes);
        MsgPackDataReader reader(stream);
        Probe target;
        target.counts = {9, 9};
        EXPECT_EQ(Read(reader, target), c.expected);
        if (c.expected == MetaIoError::NONE) {
            EXPECT_TRUE(target.counts.empty());
            // flag is the last field, so its value shows that the fields after the shorter list
            // were still read from the right place.
            EXPECT_EQ(target.flag, true);
        }
    }
}

TEST(MetaSync, MaskedFieldsTakeNoElement) {
    Probe source = Sample();
    source.opts[1] = MASKED;
    source.opts[2] = MASKED;
    source.opts[4] = MASKED;
    // Written without the masked fields, inside an array announcing all seven: the writer
    // refuses to close it.
    MsgPackDataWriter writer;
    // The header announces 7 from getFieldsCount(), but with three fields masked only four are
    // written, so three places are still open at the close.
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), source),
              MetaIoError::HAS_LEFT_SPACE);

    // [70000, [[1, ""], [0, "second"]], ["a", ""], true] read with the same mask
    const Bytes bytes = {0x94, 0xCE, 0x00, 0x01, 0x11, 0x70, 0x92, 0x92, 0x01, 0xA0, 0x92, 0x00,
                         0xA6, 's',  'e',  'c',  'o',  'n',  'd',  0x92, 0xA1, 'a',  0xA0, 0xC3};
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    Probe target;
    // These options must match the ones the bytes were made for. Without the mask, counts would be
    // given the second element, which is the pairs list.
    for (int i : {1, 2, 4}) {
        target.opts[i] = MASKED;
    }
    target.counts = {4};
    target.ratio = 2.0f;
    ASSERT_EQ(Read(reader, target), MetaIoError::NONE);
    EXPECT_EQ(target.number, 70000u);
    EXPECT_EQ(target.pairs, source.pairs);
    EXPECT_EQ(target.names, source.names);
    EXPECT_TRUE(target.flag);
    EXPECT_EQ(target.counts, std::vector<std::int32_t>{}); // reset() still empties it
    EXPECT_EQ(target.ratio, 0.0f);
}

TEST(MetaSync, UseMaskAnnouncesTheWritableFieldCount) {
    // Pair has two fields of which one is writable under a mask: the writer then has one
    // element too many and refuses it.
    Pair pair;
    MsgPackDataWriter writer;
    EXPECT_EQ(
        Meta::SyncSafe(MetaSyncContext::NewForWrite(writer, MetaSyncContextOpts::USE_MASK), pair),
        MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    // left filled the one announced place and right was refused; the header already written stays
    // in the buffer after the failure.
    EXPECT_EQ(writer.bytes()[0], 0x91);
}

TEST(MetaSync, MalformedDataIsGenericAtTheRecordBoundary) {
    HookLog log;
    const Bytes bytes = {0x92, 0xC1, 0x00};
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    Pair pair;
    // 0xC1 is the one type byte that MessagePack never uses. The caller gets just GENERIC, and the
    // logged text is what names the byte.
    EXPECT_EQ(Read(reader, pair), MetaIoError::GENERIC);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("0xC1"), std::string::npos) << log.errors[0];

    EXPECT_THROW(Meta::ensure(MetaIoError::FAIL_READ), MetaException);
    EXPECT_NO_THROW(Meta::ensure(MetaIoError::NONE));
    try {
        Meta::ensure(MetaIoError::TYPE_DONT_MATCH);
    } catch (const MetaException& e) {
        EXPECT_EQ(e.err, MetaIoError::TYPE_DONT_MATCH);
    }
}

TEST(MetaSync, ContextOperations) {
    Bytes none;
    MemoryStream stream(none);
    MsgPackDataReader reader(stream);
    MetaSyncContext read =
        MetaSyncContext::NewForRead(nullptr, reader, MetaSyncContextOpts::USE_MASK);
    EXPECT_TRUE(read.is_read);
    EXPECT_EQ(read.writer, nullptr);
    EXPECT_TRUE(read.IsMaskUsed());
    EXPECT_TRUE(read.CanReadField(OPTIONAL));
    EXPECT_FALSE(read.CanReadField(MASKED));
    // Direction counts as well as options: a read context refuses to write even a field with no
    // options set.
    EXPECT_FALSE(read.CanWriteField(NONE));
    MsgPackDataWriter writer;
    MetaSyncContext write = MetaSyncContext::NewForWrite(writer);
    EXPECT_FALSE(write.IsMaskUsed());
    EXPECT_TRUE(write.CanWriteField(NONE));
    // Options are flags that can be combined, and the mask flag still stops the write when
    // OPTIONAL is set beside it.
    EXPECT_FALSE(write.CanWriteField(MASKED | OPTIONAL));
}

} // namespace
} // namespace game
