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

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <string>

namespace game {
namespace {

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
        EXPECT_EQ(dynamic_cast<ConfBase*>(record.get()) != nullptr,
                  type->IsA(ConfBase::StaticType()));
    }
}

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
    for (std::uint32_t id : {0u, 1u, 0xFFFFFFFFu, 176178415u | 0x10000000u}) {
        EXPECT_EQ(AutogenBundle::createById(id), nullptr);
        EXPECT_EQ(AutogenBundle::id2type(id), nullptr);
    }
    EXPECT_EQ(AutogenBundle::typeByName("SchemaRecord"), nullptr);
    auto spawn = AutogenBundle::createById(6530998);
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(dynamic_cast<ConfLootSpawn&>(*spawn).templates.empty());
}

} // namespace
} // namespace game
