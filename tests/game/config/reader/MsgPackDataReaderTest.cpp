#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/reader/ByteStream.h"
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MetaLog.h"
#include "game/config/reader/MsgPackFormatError.h"
#include "game/config/reader/MsgPackReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Collects what the reader hands to the warning hook while a test runs.
class WarningLog {
public:
    WarningLog() {
        MetaLog::Warn = [this](const std::string& text) { lines.push_back(text); };
    }
    ~WarningLog() {
        MetaLog::Warn = [](const std::string&) {};
    }
    std::vector<std::string> lines;
};

// A typed reader over its own bytes.
struct Fixture {
    explicit Fixture(Bytes data) : bytes(std::move(data)), stream(bytes), reader(stream) {}
    Bytes bytes;
    MemoryStream stream;
    MsgPackDataReader reader;
};

TEST(MsgPackDataReader, ScalarConversions) {
    struct Case {
        const char* what;
        Bytes bytes;
        MetaIoError i32Err;
        std::int32_t i32;
        MetaIoError u32Err;
        std::uint32_t u32;
        MetaIoError boolErr;
        bool b;
        MetaIoError floatErr;
        float f;
    };
    constexpr auto OK = MetaIoError::NONE;
    constexpr auto BAD = MetaIoError::TYPE_DONT_MATCH;
    const std::uint32_t U32_MAX = std::numeric_limits<std::uint32_t>::max();
    const std::vector<Case> cases = {
        {"positive fixnum", {0x05}, OK, 5, OK, 5, OK, true, OK, 5.0f},
        {"zero", {0x00}, OK, 0, OK, 0, OK, false, OK, 0.0f},
        {"negative fixnum", {0xFF}, OK, -1, OK, U32_MAX, OK, true, OK, -1.0f},
        {"uint32 all ones",
         {0xCE, 0xFF, 0xFF, 0xFF, 0xFF},
         OK,
         -1,
         OK,
         U32_MAX,
         OK,
         true,
         OK,
         4294967296.0f},
        {"uint8", {0xCC, 0xC8}, OK, 200, OK, 200, OK, true, OK, 200.0f},
        {"uint16", {0xCD, 0x12, 0x34}, OK, 0x1234, OK, 0x1234, OK, true, OK, 4660.0f},
        {"int8", {0xD0, 0x80}, OK, -128, OK, std::uint32_t(-128), OK, true, OK, -128.0f},
        {"int16", {0xD1, 0xFF, 0x00}, OK, -256, OK, std::uint32_t(-256), OK, true, OK, -256.0f},
        {"int32",
         {0xD2, 0x80, 0, 0, 0},
         OK,
         std::numeric_limits<std::int32_t>::min(),
         OK,
         0x80000000u,
         OK,
         true,
         OK,
         -2147483648.0f},
        {"true", {0xC3}, BAD, 0, BAD, 0, OK, true, BAD, 0.0f},
        {"false", {0xC2}, BAD, 0, BAD, 0, OK, false, BAD, 0.0f},
        {"float", {0xCA, 0x3F, 0xC0, 0x00, 0x00}, BAD, 0, BAD, 0, BAD, false, OK, 1.5f},
        {"double",
         {0xCB, 0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18},
         BAD,
         0,
         BAD,
         0,
         BAD,
         false,
         OK,
         3.14159265f},
        {"huge double",
         {0xCB, 0x7E, 0x37, 0xE4, 0x3C, 0x88, 0x00, 0x75, 0x9C},
         BAD,
         0,
         BAD,
         0,
         BAD,
         false,
         OK,
         std::numeric_limits<float>::infinity()},
        {"nil", {0xC0}, BAD, 0, BAD, 0, BAD, false, BAD, 0.0f},
        {"int64", {0xD3, 0, 0, 0, 0, 0, 0, 0, 1}, BAD, 0, BAD, 0, BAD, false, BAD, 0.0f},
        {"uint64", {0xCF, 0, 0, 0, 0, 0, 0, 0, 1}, BAD, 0, BAD, 0, BAD, false, BAD, 0.0f},
        {"raw", {0xA1, 'x'}, BAD, 0, BAD, 0, BAD, false, BAD, 0.0f},
        {"map", {0x80}, BAD, 0, BAD, 0, BAD, false, BAD, 0.0f},
        {"end of data",
         {},
         MetaIoError::FAIL_READ,
         0,
         MetaIoError::FAIL_READ,
         0,
         MetaIoError::FAIL_READ,
         false,
         MetaIoError::FAIL_READ,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Fixture fx(c.bytes);
            std::int32_t v = 77;
            EXPECT_EQ(fx.reader.ReadI32(v), c.i32Err);
            EXPECT_EQ(v, c.i32); // 0 on failure
        }
        {
            Fixture fx(c.bytes);
            std::uint32_t v = 77;
            EXPECT_EQ(fx.reader.ReadU32(v), c.u32Err);
            EXPECT_EQ(v, c.u32);
        }
        {
            Fixture fx(c.bytes);
            bool v = true;
            EXPECT_EQ(fx.reader.ReadBool(v), c.boolErr);
            EXPECT_EQ(v, c.b);
        }
        {
            Fixture fx(c.bytes);
            float v = 0.0f; // a failed float read leaves this untouched
            EXPECT_EQ(fx.reader.ReadFloat(v), c.floatErr);
            EXPECT_FLOAT_EQ(v, c.f);
        }
    }
}

