/*
 * Checks the record catalogue that AutogenBundle serves: class ids, base links, field counts, and
 * the order, name and kind of the fields. The table test looks up a type by id and by name,
 * creates a record from it and checks that the two agree. The layout test walks fresh records with
 * LayoutWriter, which turns the VisitFields calls into one line of text to compare with a stored
 * line. The expected tables are spelled out here, so a new type or field in the bundle needs a
 * matching change in them.
 */
#include "game/config/records/AutogenBundle.h"
#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfConversionItem.h"
#include "game/config/records/ConfConversions.h"
#include "game/config/records/ConfDailyRewardItem.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/config/records/ConfHealth.h"
#include "game/config/records/ConfLootItem.h"
#include "game/config/records/ConfLootSpawn.h"
#include "game/config/records/ConfStatisticItem.h"
#include "game/config/records/ConfStatistics.h"
#include "game/config/records/RecordList.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>

namespace game {
namespace {

// Keeps the low 28 bits of zlib's CRC-32, so a class id is at most 268435455. The table test sets
// this result beside AutogenBundle::ClassIdOf, so the stored number is checked by two separate
// calculations.
std::uint32_t Crc28(const std::string& text) {
    return std::uint32_t(
               crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size()))) &
           0x0FFFFFFF;
}

TEST(AutogenBundle, ClassIdsBasesAndFieldCounts) {
    struct Row {
        const char* name;
        std::uint32_t classId;
        const char* base;
        // Counts inherited fields too: ConfNews has 3, its own items plus id and strid from
        // ConfBase.
        std::int32_t fields;
    };
    const Row table[] = {
        {"ConfBase", 176178415, nullptr, 2},
        {"ConfVec3", 171493995, nullptr, 3},
        {"ConfNewsItem", 217205947, nullptr, 8},
        {"ConfNews", 132588510, "ConfBase", 3},
        {"ConfBotDifficulty", 93998808, "ConfBase", 6},
        {"ConfFinalJump", 195315637, "ConfBase", 4},
        {"ConfMainCamera", 98670756, "ConfBase", 4},
        {"ConfOpponents", 166921526, "ConfBase", 4},
        {"ConfDailyRewardItem", 159583256, "ConfBase", 4},
        {"ConfDailyRewards", 161331738, "ConfBase", 3},
        {"ConfStatisticItem", 50488016, "ConfBase", 4},
        {"ConfStatistics", 48670575, "ConfBase", 5},
        {"ConfConversionItem", 209226995, "ConfBase", 4},
        {"ConfConversions", 41931684, "ConfBase", 5},
        {"ConfUnit", 110081757, "ConfBase", 4},
        {"ConfHealth", 7263856, "ConfBase", 7},
        {"ConfControlType", 94638783, "ConfBase", 3},
        {"ConfLootItem", 117590126, "ConfBase", 3},
        {"ConfLootSpawn", 6530998, "ConfBase", 5},
    };
    // The loop visits only the rows, so without this check a type that is registered but has no
    // row would go unnoticed.
    ASSERT_EQ(AutogenBundle::types().size(), std::size(table));
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Crc28(row.name), row.classId);
        EXPECT_EQ(AutogenBundle::ClassIdOf(row.name), row.classId);
        const RecordType* type = AutogenBundle::id2type(row.classId);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->name, row.name);
        EXPECT_EQ(AutogenBundle::typeByName(row.name), type);
        if (row.base == nullptr) {
            EXPECT_EQ(type->base, nullptr);
        } else {
            ASSERT_NE(type->base, nullptr);
            EXPECT_EQ(type->base->name, row.base);
        }
        std::unique_ptr<IMetaStruct> record = AutogenBundle::createById(row.classId);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getFieldsCount(), row.fields);
        EXPECT_EQ(record->getWritableFieldsCount(), row.fields);
        auto* schema = dynamic_cast<SchemaRecord*>(record.get());
        ASSERT_NE(schema, nullptr);
        EXPECT_EQ(&schema->recordType(), type);
        // The C++ inheritance and the RecordType base chain describe the same relation and must
        // agree: both sides are false for ConfVec3 and ConfNewsItem, and true for the rows whose
        // base is ConfBase.
        EXPECT_EQ(dynamic_cast<ConfBase*>(record.get()) != nullptr,
                  type->IsA(ConfBase::StaticType()));
    }
}

