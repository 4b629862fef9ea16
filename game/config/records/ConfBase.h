#pragma once

#include "game/config/records/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace game {

// The base of every record stored in the configuration bundle: its numeric and string ids.
class ConfBase : public SchemaRecord {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 176178415;
    static constexpr std::int32_t FIELDS_COUNT = 2;

    static const RecordType& StaticType();
    const RecordType& recordType() const override { return StaticType(); }

    std::int32_t getFieldsCount() const override { return FIELDS_COUNT; }
    std::int32_t getWritableFieldsCount() const override { return FIELDS_COUNT; }
    void syncFields(const MetaSyncContext& ctx) override;
    void reset() override;
    void VisitFields(FieldVisitor& visitor) override;
    bool ReadQuick(MsgPackQuickReader& in) override;
    // The fields alone, in the order of syncFields; records that hold this one read it so.
    bool ReadQuickFields(MsgPackQuickReader& in);

    bool operator==(const ConfBase&) const = default;

    std::uint32_t id = 0; // replaced after reading by the id of the bundle entry
    std::string strid;    // the record's string id, such as "@daily_rewards"
};

} // namespace game
