#pragma once

#include "game/services/AttributionPrefsHelper.h"

#include <memory>

namespace game {

class ConfConversionItem;
class ConfConversions;
class Configs;

// Turns advertisement impressions into conversion points: every `value` units of an item make
// one point, added to "collected_points"; the units left over stay on the item.
class AttributionConversions : public AttributionPrefsHelper {
public:
    static constexpr const char* RECORD_ID = "@conversions";
    static constexpr const char* COLLECTED_POINTS = "collected_points";
    static constexpr const char* SENT_POINTS = "sent_points"; // declared; nothing uses it yet

    explicit AttributionConversions(Configs& configs); // throws when the record is missing
    explicit AttributionConversions(std::shared_ptr<const ConfConversions> record);

    // Adds amount units (rounded up) to the item and collects the points they complete.
    void IncValue(const ConfConversionItem& item, float amount) const;

    const ConfConversions& conf;

private:
    std::shared_ptr<const ConfConversions> _record;
};

} // namespace game
