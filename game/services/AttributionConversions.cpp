/*
 * Adds units to an item's stored counter and moves the full blocks among them into one shared
 * points counter, keeping the rest for the next call. The arithmetic runs in double and returns to
 * int through a clamp, so large sums stop at the int limits instead of overflowing. Both
 * constructors meet in the one taking a record, which rejects a null before anything is read from
 * it.
 */
#include "game/services/AttributionConversions.h"

#include "game/config/bundle/Configs.h"
#include "game/config/records/ConfConversions.h"
#include "game/util/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

std::shared_ptr<const ConfConversions> Required(std::shared_ptr<const ConfConversions> record) {
    if (!record) {
        throw std::runtime_error(std::string("Invalid config: ") +
                                 AttributionConversions::RECORD_ID);
    }
    return record;
}

// The shortest text that reads back as the same float ("1", "0.5").
std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

int ClampToInt(double value) {
    // The negated test also catches NaN, which then becomes the int minimum; casting NaN or an
    // out-of-range double to int would be undefined.
    if (!(value > double(std::numeric_limits<int>::min()))) {
        return std::numeric_limits<int>::min();
    }
    if (value >= double(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    return int(value);
}

} // namespace

AttributionConversions::AttributionConversions(Configs& configs)
    : AttributionConversions(configs.Get<ConfConversions>(RECORD_ID)) {}

// conf is declared before _record, so it is bound before record is moved away; _record then keeps
// the referenced object alive.
AttributionConversions::AttributionConversions(std::shared_ptr<const ConfConversions> record)
    : AttributionPrefsHelper("AttributionConversions:"), conf(*Required(record)),
      _record(std::move(record)) {}

// An item whose value is not above 0 cannot make points: its units are counted and an error line
// names the item, instead of a division by zero turning the counters into nonsense.
void AttributionConversions::IncValue(const ConfConversionItem& item, float amount) const {
    const int total = ClampToInt(double(GetValue(item.name)) + std::ceil(double(amount)));
    SetValue(item.name, total);
    Log::Info(PREFS_PREFIX + "IncValue: " + item.name + "; add: " + FloatText(amount));
    if (!(item.value > 0.0f)) {
        Log::Error(PREFS_PREFIX + item.name + ": a conversion value must be above 0, not " +
                   FloatText(item.value));
        return;
    }
    // With 3 units stored, an amount of 8.2 and an item value of 5, total is 3 + 9 = 12, which
    // gives 2 points and leaves 2 units.
    const double remnant = std::fmod(double(total), double(item.value));
    const int points = ClampToInt(std::floor(double(total) / double(item.value)));
    Log::Info("new: " + std::to_string(total) + "; remnant: " + std::to_string(int(remnant)) +
              "; points: " + std::to_string(points));
    if (points >= 1) {
        SetValue(COLLECTED_POINTS, ClampToInt(double(GetValue(COLLECTED_POINTS)) + points));
        SetValue(item.name, int(remnant));
    }
}

} // namespace game
