#pragma once

#include "game/config/records/SchemaRecord.h"

#include <cstdint>

namespace game {

// A point or a set of three per-axis values.
class ConfVec3 final : public SchemaRecord {
public:
    static constexpr std::int32_t FIELDS_COUNT = 3;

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

    bool operator==(const ConfVec3&) const = default;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

} // namespace game
