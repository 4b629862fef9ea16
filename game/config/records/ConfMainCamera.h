#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfVec3.h"

#include <cstdint>

namespace game {

// How the main camera follows its target.
class ConfMainCamera final : public ConfBase {
public:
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

    bool operator==(const ConfMainCamera&) const = default;

    ConfVec3 target_offset;
    ConfVec3 damping;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
