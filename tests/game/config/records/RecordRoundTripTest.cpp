#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/records/AutogenBundle.h"
#include "game/config/records/ConfControlType.h"
#include "game/config/records/ConfLootSpawn.h"
#include "game/config/records/ConfUnit.h"
#include "game/config/records/RecordList.h"
#include "game/config/sync/Meta.h"
#include "game/config/sync/MsgPackDataWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives every field of a record a value of its own, two elements to every list and fills
// nested records the same way, so that a field read into the wrong place shows.
class Filler final : public FieldVisitor {
public:
    void VisitInt32(std::string_view, std::int32_t& v) override { v = -std::int32_t(Next()) * 301; }
    void VisitUInt32(std::string_view, std::uint32_t& v) override { v = Next() * 70001; }
    void VisitFloat(std::string_view, float& v) override { v = float(Next()) + 0.25f; }
    void VisitBool(std::string_view, bool& v) override { v = Next() % 2 == 1; }
    void VisitString(std::string_view, std::string& v) override {
        v = "s" + std::to_string(Next()) + "\xC3\xA9";
    }
    void VisitRecord(std::string_view, SchemaRecord& r) override { r.VisitFields(*this); }
    void VisitInt32List(std::string_view, std::vector<std::int32_t>& l) override {
        l = {std::int32_t(Next()), -std::int32_t(Next()) * 1000};
    }
    void VisitFloatList(std::string_view, std::vector<float>& l) override {
        l = {float(Next()) / 8, -float(Next())};
    }
    void VisitStringList(std::string_view, std::vector<std::string>& l) override {
        l = {"", std::string(40, char('a' + Next() % 26))};
    }
    void VisitRecordList(std::string_view, RecordList& l) override {
        l.Clear();
        l.Append().VisitFields(*this);
        l.Append().VisitFields(*this);
    }

private:
    std::uint32_t Next() { return ++_counter; }
    std::uint32_t _counter = 0;
};

// Prints every field with its name, nested records in braces; two records that print the same
// hold the same values.
class Printer final : public FieldVisitor {
public:
    void VisitInt32(std::string_view n, std::int32_t& v) override { Put(n, std::to_string(v)); }
    void VisitUInt32(std::string_view n, std::uint32_t& v) override {
        Put(n, std::to_string(v) + "u");
    }
    void VisitFloat(std::string_view n, float& v) override { Put(n, std::to_string(v) + "f"); }
    void VisitBool(std::string_view n, bool& v) override { Put(n, v ? "true" : "false"); }
    void VisitString(std::string_view n, std::string& v) override { Put(n, '"' + v + '"'); }
    void VisitRecord(std::string_view n, SchemaRecord& r) override {
        Put(n, std::string(r.recordType().name) + "{");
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
    explicit VisitWriter(MsgPackDataWriter& w) : _w(w) {}

    void Record(SchemaRecord& r) {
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
        Ok(_w.BeginContainer(std::int32_t(l.size())));
        for (std::size_t i = 0; i < l.size(); ++i) {
            Record(l.at(i));
        }
        Ok(_w.EndContainer());
    }

private:
    static void Ok(MetaIoError err) { EXPECT_EQ(err, MetaIoError::NONE); }
    MsgPackDataWriter& _w;
};

std::string Print(SchemaRecord& r) {
    Printer p;
    r.VisitFields(p);
    return p.text;
}

Bytes WriteWithSync(IMetaStruct& record) {
    MsgPackDataWriter writer;
    EXPECT_EQ(Meta::SyncSafe(MetaSyncContext::NewForWrite(writer), record), MetaIoError::NONE);
    return writer.TakeBytes();
}

MetaIoError ReadInto(const Bytes& bytes, IMetaStruct& record) {
    MemoryStream stream(bytes);
    MsgPackDataReader reader(stream);
    return Meta::SyncSafe(MetaSyncContext::NewForRead(AutogenBundle::Factory(), reader), record);
}

TEST(RecordRoundTrip, EveryRecordTypeReadsBackWhatWasWritten) {
    for (const RecordType* type : AutogenBundle::types()) {
        SCOPED_TRACE(std::string(type->name));
        std::unique_ptr<SchemaRecord> source = type->create();
        const std::string empty = Print(*source);
        Filler filler;
        source->VisitFields(filler);
        const std::string filled = Print(*source);
        ASSERT_NE(filled, empty);

        // syncFields and the field walk agree on order, kinds and counts.
        Bytes bytes = WriteWithSync(*source);
        MsgPackDataWriter visitBytes;
        VisitWriter(visitBytes).Record(*source);
        EXPECT_EQ(bytes, Bytes(visitBytes.bytes().begin(), visitBytes.bytes().end()));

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
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            std::unique_ptr<SchemaRecord> target = type->create();
            EXPECT_NE(ReadInto(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)), *target),
                      MetaIoError::NONE);
        }
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            for (std::uint8_t poison : POISON) {
                Bytes corrupt = bytes;
                corrupt[at] = poison;
                std::unique_ptr<SchemaRecord> target = type->create();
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
    EXPECT_EQ(back, spawn);
}

// [id, strid, [id, strid, hp, regeneration, path, needShow, height], [0.2, 0.5]]
const Bytes UNIT = {0x94, 0x05, 0xA2, '@',  'u',  0x97, 0x06, 0xA2, '@',  'h',  0xCA, 0x42, 0xC8,
                    0x00, 0x00, 0x01, 0xA3, 'b',  'a',  'r',  0xC3, 0x02, 0x92, 0xCB, 0x3F, 0xC9,
                    0x99, 0x99, 0x99, 0x99, 0x99, 0x9A, 0xCA, 0x3F, 0x00, 0x00, 0x00};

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
    ASSERT_EQ(ReadInto({0x93, 0x01, 0xA0, 0xFF}, control), MetaIoError::NONE);
    EXPECT_EQ(control.type, 0xFFFFFFFFu);
    ASSERT_EQ(ReadInto({0x93, 0x01, 0xA0, 0x01}, control), MetaIoError::NONE);
    EXPECT_EQ(control.type, 1u);
}

} // namespace
} // namespace game
