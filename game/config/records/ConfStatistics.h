/*
 * Groups three analytics counters, each a nested record with its own name and checkpoints, into
 * one record that RecordOf reads, resets and walks through FIELDS.
 */
#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/ConfStatisticItem.h"
#include "game/config/records/RecordFields.h"

#include <cstdint>

namespace game {

// The analytics checkpoints.
class ConfStatistics final : public RecordOf<ConfStatistics, ConfBase> {
public:
    // The same literal is passed to RecordType in StaticType(), so the two must change together.
    static constexpr std::uint32_t STATIC_CLASS_ID = 48670575;

    static const RecordType& StaticType();

    // Held by value, so a counter is never absent: after reset() its name and checkpoints are
    // empty.
    ConfStatisticItem session_start;
    ConfStatisticItem level_finished;
    ConfStatisticItem ad_performed;

    // The fields after ConfBase's, in the order of the record's array.
    static constexpr auto FIELDS = std::tuple{
        Field{"session_start", &ConfStatistics::session_start},
        Field{"level_finished", &ConfStatistics::level_finished},
        Field{"ad_performed", &ConfStatistics::ad_performed},
    };

    bool operator==(const ConfStatistics&) const = default;
};

} // namespace game
