#pragma once

#include <string>

namespace game {

class LocationConfig;

// The location the player's progress stands in (the run's save on the location set), for the
// windows that play a location's music; null, with an error line, when the set cannot say.
const LocationConfig* CurrentLocation();
// The current location's music suffix ("Desert"); empty without a location.
std::string CurrentClipName();

} // namespace game
