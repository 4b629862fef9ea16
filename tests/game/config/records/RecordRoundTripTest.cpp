/*
 * Runs config records through MessagePack writing and reading and checks that nothing is lost,
 * misplaced or wrongly accepted. A filling visitor sets a record's fields through VisitFields,
 * WriteWithSync turns the record into bytes, ReadInto or ReadFull loads them into another record,
 * and Printer turns records into text that can be compared without knowing their types.
 * Hand-written byte arrays pin down error codes and conversions that a round trip alone would not
 * reach. The last two tests hold ReadQuick against the full reader, which serves as the reference
 * for values, error codes and the position reached.
 */
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/reader/MsgPackQuickReader.h"
#include "game/config/records/AutogenBundle.h"
#include "game/config/records/ConfControlType.h"
#include "game/config/records/ConfLootSpawn.h"
#include "game/config/records/ConfUnit.h"
#include "game/config/records/RecordList.h"
#include "game/config/sync/Meta.h"
#include "game/config/sync/MsgPackDataWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives every field of a record a value of its own, two elements to every list and fills
// nested records the same way, so that a field read into the wrong place shows.
class Filler final : public FieldVisitor {
public:
    // The first value is -301, which is negative and too large for one byte, so sign and width
    // both matter in the encoding.
    void VisitInt32(std::string_view, std::int32_t& v) override { v = -std::int32_t(Next()) * 301; }
    // Even the smallest value, 70001, exceeds 65535 and so needs a 32-bit integer.
    void VisitUInt32(std::string_view, std::uint32_t& v) override { v = Next() * 70001; }
    // A quarter is exact in binary, so the value comes back bit for bit and prints without
    // rounding: counter 3 gives 3.250000.
    void VisitFloat(std::string_view, float& v) override { v = float(Next()) + 0.25f; }
    // Odd counters give true, so two bool fields visited one after the other get different values
    // and a swap shows.
    void VisitBool(std::string_view, bool& v) override { v = Next() % 2 == 1; }
    void VisitString(std::string_view, std::string& v) override {
        // The two bytes at the end form one valid UTF-8 character, which puts bytes above 127 into
        // every string field.
        v = "s" + std::to_string(Next()) + "\xC3\xA9";
    }
    // The nested record is filled by this same visitor, so its values continue the parent's
    // counter instead of starting again at 1.
    void VisitRecord(std::string_view, SchemaRecord& r) override { r.VisitFields(*this); }
    void VisitInt32List(std::string_view, std::vector<std::int32_t>& l) override {
        // Elements of a braced list are evaluated left to right, so the result is fixed: if the
        // counter stood at 3, the list becomes {4, -5000}.
        l = {std::int32_t(Next()), -std::int32_t(Next()) * 1000};
    }
    void VisitFloatList(std::string_view, std::vector<float>& l) override {
        l = {float(Next()) / 8, -float(Next())};
    }
    void VisitStringList(std::string_view, std::vector<std::string>& l) override {
        // An empty text and one of 40 bytes cover both ends: a one-byte MessagePack string header
        // holds lengths up to 31, so the second needs a longer header.
        l = {"", std::string(40, char('a' + Next() % 26))};
    }
    void VisitRecordList(std::string_view, RecordList& l) override {
        // Clearing first keeps the count at two even if the list already had elements.
        l.Clear();
        l.Append().VisitFields(*this);
        l.Append().VisitFields(*this);
    }

private:
    // Increments before returning, so the first value is 1 and the numbers derived from it differ
    // from a zero default.
    std::uint32_t Next() { return ++_counter; }
    std::uint32_t _counter = 0;
};

