#include "game/config/records/AutogenBundle.h"

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfBotDifficulty.h"
#include "game/config/records/ConfControlType.h"
#include "game/config/records/ConfConversionItem.h"
#include "game/config/records/ConfConversions.h"
#include "game/config/records/ConfDailyRewardItem.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/config/records/ConfFinalJump.h"
#include "game/config/records/ConfHealth.h"
#include "game/config/records/ConfLootItem.h"
#include "game/config/records/ConfLootSpawn.h"
#include "game/config/records/ConfMainCamera.h"
#include "game/config/records/ConfNews.h"
#include "game/config/records/ConfNewsItem.h"
#include "game/config/records/ConfOpponents.h"
#include "game/config/records/ConfStatisticItem.h"
#include "game/config/records/ConfStatistics.h"
#include "game/config/records/ConfUnit.h"
#include "game/config/records/ConfVec3.h"

#include <array>
#include <zlib.h>

namespace game {

namespace {

// Every record type of the configuration schema.
const std::array<const RecordType*, 19>& AllTypes() {
    static const std::array<const RecordType*, 19> types{
        &ConfBase::StaticType(),
        &ConfVec3::StaticType(),
        &ConfNewsItem::StaticType(),
        &ConfNews::StaticType(),
        &ConfBotDifficulty::StaticType(),
        &ConfFinalJump::StaticType(),
        &ConfMainCamera::StaticType(),
        &ConfOpponents::StaticType(),
        &ConfDailyRewardItem::StaticType(),
        &ConfDailyRewards::StaticType(),
        &ConfStatisticItem::StaticType(),
        &ConfStatistics::StaticType(),
        &ConfConversionItem::StaticType(),
        &ConfConversions::StaticType(),
        &ConfUnit::StaticType(),
        &ConfHealth::StaticType(),
        &ConfControlType::StaticType(),
        &ConfLootItem::StaticType(),
        &ConfLootSpawn::StaticType(),
    };
    return types;
}

} // namespace

// A new empty record for the class id, or nothing.
std::unique_ptr<IMetaStruct> AutogenBundle::createById(std::uint32_t classId) {
    return createRecord(classId);
}

// A new empty record for the class id, as the record base, or nothing.
std::unique_ptr<SchemaRecord> AutogenBundle::createRecord(std::uint32_t classId) {
    const RecordType* type = id2type(classId);
    return type != nullptr ? type->create() : nullptr;
}

// The record type with the class id, or nullptr. Every record decoding asks this, so the types
// are found in a small open-addressed table (one probe for nearly every id) instead of a walk.
const RecordType* AutogenBundle::id2type(std::uint32_t classId) {
    constexpr std::size_t SLOT_BITS = 6; // 64 slots for 19 types
    const auto slotOf = [](std::uint32_t id) {
        return std::size_t((id * 0x9E3779B1u) >> (32 - SLOT_BITS));
    };
    struct Slot {
        std::uint32_t classId = 0;
        const RecordType* type = nullptr; // nullptr: an empty slot
    };
    static const std::array<Slot, std::size_t(1) << SLOT_BITS> slots = [&] {
        std::array<Slot, std::size_t(1) << SLOT_BITS> table{};
        for (const RecordType* type : AllTypes()) {
            std::size_t at = slotOf(type->classId);
            while (table[at].type != nullptr) {
                at = (at + 1) & (table.size() - 1);
            }
            table[at] = {type->classId, type};
        }
        return table;
    }();
    for (std::size_t at = slotOf(classId);; at = (at + 1) & (slots.size() - 1)) {
        const Slot& slot = slots[at];
        if (slot.type == nullptr || slot.classId == classId) {
            return slot.type;
        }
    }
}

// The record type with the name, or nullptr.
const RecordType* AutogenBundle::typeByName(std::string_view name) {
    for (const RecordType* type : AllTypes()) {
        if (type->name == name) {
            return type;
        }
    }
    return nullptr;
}

// Every record type.
std::span<const RecordType* const> AutogenBundle::types() {
    return AllTypes();
}

// createById as a context's factory.
MetaFactory AutogenBundle::Factory() {
    return &createById;
}

// CRC-32 of the name's bytes, low 28 bits.
std::uint32_t AutogenBundle::ClassIdOf(std::string_view typeName) {
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(typeName.data()), uInt(typeName.size()));
    return std::uint32_t(crc) & CLASS_ID_MASK;
}

} // namespace game
