#pragma once

#include "game/services/AttributionPrefsHelper.h"

#include <memory>

namespace game {

class ConfStatisticItem;
class ConfStatistics;
class Configs;

// Counts lifetime events (session starts, finished levels, advertisements watched) and writes a
// log line when a count reaches one of the item's checkpoints.
class AttributionStatistics : public AttributionPrefsHelper {
public:
    static constexpr const char* RECORD_ID = "@statistics";

    explicit AttributionStatistics(Configs& configs); // throws when the record is missing
    explicit AttributionStatistics(std::shared_ptr<const ConfStatistics> record);

    // Counts one event of the item and returns the new count.
    int IncValue(const ConfStatisticItem& item) const;

    const ConfStatistics& conf; // the counters and their checkpoints

private:
    std::shared_ptr<const ConfStatistics> _record; // keeps conf alive
};

} // namespace game