// Prints every field with its name, nested records in braces; two records that print the same
// hold the same values.
class Printer final : public FieldVisitor {
public:
    void VisitInt32(std::string_view n, std::int32_t& v) override { Put(n, std::to_string(v)); }
    void VisitUInt32(std::string_view n, std::uint32_t& v) override {
        // The suffix keeps a signed and an unsigned field with the same number apart in the text;
        // floats get an f for the same reason.
        Put(n, std::to_string(v) + "u");
    }
    void VisitFloat(std::string_view n, float& v) override { Put(n, std::to_string(v) + "f"); }
    void VisitBool(std::string_view n, bool& v) override { Put(n, v ? "true" : "false"); }
    void VisitString(std::string_view n, std::string& v) override { Put(n, '"' + v + '"'); }
    void VisitRecord(std::string_view n, SchemaRecord& r) override {
        Put(n, std::string(r.recordType().name) + "{");
        // The nested fields go to this same visitor and so land in text between the opening and
        // the closing brace.
        r.VisitFields(*this);
        text += "} ";
    }
    void VisitInt32List(std::string_view n, std::vector<std::int32_t>& l) override {
        Put(n, "[");
        for (auto v : l) {
            text += std::to_string(v) + " ";
        }
        text += "] ";
    }
    void VisitFloatList(std::string_view n, std::vector<float>& l) override {
        Put(n, "[");
        for (auto v : l) {
            text += std::to_string(v) + " ";
        }
        text += "] ";
    }
    void VisitStringList(std::string_view n, std::vector<std::string>& l) override {
        Put(n, "[");
        for (auto& v : l) {
            text += '"' + v + "\" ";
        }
        text += "] ";
    }
    void VisitRecordList(std::string_view n, RecordList& l) override {
        // The element type's name is printed even for an empty list, so lists of different record
        // types never look alike.
        Put(n, std::string(l.elementType().name) + "[");
        for (std::size_t i = 0; i < l.size(); ++i) {
            text += "{";
            l.at(i).VisitFields(*this);
            text += "} ";
        }
        text += "] ";
    }
    std::string text;

private:
    void Put(std::string_view name, const std::string& value) {
        text += std::string(name) + "=" + value + " ";
    }
};

// Writes a record in the order its fields are visited, independently of syncFields, and counts
// the fields of every array so that they can be checked against getFieldsCount().
class VisitWriter final : public FieldVisitor {
public:
    // Keeps only a reference, so the writer has to outlive this object.
    explicit VisitWriter(MsgPackDataWriter& w) : _w(w) {}

    void Record(SchemaRecord& r) {
        // The array header goes out before the fields and takes its count from getFieldsCount(),
        // while the fields themselves come from VisitFields. Nested records return here through
        // VisitRecord, so each level is checked, and the record's name in the message tells which
        // one disagreed.
        EXPECT_EQ(_w.BeginContainer(r.getFieldsCount()), MetaIoError::NONE) << r.recordType().name;
        r.VisitFields(*this);
        EXPECT_EQ(_w.EndContainer(), MetaIoError::NONE) << r.recordType().name;
    }
    void VisitInt32(std::string_view, std::int32_t& v) override { Ok(_w.WriteI32(v)); }
    void VisitUInt32(std::string_view, std::uint32_t& v) override { Ok(_w.WriteU32(v)); }
    void VisitFloat(std::string_view, float& v) override { Ok(_w.WriteFloat(v)); }
    void VisitBool(std::string_view, bool& v) override { Ok(_w.WriteBool(v)); }
    void VisitString(std::string_view, std::string& v) override { Ok(_w.WriteString(v)); }
    void VisitRecord(std::string_view, SchemaRecord& r) override { Record(r); }
    void VisitInt32List(std::string_view, std::vector<std::int32_t>& l) override {
        Ok(_w.BeginContainer(std::int32_t(l.size())));
        for (auto v : l) {
            Ok(_w.WriteI32(v));
        }
        Ok(_w.EndContainer());
    }
    void VisitFloatList(std::string_view, std::vector<float>& l) override {
        Ok(_w.BeginContainer(std::int32_t(l.size())));
        for (auto v : l) {
            Ok(_w.WriteFloat(v));
        }
        Ok(_w.EndContainer());
    }
    void VisitStringList(std::string_view, std::vector<std::string>& l) override {
        Ok(_w.BeginContainer(std::int32_t(l.size())));
        for (auto& v : l) {
            Ok(_w.WriteString(v));
        }
        Ok(_w.EndContainer());
    }
    void VisitRecordList(std::string_view, RecordList& l) override {
        // A record list becomes an array of arrays: the outer header holds the number of elements,
        // and Record writes a header of its own for each one.
        Ok(_w.BeginContainer(std::int32_t(l.size())));
        for (std::size_t i = 0; i < l.size(); ++i) {
            Record(l.at(i));
        }
        Ok(_w.EndContainer());
    }

private:
    // A non-fatal check, so writing goes on after an error and the later byte comparison still
    // runs.
    static void Ok(MetaIoError err) { EXPECT_EQ(err, MetaIoError::NONE); }
    MsgPackDataWriter& _w;
};

