#pragma once

#include "game/config/records/RecordType.h"
#include "game/config/records/SchemaRecord.h"
#include "game/config/sync/MetaSyncContext.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace game {

// The factory of the configuration record types: class id to type and to a new empty record.
class AutogenBundle {
public:
    static constexpr std::uint32_t CLASS_ID_MASK = 0x0FFFFFFF;

    // A new, reset record of the type with that class id; empty for any other id.
    static std::unique_ptr<IMetaStruct> createById(std::uint32_t classId);
    // The same, as the record base that names its type and walks its fields.
    static std::unique_ptr<SchemaRecord> createRecord(std::uint32_t classId);
    // The record type of a class id; nullptr for any other id.
    static const RecordType* id2type(std::uint32_t classId);
    // The record type with that name ("ConfUnit"); nullptr for any other name.
    static const RecordType* typeByName(std::string_view name);
    // Every record type, ConfBase first.
    static std::span<const RecordType* const> types();
    // createById as the factory a reading context carries.
    static MetaFactory Factory();

    // The class id a type of that name has: the CRC-32 of the name, masked to 28 bits.
    static std::uint32_t ClassIdOf(std::string_view typeName);
};

} // namespace game
