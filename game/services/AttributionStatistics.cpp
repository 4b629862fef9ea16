/*
 * Raises an item's stored counter by one per call and returns the new count, writing a log line
 * only when that count equals a checkpoint. Both constructors end in the one that throws on a null
 * record before conf is bound to it.
 */
#include "game/services/AttributionStatistics.h"

#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfStatistics.h"
#include "game/util/Log.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

std::shared_ptr<const ConfStatistics> Required(std::shared_ptr<const ConfStatistics> record) {
    if (!record) {
        throw std::runtime_error(std::string("Invalid config: ") +
                                 AttributionStatistics::RECORD_ID);
    }
    return record;
}

} // namespace

AttributionStatistics::AttributionStatistics(Configs& configs)
    : AttributionStatistics(configs.Get<ConfStatistics>(RECORD_ID)) {}

// conf must be bound before record is moved away, which the order of the members ensures: _record
// is declared after it.
AttributionStatistics::AttributionStatistics(std::shared_ptr<const ConfStatistics> record)
    : AttributionPrefsHelper("AttributionStatistics:"), conf(*Required(record)),
      _record(std::move(record)) {}

// A count stays at the largest int once there: a stored count may have been edited to it.
int AttributionStatistics::IncValue(const ConfStatisticItem& item) const {
    const int stored = GetValue(item.name);
    const int count = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
    SetValue(item.name, count);
    // The match is exact: with checkpoints 5 and 10, counts 6 to 9 log nothing.
    if (std::find(item.checkpoints.begin(), item.checkpoints.end(), count) !=
        item.checkpoints.end()) {
        Log::Info(PREFS_PREFIX + item.name + " - " + std::to_string(count));
    }
    return count;
}

} // namespace game