// Takes a non-const reference because visitors receive fields as mutable references; Printer
// itself changes nothing.
std::string Print(SchemaRecord& r) {
    Printer p;
    r.VisitFields(p);
    return p.text;
}

// Uses EXPECT because the fatal ASSERT macros work only in functions returning void. After a
// failed write the caller still gets bytes, with the failure already recorded.
Bytes WriteWithSync(IMetaStruct& record) {
    MsgPackDataWriter writer;
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), record), MetaIoError::NONE);
    return writer.TakeBytes();
}

// Builds a new stream and reader on each call, so reading starts at the first byte even when the
// target record is reused. The code is returned unchecked because some callers expect an error.
MetaIoError ReadInto(const Bytes& bytes, IMetaStruct& record) {
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    return Meta::SyncSafe(MetaSyncContext::NewForRead(AutogenBundle::Factory(), reader), record);
}

TEST(RecordRoundTrip, EveryRecordTypeReadsBackWhatWasWritten) {
    for (const RecordType* type : AutogenBundle::types()) {
        SCOPED_TRACE(std::string(type->name));
        std::unique_ptr<SchemaRecord> source = type->create();
        // Taken before filling, as the reference for what reset() must bring back at the end.
        const std::string empty = Print(*source);
        Filler filler;
        source->VisitFields(filler);
        const std::string filled = Print(*source);
        // If the filler changed nothing, the comparisons below would compare empty records and
        // prove nothing, so the test stops here. A record type without fields would stop it as
        // well.
        ASSERT_NE(filled, empty);

        // syncFields and the field walk agree on order, kinds and counts.
        Bytes bytes = WriteWithSync(*source);
        MsgPackDataWriter visitBytes;
        VisitWriter(visitBytes).Record(*source);
        EXPECT_EQ(bytes, Bytes(visitBytes.bytes().begin(), visitBytes.bytes().end()));

        // The source came from type->create() but the target is made from the class id, so the
        // lookup by id is exercised too.
        std::unique_ptr<SchemaRecord> target = AutogenBundle::createRecord(type->classId);
        ASSERT_EQ(ReadInto(bytes, *target), MetaIoError::NONE);
        EXPECT_EQ(Print(*target), filled);

        // A second read into the same object gives the same record, not doubled lists.
        ASSERT_EQ(ReadInto(bytes, *target), MetaIoError::NONE);
        EXPECT_EQ(Print(*target), filled);

        // reset() empties everything again.
        target->reset();
        EXPECT_EQ(Print(*target), empty);
    }
}

