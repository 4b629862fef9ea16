#pragma once

#include "game/config/records/ConfBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One analytics counter and the values at which it reports.
class ConfStatisticItem final : public ConfBase {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 50488016;
    static constexpr std::int32_t FIELDS_COUNT = 4;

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

    bool operator==(const ConfStatisticItem&) const = default;

    std::string name;
    std::vector<std::int32_t> checkpoints;
};

} // namespace game