TEST(MsgPackDataReader, FailedFloatAndStringReadsKeepTheOldValue) {
    Fixture fx({0xC0, 0xC0});
    float f = 2.5f;
    std::string s = "kept";
    EXPECT_EQ(fx.reader.ReadFloat(f), MetaIoError::TYPE_DONT_MATCH);
    EXPECT_EQ(fx.reader.ReadString(s), MetaIoError::TYPE_DONT_MATCH);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(s, "kept");
}

TEST(MsgPackDataReader, MismatchWarnsWithTheTypeName) {
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0xC0}, "Got type: Nil"},
        {{0xD3, 0, 0, 0, 0, 0, 0, 0, 0}, "Got type: Int64"},
        {{0x81, 0x01, 0x02}, "Got type: FixMap"},
        {{0x91, 0x01}, "Got type: FixArray"},
    };
    for (const auto& [bytes, text] : cases) {
        WarningLog log;
        Fixture fx(bytes);
        std::int32_t v = 0;
        EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::TYPE_DONT_MATCH);
        EXPECT_EQ(log.lines, std::vector<std::string>{text});
    }
    WarningLog log;
    Fixture fx({0x05});
    EXPECT_EQ(fx.reader.BeginContainer(), MetaIoError::TYPE_DONT_MATCH);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Got type: PositiveFixNum"});
}

TEST(MsgPackDataReader, Strings) {
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{0xA3, 'a', 'b', 'c'}, "abc"},
        {{0xA0}, ""},
        {{0xDA, 0x00, 0x02, 'h', 'i'}, "hi"},
        {{0xDB, 0x00, 0x00, 0x00, 0x01, 'z'}, "z"},
        {{0xA2, 0xC3, 0xA9}, "\xC3\xA9"}, // valid UTF-8 stays as it is
        {{0xA3, 'a', 0xFF, 'b'},
         "a\xEF\xBF\xBD"
         "b"},                                // invalid byte becomes U+FFFD
        {{0xA2, 0xE2, 0x82}, "\xEF\xBF\xBD"}, // cut-short sequence: one U+FFFD
    };
    for (const auto& [bytes, text] : cases) {
        Fixture fx(bytes);
        std::string s;
        EXPECT_EQ(fx.reader.ReadString(s), MetaIoError::NONE);
        EXPECT_EQ(s, text);
        EXPECT_EQ(fx.stream.Remaining(), 0u);
    }
}

TEST(MsgPackDataReader, MalformedDataRaisesFormatErrors) {
    const std::vector<Bytes> cases = {
        {0xC1},       // undefined type byte
        {0xC4, 0x00}, // a later family this reader does not know
        {0xD9, 0x01, 'a'},
        {0xCD, 0x01}, // integer cut short
        {0xD2, 0x00, 0x00},
        {0xDC, 0x00},                   // array length cut short
        {0xCA, 0x00},                   // float cut short
        {0xDB, 0x7F, 0xFF, 0xFF, 0xFF}, // raw32 far longer than the data: refused before allocating
        {0xA5, 'a', 'b'},
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        Fixture fx(bytes);
        std::string s;
        EXPECT_THROW(fx.reader.ReadString(s), MsgPackFormatError);
    }
}

