#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfNewsItem.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>
#include <vector>

namespace game {

// The list of news messages.
class ConfNews final : public RecordOf<ConfNews, ConfBase> {
public:
    static const RecordType& StaticType();

    std::vector<ConfNewsItem> items;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"items", &ConfNews::items},
    };

    bool operator==(const ConfNews&) const = default;

private:
    // Hides ConfBase's constant: this type's class id is StaticType().classId.
    static constexpr std::uint32_t STATIC_CLASS_ID = 0;
};

} // namespace game
