#pragma once

#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <string>

namespace game {

// One news message with its validity window.
class ConfNewsItem final : public RecordOf<ConfNewsItem, SchemaRecord> {
public:
    static const RecordType& StaticType();

    std::uint32_t id = 0;
    bool is_fake = false;
    std::string title;
    std::string text;
    std::string signature;
    std::uint32_t start_stamp = 0; // first moment it is shown
    std::uint32_t end_stamp = 0;   // last moment it is shown
    std::string version;

    // The fields in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"id", &ConfNewsItem::id},
        Field{"is_fake", &ConfNewsItem::is_fake},
        Field{"title", &ConfNewsItem::title},
        Field{"text", &ConfNewsItem::text},
        Field{"signature", &ConfNewsItem::signature},
        Field{"start_stamp", &ConfNewsItem::start_stamp},
        Field{"end_stamp", &ConfNewsItem::end_stamp},
        Field{"version", &ConfNewsItem::version},
    };

    bool operator==(const ConfNewsItem&) const = default;
};

} // namespace game