// Every cut and many single-byte corruptions of real records must give a code, never a crash, an
// endless loop or a huge allocation (the test runs under the sanitizers).
TEST(RecordRoundTrip, CorruptedRecordsFailCleanly) {
    // In MessagePack some of these bytes, such as 0xDB and 0xDD, announce a 32-bit length, so
    // whatever follows them is taken as a possibly enormous size.
    const std::uint8_t POISON[] = {0x00, 0x7F, 0x90, 0x9F, 0xC0, 0xC1,
                                   0xCA, 0xDB, 0xDD, 0xDF, 0xFF};
    for (const char* name : {"ConfNews", "ConfStatistics", "ConfUnit", "ConfLootSpawn"}) {
        SCOPED_TRACE(name);
        const RecordType* type = AutogenBundle::typeByName(name);
        ASSERT_NE(type, nullptr);
        std::unique_ptr<SchemaRecord> source = type->create();
        Filler filler;
        source->VisitFields(filler);
        const Bytes bytes = WriteWithSync(*source);
        // Covers every proper prefix, from no bytes at all to all but the last one. Each must
        // fail, because the array headers promise more than is left.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            std::unique_ptr<SchemaRecord> target = type->create();
            EXPECT_NE(ReadInto(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)), *target),
                      MetaIoError::NONE);
        }
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (std::uint8_t poison : POISON) {
                // Starts from the intact bytes each time, so exactly one position is replaced and
                // corruptions don't pile up.
                Bytes corrupt = bytes;
                corrupt[at] = poison;
                std::unique_ptr<SchemaRecord> target = type->create();
                // The result can't be predicted: a poison byte may equal the original or merely
                // change a number, which still leaves a readable record.
                ReadInto(corrupt, *target); // any code will do
            }
        }
    }
}

TEST(RecordRoundTrip, TypedRecordsCompareEqualAfterTheTrip) {
    ConfLootSpawn spawn;
    spawn.id = 12;
    spawn.strid = "@coins_small";
    spawn.amount = 30;
    spawn.itemsCount = -4;
    spawn.templates.resize(2);
    spawn.templates[0].templatePath = "Loot/Coin";
    spawn.templates[1].templatePath = "Loot/Key";
    ConfLootSpawn back;
    ASSERT_EQ(ReadInto(WriteWithSync(spawn), back), MetaIoError::NONE);
    // Compares with the record's own equality operator instead of the printed text, including the
    // negative itemsCount and the two nested templates.
    EXPECT_EQ(back, spawn);
}

// [id, strid, [id, strid, hp, regeneration, path, needShow, height], [0.2, 0.5]]
const Bytes UNIT = {0x94, 0x05, 0xA2, '@',  'u',  0x97, 0x06, 0xA2, '@',  'h',  0xCA, 0x42, 0xC8,
                    0x00, 0x00, 0x01, 0xA3, 'b',  'a',  'r',  0xC3, 0x02, 0x92, 0xCB, 0x3F, 0xC9,
                    0x99, 0x99, 0x99, 0x99, 0x99, 0x9A, 0xCA, 0x3F, 0x00, 0x00, 0x00};

// The input mixes encodings on purpose: regeneration and height arrive as the integers 1 and 2 but
// end up as floats, and the sectors hold one 64-bit and one 32-bit float. The 64-bit 0.2 has to be
// narrowed to the same value as the literal 0.2f.
TEST(RecordSchemas, UnitWithNestedHealthAndSectors) {
    ConfUnit unit;
    ASSERT_EQ(ReadInto(UNIT, unit), MetaIoError::NONE);
    EXPECT_EQ(unit.id, 5u);
    EXPECT_EQ(unit.strid, "@u");
    EXPECT_EQ(unit.health.id, 6u);
    EXPECT_EQ(unit.health.strid, "@h");
    EXPECT_EQ(unit.health.hp, 100.0f);
    EXPECT_EQ(unit.health.regeneration, 1.0f);
    EXPECT_EQ(unit.health.healthBarPath, "bar");
    EXPECT_TRUE(unit.health.needShow);
    EXPECT_EQ(unit.health.height, 2.0f);
    EXPECT_EQ(unit.sectors, (std::vector<float>{0.2f, 0.5f}));
}

