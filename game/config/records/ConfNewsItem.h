#pragma once

#include "game/config/records/SchemaRecord.h"

#include <cstdint>
#include <string>

namespace game {

// One news message with its validity window.
class ConfNewsItem final : public SchemaRecord {
public:
    static constexpr std::int32_t FIELDS_COUNT = 8;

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

    bool operator==(const ConfNewsItem&) const = default;

    std::uint32_t id = 0;
    bool is_fake = false;
    std::string title;
    std::string text;
    std::string signature;
    std::uint32_t start_stamp = 0; // first moment it is shown
    std::uint32_t end_stamp = 0;   // last moment it is shown
    std::string version;
};

} // namespace game