// Compares the constant in each class with the id in its RecordType. The table test ties the
// RecordType ids to the name hash, so together they tie the constant to the class name.
TEST(AutogenBundle, StaticClassIds) {
    EXPECT_EQ(ConfBase::STATIC_CLASS_ID, ConfBase::StaticType().classId);
    EXPECT_EQ(ConfDailyRewardItem::STATIC_CLASS_ID, ConfDailyRewardItem::StaticType().classId);
    EXPECT_EQ(ConfDailyRewards::STATIC_CLASS_ID, ConfDailyRewards::StaticType().classId);
    EXPECT_EQ(ConfStatisticItem::STATIC_CLASS_ID, ConfStatisticItem::StaticType().classId);
    EXPECT_EQ(ConfStatistics::STATIC_CLASS_ID, ConfStatistics::StaticType().classId);
    EXPECT_EQ(ConfConversionItem::STATIC_CLASS_ID, ConfConversionItem::StaticType().classId);
    EXPECT_EQ(ConfConversions::STATIC_CLASS_ID, ConfConversions::StaticType().classId);
    EXPECT_EQ(ConfHealth::STATIC_CLASS_ID, ConfHealth::StaticType().classId);
    EXPECT_EQ(ConfLootItem::STATIC_CLASS_ID, ConfLootItem::StaticType().classId);
    EXPECT_EQ(ConfLootSpawn::STATIC_CLASS_ID, ConfLootSpawn::StaticType().classId);
}

TEST(AutogenBundle, UnknownIdsGiveNothing) {
    // The last id is ConfBase's with bit 28 set. Its low 28 bits are a known id, so it finds
    // nothing only if the lookup compares the whole value.
    for (std::uint32_t id : {0u, 1u, 0xFFFFFFFFu, 176178415u | 0x10000000u}) {
        EXPECT_EQ(AutogenBundle::createById(id), nullptr);
        EXPECT_EQ(AutogenBundle::id2type(id), nullptr);
    }
    EXPECT_EQ(AutogenBundle::typeByName("SchemaRecord"), nullptr);
    auto spawn = AutogenBundle::createById(6530998);
    ASSERT_NE(spawn, nullptr);
    // The cast to a reference throws std::bad_cast if this id made another class, so the line
    // checks the type as well as the empty list.
    EXPECT_TRUE(dynamic_cast<ConfLootSpawn&>(*spawn).templates.empty());
}

// Writes the layout of a record's array: each field as name:kind, in order, nested records by
// their type's name.
class LayoutWriter final : public FieldVisitor {
public:
    void VisitInt32(std::string_view n, std::int32_t&) override { Put(n, "i32"); }
    void VisitUInt32(std::string_view n, std::uint32_t&) override { Put(n, "u32"); }
    void VisitFloat(std::string_view n, float&) override { Put(n, "f32"); }
    void VisitBool(std::string_view n, bool&) override { Put(n, "bool"); }
    void VisitString(std::string_view n, std::string&) override { Put(n, "str"); }
    // Writes the type's name and does not go into the nested record: damping in ConfMainCamera
    // gives damping:ConfVec3, and ConfVec3 has its own entry in the expected layouts.
    void VisitRecord(std::string_view n, SchemaRecord& r) override { Put(n, r.recordType().name); }
    void VisitInt32List(std::string_view n, std::vector<std::int32_t>&) override {
        Put(n, "[i32]");
    }
    void VisitFloatList(std::string_view n, std::vector<float>&) override { Put(n, "[f32]"); }
    void VisitStringList(std::string_view n, std::vector<std::string>&) override {
        Put(n, "[str]");
    }
    // The name comes from the list's element type, not from an element, so it is there even for an
    // empty list such as templates in a new ConfLootSpawn.
    void VisitRecordList(std::string_view n, RecordList& l) override {
        Put(n, "[" + std::string(l.elementType().name) + "]");
    }
    std::string text;

private:
    // Puts a space before each entry but the first: id gives id:u32, then strid makes it id:u32
    // strid:str. The comparison is exact, so a stray space at either end would fail it.
    void Put(std::string_view name, std::string_view kind) {
        text += (text.empty() ? "" : " ") + std::string(name) + ":" + std::string(kind);
    }
};