TEST(MsgPackDataReader, EmptyArray) {
    Fixture fx({0x90});
    ASSERT_EQ(fx.reader.BeginContainer(), MetaIoError::NONE);
    std::int32_t size = -1;
    EXPECT_EQ(fx.reader.GetContainerSize(size), MetaIoError::NONE);
    EXPECT_EQ(size, 0);
    std::int32_t i = 0;
    std::string s;
    EXPECT_EQ(fx.reader.ReadI32(i), MetaIoError::DATA_MISSING);
    EXPECT_EQ(fx.reader.ReadString(s), MetaIoError::DATA_MISSING);
    EXPECT_EQ(fx.reader.BeginContainer(), MetaIoError::DATA_MISSING);
    EXPECT_EQ(fx.reader.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(fx.reader.openArrays(), 0u);
}

TEST(MsgPackDataReader, ReadsPastTheArrayEndAreRefusedWithoutConsuming) {
    Fixture fx({0x91, 0x01, 0x02});
    ASSERT_EQ(fx.reader.BeginContainer(), MetaIoError::NONE);
    std::int32_t v = 0;
    EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::DATA_MISSING);
    EXPECT_EQ(fx.reader.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::NONE); // the 0x02 after the array
    EXPECT_EQ(v, 2);
}

TEST(MsgPackDataReader, EndContainerSkipsWhatWasNotRead) {
    // [1, 2, 3] 9
    Fixture flat({0x93, 0x01, 0x02, 0x03, 0x09});
    ASSERT_EQ(flat.reader.BeginContainer(), MetaIoError::NONE);
    std::int32_t v = 0;
    EXPECT_EQ(flat.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(flat.reader.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(flat.stream.Position(), 4u);
    EXPECT_EQ(flat.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 9);

    // [1, [2, 3], "x", {4: [5]}] 9: nested arrays, raws and maps are passed over whole
    Fixture nested({0x94, 0x01, 0x92, 0x02, 0x03, 0xA1, 'x', 0x81, 0x04, 0x91, 0x05, 0x09});
    ASSERT_EQ(nested.reader.BeginContainer(), MetaIoError::NONE);
    EXPECT_EQ(nested.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(nested.reader.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(nested.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 9);
}

TEST(MsgPackDataReader, ClosedArrayCountsAsOneElementOfItsParent) {
    // [[1], 2]: after the inner array the parent has exactly one element left
    Fixture fx({0x92, 0x91, 0x01, 0x02, 0x03});
    ASSERT_EQ(fx.reader.BeginContainer(), MetaIoError::NONE);
    ASSERT_EQ(fx.reader.BeginContainer(), MetaIoError::NONE);
    EXPECT_EQ(fx.reader.EndContainer(), MetaIoError::NONE);
    std::int32_t v = 0;
    EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::DATA_MISSING);
    EXPECT_EQ(fx.reader.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(fx.reader.EndContainer(), MetaIoError::ARRAY_STACK_IS_EMPTY);
}

TEST(MsgPackDataReader, MismatchedContainersAreSkippedWhole) {
    // [[7, 8], 3]: the nested array read as an integer is passed over with its elements
    Fixture fx({0x92, 0x92, 0x07, 0x08, 0x03});
    ASSERT_EQ(fx.reader.BeginContainer(), MetaIoError::NONE);
    std::int32_t v = 0;
    EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::TYPE_DONT_MATCH);
    EXPECT_EQ(fx.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 3);
}

TEST(MsgPackDataReader, HostileShapesFailCleanly) {
    // An array claiming four billion elements over a few bytes is refused before any list is
    // sized by it.
    Fixture huge({0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x01});
    EXPECT_EQ(huge.reader.BeginContainer(), MetaIoError::FAIL_READ);

    // A million nested arrays: skipping them must not recurse.
    Bytes deep(1000000, 0x91);
    deep.push_back(0x01);
    Bytes wrapped = {0x92, 0x00};
    wrapped.insert(wrapped.end(), deep.begin(), deep.end());
    wrapped.push_back(0x07);
    Fixture skip(wrapped);
    ASSERT_EQ(skip.reader.BeginContainer(), MetaIoError::NONE);
    std::int32_t v = -1;
    EXPECT_EQ(skip.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(skip.reader.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(skip.reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 7);

    // Opening arrays without bound stops at the nesting limit.
    Fixture open(Bytes(200, 0x91));
    MetaIoError err = MetaIoError::NONE;
    std::size_t opened = 0;
    while ((err = open.reader.BeginContainer()) == MetaIoError::NONE) {
        ++opened;
    }
    EXPECT_EQ(err, MetaIoError::GENERIC);
    EXPECT_EQ(opened, MsgPackDataReader::MAX_OPEN_ARRAYS);

    // A truncated array closes at the end of the data.
    Fixture cut({0x95, 0x01});
    ASSERT_EQ(cut.reader.BeginContainer(), MetaIoError::FAIL_READ);
}

TEST(MsgPackDataReader, SetPosAndResetForgetOpenArrays) {
    Bytes bytes = {0x91, 0x91, 0x05};
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    reader.setPos(2);
    EXPECT_EQ(reader.openArrays(), 0u);
    std::int32_t v = 0;
    EXPECT_EQ(reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 5);

    Bytes other = {0x2A};
    MemoryStream otherStream(other);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::FAIL_READ);
    reader.setPos(0);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    reader.reset(otherStream);
    EXPECT_EQ(reader.openArrays(), 0u);
    EXPECT_EQ(reader.ReadI32(v), MetaIoError::NONE);
    EXPECT_EQ(v, 42);
}

TEST(MsgPackReader, TokenFields) {
    Bytes bytes = {0xE0, 0x9F, 0xBF, 0x8F, 0xDE, 0x01, 0x00, 0xCF, 0x80, 0, 0, 0, 0, 0, 0, 1};
    MemoryStream stream(bytes);
    MsgPackReader io(stream);
    ASSERT_TRUE(io.Read());
    EXPECT_EQ(io.Type, TypePrefixes::NegativeFixNum);
    EXPECT_EQ(io.ValueSigned, -32);
    EXPECT_TRUE(io.IsSigned());
    EXPECT_FALSE(io.IsUnsigned());
    ASSERT_TRUE(io.Read());
    EXPECT_EQ(io.Type, TypePrefixes::FixArray);
    EXPECT_EQ(io.Length, 15u);
    ASSERT_TRUE(io.Read());
    EXPECT_EQ(io.Type, TypePrefixes::FixRaw);
    EXPECT_EQ(io.Length, 31u);
    EXPECT_EQ(io.ValueSigned, -32); // fields of other types keep their values
    ASSERT_TRUE(io.Read());
    EXPECT_TRUE(io.IsMap());
    EXPECT_EQ(io.Length, 15u);
    ASSERT_TRUE(io.Read());
    EXPECT_EQ(io.Type, TypePrefixes::Map16);
    EXPECT_EQ(io.Length, 256u);
    ASSERT_TRUE(io.Read());
    EXPECT_EQ(io.Type, TypePrefixes::UInt64);
    EXPECT_EQ(io.ValueUnsigned64, 0x8000000000000001ull);
    EXPECT_FALSE(io.IsSigned());
    EXPECT_FALSE(io.IsUnsigned());
    EXPECT_FALSE(io.Read());
}

TEST(MsgPackReader, ReadValueRawStaysInsideTheBuffer) {
    Bytes bytes = {0xA4, 'a', 'b', 'c', 'd'};
    MemoryStream stream(bytes);
    MsgPackReader io(stream);
    ASSERT_TRUE(io.Read());
    std::uint8_t buffer[3] = {};
    EXPECT_EQ(io.ReadValueRaw(buffer, 1, io.Length), 2);
    EXPECT_EQ(buffer[1], 'a');
    EXPECT_EQ(buffer[2], 'b');
    EXPECT_EQ(io.ReadValueRaw(buffer, 3, 1), 0);
}

// A stream over the same bytes that is not a MemoryStream, so that the reader takes the path of
// streams whose bytes it cannot see (files, sockets) instead of reading memory in place.
class OpaqueStream final : public ByteStream {
public:
    explicit OpaqueStream(const Bytes& bytes) : _memory(bytes) {}
    std::size_t Read(std::uint8_t* dst, std::size_t count) override {
        return _memory.Read(dst, count);
    }
    std::uint64_t Position() const override { return _memory.Position(); }
    void SetPosition(std::uint64_t position) override { _memory.SetPosition(position); }
    std::uint64_t Length() const override { return _memory.Length(); }

private:
    MemoryStream _memory;
};

// Everything the token reader reports while it reads the bytes to the end, raws as text.
std::string TokenTrace(ByteStream& stream) {
    MsgPackReader io(stream);
    std::string trace;
    try {
        while (io.Read()) {
            trace += std::to_string(int(io.Type)) + " " + std::to_string(io.ValueBoolean) + " " +
                     std::to_string(io.Length) + " " + std::to_string(io.ValueUnsigned) + " " +
                     std::to_string(io.ValueUnsigned64) + " " + std::to_string(io.ValueSigned) +
                     " " + std::to_string(io.ValueSigned64) + " " + std::to_string(io.ValueFloat) +
                     " " + std::to_string(io.ValueDouble);
            if (io.IsRaw()) {
                trace += " '" + io.ReadRawString() + "'";
            }
            trace += " @" + std::to_string(stream.Position()) + "\n";
        }
    } catch (const MsgPackFormatError& e) {
        trace += std::string("error: ") + e.what() + " @" + std::to_string(stream.Position());
    }
    return trace;
}

// Records read in place from memory and records read through a plain stream agree on every
// value, text, position and error, also when the data is cut short anywhere.
TEST(MsgPackReader, MemoryAndStreamsReadAlike) {
    const Bytes whole = {
        0x9F, 0x05, 0xE0, 0xFF, 0xC0, 0xC2, 0xC3,                   // fixnums, nil, booleans
        0xCA, 0x3F, 0xC0, 0x00, 0x00,                               // float 1.5
        0xCB, 0xC0, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,       // double -2.5
        0xCC, 0xFE, 0xCD, 0x12, 0x34, 0xCE, 0x89, 0xAB, 0xCD, 0xEF, // UInt8..UInt32
        0xCF, 0x80, 0,    0,    0,    0,    0,    0,    1,          // UInt64
        0xD0, 0x80, 0xD1, 0x80, 0x00, 0xD2, 0xFF, 0xFF, 0xFF, 0xFE, // Int8..Int32
        0xD3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,       // Int64
        0xA3, 'a',  0xFF, 'b',                                      // a text with an invalid byte
        0xDA, 0x00, 0x02, 0xC3, 0xA9,                               // Raw16 holding U+00E9
        0xDB, 0x00, 0x00, 0x00, 0x01, 'z',                          // Raw32
        0xDC, 0x01, 0x00, 0xDD, 0x00, 0x00, 0x00, 0x02,             // Array16, Array32
        0x81, 0xDE, 0x00, 0x03, 0xDF, 0x00, 0x00, 0x00, 0x04,       // maps
        0xC1,                                                       // undefined
    };
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        const Bytes bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        MemoryStream memory(bytes);
        OpaqueStream opaque(bytes);
        EXPECT_EQ(TokenTrace(memory), TokenTrace(opaque));
    }
}

// Everything one kind of typed read reports, read after read inside an array, up to the first
// failure: codes, values, positions, what GetContainerSize then says, the warnings and errors.
std::string TypedTrace(ByteStream& stream, int kind) {
    WarningLog warnings;
    MsgPackDataReader reader(stream);
    std::string trace;
    try {
        trace += "open " + std::to_string(int(reader.BeginContainer()));
        for (int i = 0; i < 40; ++i) {
            MetaIoError err = MetaIoError::NONE;
            std::string value;
            if (kind == 0) {
                std::int32_t v = 77;
                err = reader.ReadI32(v);
                value = std::to_string(v);
            } else if (kind == 1) {
                std::uint32_t v = 77;
                err = reader.ReadU32(v);
                value = std::to_string(v);
            } else if (kind == 2) {
                float v = 7.5f;
                err = reader.ReadFloat(v);
                value = std::to_string(v);
            } else {
                std::string v = "old";
                err = reader.ReadString(v);
                value = "'" + v + "'";
            }
            std::int32_t size = -5;
            const MetaIoError sizeErr = reader.GetContainerSize(size);
            trace += "\n" + std::to_string(int(err)) + " " + value + " @" +
                     std::to_string(stream.Position()) + " size " + std::to_string(int(sizeErr)) +
                     " " + std::to_string(size);
            if (err != MetaIoError::NONE) {
                break;
            }
        }
        trace += "\nclose " + std::to_string(int(reader.EndContainer()));
    } catch (const MsgPackFormatError& e) {
        trace += std::string("\nerror: ") + e.what() + " @" + std::to_string(stream.Position());
    }
    for (const std::string& line : warnings.lines) {
        trace += "\nwarning: " + line;
    }
    return trace;
}

// The typed reads take shortcuts for numbers and short ASCII texts lying in memory; they give
// what the general path gives through a plain stream, for every type byte next to them and with
// the data cut short anywhere.
TEST(MsgPackDataReader, MemoryAndStreamsReadFieldsAlike) {
    const Bytes whole = {
        0xDC, 0x00, 0x30,                                           // an array of 48
        0x05, 0x7F, 0xE0, 0xFF,                                     // fixnums
        0xCC, 0xFE, 0xCD, 0x12, 0x34, 0xCE, 0x89, 0xAB, 0xCD, 0xEF, // UInt8..UInt32
        0xD0, 0x80, 0xD1, 0x80, 0x00, 0xD2, 0xFF, 0xFF, 0xFF, 0xFE, // Int8..Int32
        0xCA, 0x3F, 0xC0, 0x00, 0x00,                               // float 1.5
        0xA0, 0xA3, 'a',  'b',  'c',                                // ASCII fixraws
        0xBF, 'a',  'b',  'c',  'd',  'e',  'f',  'g',  'h',  'i',  'j',
        'k',  'l',  'm',  'n',  'o',  'p',  'q',  'r',  's',  't',  'u',
        'v',  'w',  'x',  'y',  'z',  '0',  '1',  '2',  '3',  '4', // the longest fixraw
        0xA2, 0xC3, 0xA9,                                          // a fixraw holding U+00E9
        0xA2, 'x',  0xFF,                                          // a fixraw with a bad byte
        0xDA, 0x00, 0x01, 'q',                                     // Raw16
        0xCB, 0xC0, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,      // double -2.5
        0xCF, 0x80, 0,    0,    0,    0,    0,    0,    1,         // UInt64
        0x92, 0x01, 0x02,                                          // an array
        0xC3, 0xC0, 0xC1,                                          // true, nil, undefined
    };
    // Each kind starts at every object in turn, so that each shortcut meets every type byte.
    std::vector<std::size_t> starts;
    {
        MemoryStream scan(whole);
        MsgPackReader io(scan);
        io.Read(); // the array header
        while (scan.Position() < whole.size()) {
            starts.push_back(std::size_t(scan.Position()));
            if (whole[starts.back()] == 0xC1) {
                break; // undefined: the last object, and not one the scan can pass over
            }
            io.Read();
            if (io.IsRaw()) {
                io.Skip(io.Length);
            }
        }
    }
    ASSERT_GT(starts.size(), 20u);
    for (const std::size_t start : starts) {
        Bytes body = {0xDC, 0x00, 0x30};
        body.insert(body.end(), whole.begin() + std::ptrdiff_t(start), whole.end());
        for (std::size_t length = 0; length <= body.size(); ++length) {
            const Bytes bytes(body.begin(), body.begin() + std::ptrdiff_t(length));
            for (int kind = 0; kind < 4; ++kind) {
                SCOPED_TRACE("from byte " + std::to_string(start) + ", first " +
                             std::to_string(length) + " bytes, kind " + std::to_string(kind));
                MemoryStream memory(bytes);
                OpaqueStream opaque(bytes);
                EXPECT_EQ(TypedTrace(memory, kind), TypedTrace(opaque, kind));
            }
        }
    }
}

// Texts of every length up to a few words, with one foreign byte or sequence at every place:
// the runs of ASCII around it are kept whole and only the invalid byte is replaced.
TEST(MsgPackReader, TextsKeepTheirAsciiRunsAroundForeignBytes) {
    const std::string REPLACEMENT = "\xEF\xBF\xBD";
    for (std::size_t size = 1; size <= 40; ++size) {
        std::string ascii(size, ' ');
        for (std::size_t i = 0; i < size; ++i) {
            ascii[i] = char('a' + i % 26);
        }
        EXPECT_EQ(DecodeUtf8({reinterpret_cast<const std::uint8_t*>(ascii.data()), size}), ascii);
        for (std::size_t at = 0; at < size; ++at) {
            std::string invalid = ascii;
            invalid[at] = char(0xFF);
            EXPECT_EQ(DecodeUtf8({reinterpret_cast<const std::uint8_t*>(invalid.data()), size}),
                      ascii.substr(0, at) + REPLACEMENT + ascii.substr(at + 1))
                << "size " << size << ", invalid byte at " << at;
            const std::string valid = ascii.substr(0, at) + "\xC3\xA9" + ascii.substr(at);
            EXPECT_EQ(
                DecodeUtf8({reinterpret_cast<const std::uint8_t*>(valid.data()), valid.size()}),
                valid)
                << "size " << size << ", U+00E9 at " << at;
        }
    }
}

} // namespace
} // namespace game
