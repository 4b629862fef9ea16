/*
 * Checks the bytes that MsgPackDataWriter produces, from single values to nested arrays. The table
 * tests run small lambdas through Written() and compare the output with exact encodings around the
 * points where a wider form takes over. Another test keeps one writer and follows its error codes
 * as announced array sizes are missed or exceeded. The last one decodes a mixed array twice, with
 * the msgpack library and with MsgPackDataReader, so the writer is held to the format as well as
 * to the game's own reader.
 */
#include "game/config/sync/MsgPackDataWriter.h"
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MsgPackDataReader.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives each call a fresh writer and copies the bytes out, since the writer is gone on return.
// Result codes that the lambda ignores are lost, so a refused write shows only as missing bytes.
Bytes Written(const std::function<void(MsgPackDataWriter&)>& write) {
    MsgPackDataWriter writer;
    write(writer);
    return {writer.bytes().begin(), writer.bytes().end()};
}

TEST(MsgPackDataWriter, SmallestEncodings) {
    struct Case {
        const char* what;
        std::function<void(MsgPackDataWriter&)> write;
        Bytes bytes;
    };
    const std::int32_t I32_MIN = std::numeric_limits<std::int32_t>::min();
    // WriteI32 uses the unsigned forms from 0 up, so 128 is 0xCC 0x80. The type byte alone can
    // hold -32 to 127; -33 needs 0xD0 and then 0xDF, which is 223 - 256.
    const std::vector<Case> cases = {
        {"0", [](auto& w) { w.WriteI32(0); }, {0x00}},
        {"127", [](auto& w) { w.WriteI32(127); }, {0x7F}},
        {"128", [](auto& w) { w.WriteI32(128); }, {0xCC, 0x80}},
        {"256", [](auto& w) { w.WriteI32(256); }, {0xCD, 0x01, 0x00}},
        {"65536", [](auto& w) { w.WriteI32(65536); }, {0xCE, 0x00, 0x01, 0x00, 0x00}},
        {"-1", [](auto& w) { w.WriteI32(-1); }, {0xFF}},
        {"-32", [](auto& w) { w.WriteI32(-32); }, {0xE0}},
        {"-33", [](auto& w) { w.WriteI32(-33); }, {0xD0, 0xDF}},
        {"-129", [](auto& w) { w.WriteI32(-129); }, {0xD1, 0xFF, 0x7F}},
        {"-32769", [](auto& w) { w.WriteI32(-32769); }, {0xD2, 0xFF, 0xFF, 0x7F, 0xFF}},
        {"int min", [&](auto& w) { w.WriteI32(I32_MIN); }, {0xD2, 0x80, 0x00, 0x00, 0x00}},
        {"uint max", [](auto& w) { w.WriteU32(0xFFFFFFFFu); }, {0xCE, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"uint 255", [](auto& w) { w.WriteU32(255); }, {0xCC, 0xFF}},
        {"float", [](auto& w) { w.WriteFloat(1.5f); }, {0xCA, 0x3F, 0xC0, 0x00, 0x00}},
        {"bools", [](auto& w) { w.WriteBool(false), w.WriteBool(true); }, {0xC2, 0xC3}},
        {"empty string", [](auto& w) { w.WriteString(""); }, {0xA0}},
        {"string", [](auto& w) { w.WriteString("abc"); }, {0xA3, 'a', 'b', 'c'}},
        {"empty array", [](auto& w) { w.BeginContainer(0), w.EndContainer(); }, {0x90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Written(c.write), c.bytes);
    }
}

TEST(MsgPackDataWriter, LongStringsAndArraysUseTheWideHeaders) {
    struct Case {
        std::size_t size;
        Bytes stringHeader;
        Bytes arrayHeader;
    };
    // The type byte holds a string length up to 31 (0xA0 + 31 = 0xBF) but an array length only up
    // to 15 (0x90 + 15 = 0x9F). At size 16 the string header is therefore still one byte while the
    // array header takes three.
    const std::vector<Case> cases = {
        {15, {0xAF}, {0x9F}},
        {16, {0xB0}, {0xDC, 0x00, 0x10}},
        {31, {0xBF}, {0xDC, 0x00, 0x1F}},
        {32, {0xDA, 0x00, 0x20}, {0xDC, 0x00, 0x20}}, // never str8
        {65535, {0xDA, 0xFF, 0xFF}, {0xDC, 0xFF, 0xFF}},
        {65536, {0xDB, 0x00, 0x01, 0x00, 0x00}, {0xDD, 0x00, 0x01, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes s = Written([&](auto& w) { w.WriteString(std::string(c.size, 'q')); });
        ASSERT_EQ(s.size(), c.stringHeader.size() + c.size);
        EXPECT_EQ(Bytes(s.begin(), s.begin() + std::ptrdiff_t(c.stringHeader.size())),
                  c.stringHeader);
        Bytes a = Written([&](auto& w) {
            w.BeginContainer(std::int32_t(c.size));
            // All announced elements have to follow, or EndContainer would give HAS_LEFT_SPACE.
            for (std::size_t i = 0; i < c.size; ++i) {
                w.WriteBool(true);
            }
            EXPECT_EQ(w.EndContainer(), MetaIoError::NONE);
        });
        EXPECT_EQ(Bytes(a.begin(), a.begin() + std::ptrdiff_t(c.arrayHeader.size())),
                  c.arrayHeader);
    }
}

TEST(MsgPackDataWriter, EnforcesAnnouncedArraySizes) {
    MsgPackDataWriter w;
    EXPECT_EQ(w.EndContainer(), MetaIoError::ARRAY_STACK_IS_EMPTY);
    // A refused size opens no array and writes nothing: the final bytes start with the 0x92 of the
    // next call.
    EXPECT_EQ(w.BeginContainer(-1), MetaIoError::GENERIC);
    ASSERT_EQ(w.BeginContainer(2), MetaIoError::NONE);
    EXPECT_EQ(w.WriteI32(1), MetaIoError::NONE);
    // A refused close leaves the array open, so its missing element can still be added.
    EXPECT_EQ(w.EndContainer(), MetaIoError::HAS_LEFT_SPACE);
    ASSERT_EQ(w.BeginContainer(1), MetaIoError::NONE); // the nested array is the second element
    EXPECT_EQ(w.WriteString("x"), MetaIoError::NONE);
    EXPECT_EQ(w.WriteString("y"), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    // The refused "y" wrote no bytes and the inner array still closes with its one element.
    EXPECT_EQ(w.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(w.WriteBool(true), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    // Even an empty array needs a place in the array around it, and the outer one has used both:
    // for the 1 and for the inner array.
    EXPECT_EQ(w.BeginContainer(0), MetaIoError::NO_SPACE_LEFT_IN_ARRAY);
    EXPECT_EQ(w.EndContainer(), MetaIoError::NONE);
    EXPECT_EQ(w.EndContainer(), MetaIoError::ARRAY_STACK_IS_EMPTY);
    EXPECT_EQ(Bytes(w.bytes().begin(), w.bytes().end()), (Bytes{0x92, 0x01, 0x91, 0xA1, 'x'}));
}

// The writer's bytes are standard MessagePack: an independent decoder reads the same values,
// and so does the game's reader.
TEST(MsgPackDataWriter, ReferenceDecoderAndGameReaderAgree) {
    // The values sit on both sides of each change of width, such as 255 and 256 or -32768 and
    // -32769.
    const std::vector<std::int32_t> ints = {0,     1,      127,    128,       255,      256,
                                            65535, 65536,  -1,     -32,       -33,      -128,
                                            -129,  -32768, -32769, INT32_MIN, INT32_MAX};
    const std::vector<std::uint32_t> uints = {0, 200, 70000, 0xFFFFFFFFu};
    MsgPackDataWriter w;
    ASSERT_EQ(w.BeginContainer(std::int32_t(ints.size() + uints.size() + 3)), MetaIoError::NONE);
    for (std::int32_t v : ints) {
        w.WriteI32(v);
    }
    for (std::uint32_t v : uints) {
        w.WriteU32(v);
    }
    w.WriteFloat(-0.125f);
    w.WriteString(std::string(40, 's'));
    w.WriteBool(true);
    // The loops ignore the codes of their writes. NONE here shows that none was refused, because a
    // refused one would leave a place open.
    ASSERT_EQ(w.EndContainer(), MetaIoError::NONE);

    msgpack::object_handle handle =
        msgpack::unpack(reinterpret_cast<const char*>(w.bytes().data()), w.bytes().size());
    const msgpack::object& root = handle.get();
    ASSERT_EQ(root.type, msgpack::type::ARRAY);
    ASSERT_EQ(root.via.array.size, ints.size() + uints.size() + 3);
    std::size_t i = 0;
    for (std::int32_t v : ints) {
        // Reads into 64 bits, so a value decoded with the wrong sign or width cannot wrap round to
        // the expected 32-bit one.
        EXPECT_EQ(root.via.array.ptr[i++].as<std::int64_t>(), v);
    }
    for (std::uint32_t v : uints) {
        EXPECT_EQ(root.via.array.ptr[i++].as<std::uint64_t>(), v);
    }
    EXPECT_EQ(root.via.array.ptr[i++].as<float>(), -0.125f);
    EXPECT_EQ(root.via.array.ptr[i++].as<std::string>(), std::string(40, 's'));
    EXPECT_EQ(root.via.array.ptr[i++].as<bool>(), true);

    MemoryStream stream(w.bytes());
    MsgPackDataReader reader(stream);
    ASSERT_EQ(reader.BeginContainer(), MetaIoError::NONE);
    for (std::int32_t v : ints) {
        std::int32_t got = 0;
        ASSERT_EQ(reader.ReadI32(got), MetaIoError::NONE);
        EXPECT_EQ(got, v);
    }
    for (std::uint32_t v : uints) {
        std::uint32_t got = 0;
        ASSERT_EQ(reader.ReadU32(got), MetaIoError::NONE);
        EXPECT_EQ(got, v);
    }
    float f = 0;
    std::string s;
    bool b = false;
    EXPECT_EQ(reader.ReadFloat(f), MetaIoError::NONE);
    EXPECT_EQ(reader.ReadString(s), MetaIoError::NONE);
    EXPECT_EQ(reader.ReadBool(b), MetaIoError::NONE);
    EXPECT_EQ(f, -0.125f);
    EXPECT_EQ(s, std::string(40, 's'));
    EXPECT_TRUE(b);
    EXPECT_EQ(reader.EndContainer(), MetaIoError::NONE);
    // The array is all that was written, so the reader must stop exactly at the last byte.
    EXPECT_EQ(stream.Remaining(), 0u);
}

} // namespace
} // namespace game