TEST(RecordSchemas, RequiredFieldsAndFieldConversions) {
    struct Case {
        const char* what;
        std::uint32_t classId;
        Bytes bytes;
        MetaIoError expected;
    };
    // Two kinds of shortness give different codes. A header that announces too few fields, 4 where
    // the loot spawn needs 5, is DATA_MISSING, while a header that announces 7 fields followed by
    // only one runs out of bytes and is FAIL_READ. Fields beyond the known ones are no error.
    const std::vector<Case> cases = {
        {"loot spawn without its templates",
         ConfLootSpawn::STATIC_CLASS_ID,
         {0x94, 0x01, 0xA0, 0x02, 0x03},
         MetaIoError::DATA_MISSING},
        {"loot spawn with a string for templates",
         ConfLootSpawn::STATIC_CLASS_ID,
         {0x95, 0x01, 0xA0, 0x02, 0x03, 0xA0},
         MetaIoError::TYPE_DONT_MATCH},
        {"unit whose health is a number",
         ConfUnit::StaticType().classId,
         {0x94, 0x01, 0xA0, 0x07, 0x90},
         MetaIoError::TYPE_DONT_MATCH},
        {"unit cut inside its health",
         ConfUnit::StaticType().classId,
         {0x94, 0x01, 0xA0, 0x97, 0x06},
         MetaIoError::FAIL_READ},
        {"record that is not an array",
         ConfBase::STATIC_CLASS_ID,
         {0x01},
         MetaIoError::TYPE_DONT_MATCH},
        {"nothing at all", ConfBase::STATIC_CLASS_ID, {}, MetaIoError::FAIL_READ},
        {"record with an extra trailing field",
         ConfBase::STATIC_CLASS_ID,
         {0x93, 0x01, 0xA1, 'x', 0xC0},
         MetaIoError::NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<IMetaStruct> record = AutogenBundle::createById(c.classId);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(ReadInto(c.bytes, *record), c.expected);
    }

    ConfControlType control;
    // 0xFF is the MessagePack integer -1. Read into the unsigned field it wraps to 0xFFFFFFFF
    // instead of being refused.
    ASSERT_EQ(ReadInto({0x93, 0x01, 0xA0, 0xFF}, control), MetaIoError::NONE);
    EXPECT_EQ(control.type, 0xFFFFFFFFu);
    // Reads into the same object again, so the large value from before must be overwritten.
    ASSERT_EQ(ReadInto({0x93, 0x01, 0xA0, 0x01}, control), MetaIoError::NONE);
    EXPECT_EQ(control.type, 1u);
}

// Values of every encoding a field can be given: integers of every width and sign, texts of
// every raw size with and without bytes above 127, lists short and long.
class RandomFiller final : public FieldVisitor {
public:
    // The seed fixes the integer sequence, so a failing case comes back on the next run.
    explicit RandomFiller(std::uint32_t seed) : _rng(seed) {}

    void VisitInt32(std::string_view, std::int32_t& v) override {
        // The right shift keeps the sign and shrinks the magnitude: a shift of 0 leaves the full
        // 32-bit range, while a shift of 31 leaves only 0 or -1.
        v = std::int32_t(_rng()) >> (_rng() % 32);
    }
    void VisitUInt32(std::string_view, std::uint32_t& v) override {
        // The first remainder gives 0 to 32 and the second folds 32 back to 0. The shift therefore
        // stays below 32, as the language requires, and full-width values come up twice as often
        // as any other shift.
        v = _rng() >> (_rng() % 33 % 32);
    }
    void VisitFloat(std::string_view, float& v) override {
        v = std::uniform_real_distribution<float>(-1e6f, 1e6f)(_rng);
    }
    void VisitBool(std::string_view, bool& v) override { v = _rng() % 2 == 1; }
    void VisitString(std::string_view, std::string& v) override { v = Text(); }
    void VisitRecord(std::string_view, SchemaRecord& r) override { r.VisitFields(*this); }
    void VisitInt32List(std::string_view, std::vector<std::int32_t>& l) override {
        // Count() is drawn once, in the loop's initialiser. Elements are added to what the list
        // holds, so the record should be freshly created.
        for (std::size_t n = Count(); n > 0; --n) {
            l.push_back(std::int32_t(_rng()) >> (_rng() % 32));
        }
    }
    void VisitFloatList(std::string_view, std::vector<float>& l) override {
        for (std::size_t n = Count(); n > 0; --n) {
            l.push_back(float(_rng() % 1000) / 7.0f);
        }
    }
    void VisitStringList(std::string_view, std::vector<std::string>& l) override {
        for (std::size_t n = Count(); n > 0; --n) {
            l.push_back(Text());
        }
    }
    void VisitRecordList(std::string_view, RecordList& l) override {
        // The division keeps nested data small: counts of 0 to 5 become 0 or 1, and 16 to 23
        // become 4 or 5.
        for (std::size_t n = Count() / 4; n > 0; --n) {
            l.Append().VisitFields(*this);
        }
    }

private:
    // One list in four gets 16 to 23 elements and the rest 0 to 5. A one-byte array header holds
    // at most 15, so 16 is the first size that needs the longer one.
    std::size_t Count() { return _rng() % 4 == 0 ? 16 + _rng() % 8 : _rng() % 6; } // Array16 too
    std::string Text() {
        // One text in eight has 32 to 51 bytes, past the 31 that a one-byte header can hold; the
        // others have 0 to 23. The x is only a placeholder that the loop below replaces.
        std::string text(_rng() % 8 == 0 ? 32 + _rng() % 20 : _rng() % 24, 'x'); // Raw16 too
        for (char& c : text) {
            c = char('a' + _rng() % 26);
        }
        // The empty check has to come first, since the remainder by text.size() would otherwise
        // divide by zero.
        if (!text.empty() && _rng() % 16 == 0) {
            // 0xC3 opens a two-byte UTF-8 character, but here only a letter or the end of the text
            // can follow, so the text is invalid.
            text[_rng() % text.size()] = char(0xC3); // needs the full reader's repair
        }
        return text;
    }

    std::mt19937 _rng;
};

// The outcome of one full read; position is where the stream stood afterwards, to be compared with
// the quick reader's Consumed().
struct FullRead {
    MetaIoError err;
    std::string printed;
    std::uint64_t position;
};

// Does the same read as ReadInto but keeps the stream at hand to report its position. The record
// is printed even after an error, so look at err before using the text.
FullRead ReadFull(const Bytes& bytes, SchemaRecord& record) {
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    const MetaIoError err =
        Meta::SyncSafe(MetaSyncContext::NewForRead(AutogenBundle::Factory(), reader), record);
    return {err, Print(record), stream.Position()};
}

// The quick reader either declines or gives what the full reader gives: the same values and the
// same end of the record. Checked on whole records, on every cut of them and on single-byte
// corruptions; after declining, a successful full read of the half-read record gives what it gives
// for a new one.
TEST(RecordQuickRead, GivesWhatTheFullReadGivesOrDeclines) {
    const std::uint8_t POISON[] = {0x05, 0x7F, 0x93, 0xA5, 0xC0, 0xC1, 0xC3,
                                   0xCB, 0xCE, 0xCF, 0xD2, 0xDA, 0xDC, 0xFF};
    std::size_t quick = 0;
    std::size_t declined = 0;
    const auto check = [&](const RecordType& type, const Bytes& bytes) {
        std::unique_ptr<SchemaRecord> fresh = type.create();
        // The full read into a fresh record comes first and is the reference for both branches
        // below.
        const FullRead full = ReadFull(bytes, *fresh);
        std::unique_ptr<SchemaRecord> record = type.create();
        MsgPackQuickReader in(bytes);
        if (record->ReadQuick(in)) {
            ++quick;
            // Accepting input that the full reader refuses would be as wrong as returning other
            // values.
            EXPECT_EQ(full.err, MetaIoError::NONE);
            EXPECT_EQ(Print(*record), full.printed);
            // A corrupted count or length can end the record before the input does, so the end
            // position is compared as well as the values.
            EXPECT_EQ(in.Consumed(), full.position);
        } else {
            ++declined;
            // Deliberately reuses the record that the quick reader may have partly filled:
            // leftovers such as list elements must not survive into the full read.
            const FullRead again = ReadFull(bytes, *record);
            EXPECT_EQ(again.err, full.err);
            if (full.err == MetaIoError::NONE) { // a failed read leaves the record undefined
                EXPECT_EQ(again.printed, full.printed);
                EXPECT_EQ(again.position, full.position);
            }
        }
    };
    for (const RecordType* type : AutogenBundle::types()) {
        SCOPED_TRACE(std::string(type->name));
        for (std::uint32_t seed = 1; seed <= 24; ++seed) {
            std::unique_ptr<SchemaRecord> source = type->create();
            // Mixing in the class id gives each record type its own sequence for the same seed.
            RandomFiller filler(seed * 7919u + type->classId);
            source->VisitFields(filler);
            const Bytes bytes = WriteWithSync(*source);
            check(*type, bytes);
            // Cuts are tried for the first two seeds only and corruptions for the first alone, as
            // they multiply quickly: a 200-byte record gives 200 cuts and, with 14 poison bytes,
            // 2800 corruptions.
            if (seed > 2) {
                continue;
            }
            for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
                check(*type, Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
            }
            for (std::size_t at = 0; at < bytes.size() && seed == 1; ++at) {
                for (std::uint8_t poison : POISON) {
                    Bytes corrupt = bytes;
                    corrupt[at] = poison;
                    check(*type, corrupt);
                }
            }
        }
    }
    // Both ways were really taken.
    EXPECT_GT(quick, 1000u);
    // Without these two limits, a quick reader that declined everything would pass every check
    // above.
    EXPECT_GT(declined, 1000u);
}

// The shapes the quick reader takes and those it leaves to the full reader.
TEST(RecordQuickRead, TakesOnlyTheWritersShapes) {
    struct Case {
        const char* what;
        Bytes bytes;
        // False means only that the quick reader hands the input over, not that the input is
        // invalid. The extra field is declined here, yet the full reader accepts one after a
        // ConfBase.
        bool quick;
    };
    // ConfControlType: [id, strid, type]
    const std::vector<Case> cases = {
        {"fixnums and a fixraw", {0x93, 0x01, 0xA1, 'a', 0x02}, true},
        {"every integer width", {0x93, 0xCE, 0, 1, 0, 0, 0xA0, 0xD1, 0xFF, 0x00}, true},
        {"a negative type as unsigned", {0x93, 0xE0, 0xA0, 0xD2, 0x80, 0, 0, 0}, true},
        {"a Raw16 text", {0x93, 0x01, 0xDA, 0x00, 0x01, 'a', 0x02}, true},
        {"a 64-bit id", {0x93, 0xCF, 0, 0, 0, 0, 0, 0, 0, 1, 0xA0, 0x02}, false},
        {"a text to repair", {0x93, 0x01, 0xA1, 0xC3, 0x02}, false},
        {"an extra field", {0x94, 0x01, 0xA0, 0x02, 0x03}, false},
        {"a missing field", {0x92, 0x01, 0xA0}, false},
        {"a record as Array16", {0xDC, 0x00, 0x03, 0x01, 0xA0, 0x02}, false},
        {"an integer cut short", {0x93, 0x01, 0xA0, 0xCD, 0x01}, false},
        {"a text cut short", {0x93, 0x01, 0xA3, 'a'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfControlType record;
        MsgPackQuickReader in(c.bytes);
        EXPECT_EQ(record.ReadQuick(in), c.quick);
        if (c.quick) {
            ConfControlType full;
            // The expected values come from the full reader instead of being spelled out. In the
            // row with every integer width, for example, the id is 65536 and the type is -256
            // stored as unsigned, and both readers must agree on that.
            const FullRead read = ReadFull(c.bytes, full);
            ASSERT_EQ(read.err, MetaIoError::NONE);
            EXPECT_EQ(record, full);
            // Each accepted row is exactly one record long, so the quick reader must have used up
            // all of its bytes.
            EXPECT_EQ(in.Consumed(), c.bytes.size());
        }
    }
}

} // namespace
} // namespace game
