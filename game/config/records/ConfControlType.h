#pragma once

#include "game/config/records/ConfBase.h"

#include <cstdint>

namespace game {

// The control scheme of the player.
class ConfControlType final : public ConfBase {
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

    bool operator==(const ConfControlType&) const = default;

    std::uint32_t type = 0; // a ControlType value: 0 buttons, 1 slider, 2 hold

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
