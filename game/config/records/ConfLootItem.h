#pragma once

#include "game/config/records/ConfBase.h"

#include <cstdint>
#include <string>

namespace game {

// One loot template.
class ConfLootItem final : public ConfBase {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 117590126;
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

    bool operator==(const ConfLootItem&) const = default;

    std::string templatePath; // path of a loot template
};

} // namespace game