// Bundles built earlier are read by position, so a field that moves, changes its kind or its
// name (which the record sources use) breaks them or their sources.
TEST(AutogenBundle, FieldLayoutsAsBundlesHaveThem) {
    // Inherited fields come first, so types based on ConfBase start with id:u32 strid:str. The
    // order of the map entries has no effect, since types are looked up by name; only the order
    // inside each string counts.
    const std::map<std::string_view, std::string> layouts = {
        {"ConfBase", "id:u32 strid:str"},
        {"ConfVec3", "x:f32 y:f32 z:f32"},
        {"ConfNewsItem", "id:u32 is_fake:bool title:str text:str signature:str start_stamp:u32 "
                         "end_stamp:u32 version:str"},
        {"ConfNews", "id:u32 strid:str items:[ConfNewsItem]"},
        {"ConfBotDifficulty", "id:u32 strid:str max_speed:f32 acceleration:f32 "
                              "distance_enabled:f32 distance_disabled:f32"},
        {"ConfFinalJump", "id:u32 strid:str effect_time:f32 max_fov:f32"},
        {"ConfMainCamera", "id:u32 strid:str target_offset:ConfVec3 damping:ConfVec3"},
        {"ConfOpponents", "id:u32 strid:str max_speed:[f32] nicknames:[str]"},
        {"ConfDailyRewardItem", "id:u32 strid:str items:[i32] value:f32"},
        {"ConfDailyRewards", "id:u32 strid:str items:[ConfDailyRewardItem]"},
        {"ConfStatisticItem", "id:u32 strid:str name:str checkpoints:[i32]"},
        {"ConfStatistics", "id:u32 strid:str session_start:ConfStatisticItem "
                           "level_finished:ConfStatisticItem ad_performed:ConfStatisticItem"},
        {"ConfConversionItem", "id:u32 strid:str name:str value:f32"},
        {"ConfConversions", "id:u32 strid:str reward_video:ConfConversionItem "
                            "interstitial:ConfConversionItem banner:ConfConversionItem"},
        {"ConfUnit", "id:u32 strid:str health:ConfHealth sectors:[f32]"},
        {"ConfHealth",
         "id:u32 strid:str hp:f32 regeneration:f32 healthBarPath:str needShow:bool height:f32"},
        {"ConfControlType", "id:u32 strid:str type:u32"},
        {"ConfLootItem", "id:u32 strid:str templatePath:str"},
        {"ConfLootSpawn", "id:u32 strid:str amount:i32 itemsCount:i32 templates:[ConfLootItem]"},
    };
    // With equal sizes and a successful find for each type, no entry can be left over for a type
    // that is gone, as long as type names are distinct.
    ASSERT_EQ(AutogenBundle::types().size(), layouts.size());
    for (const RecordType* type : AutogenBundle::types()) {
        SCOPED_TRACE(std::string(type->name));
        LayoutWriter layout;
        type->create()->VisitFields(layout);
        const auto expected = layouts.find(type->name);
        ASSERT_NE(expected, layouts.end());
        EXPECT_EQ(layout.text, expected->second);
    }
}

} // namespace
} // namespace game
