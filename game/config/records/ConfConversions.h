#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfConversionItem.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>

namespace game {

// The attribution conversions.
class ConfConversions final : public RecordOf<ConfConversions, ConfBase> {
public:
    static constexpr std::uint32_t STATIC_CLASS_ID = 41931684;

    static const RecordType& StaticType();

    ConfConversionItem reward_video;
    ConfConversionItem interstitial;
    ConfConversionItem banner;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"reward_video", &ConfConversions::reward_video},
        Field{"interstitial", &ConfConversions::interstitial},
        Field{"banner", &ConfConversions::banner},
    };

    bool operator==(const ConfConversions&) const = default;
};

} // namespace game
