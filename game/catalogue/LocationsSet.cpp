/*
 * Chooses a location from the player's progress or an index and hands its look to the one
 * installed LocationAppearance. The choosing methods return references into the set's own assets,
 * and applying goes through ApplyLocationSettings, which does nothing while no appearance is
 * installed.
 */
#include "game/catalogue/LocationsSet.h"

#include "game/catalogue/LocationAppearance.h"

namespace game {

namespace {

std::shared_ptr<LocationAppearance>& Installed() {
    // A local static is built on first use, so Install works even when called during the start-up
    // of other statics.
    static std::shared_ptr<LocationAppearance> appearance;
    return appearance;
}

} // namespace

LocationAppearance* LocationAppearance::Current() {
    // The pointer is borrowed: a later Install may destroy the object behind it, so fetch it anew
    // for each use.
    return Installed().get();
}

void LocationAppearance::Install(std::shared_ptr<LocationAppearance> appearance) {
    Installed() = std::move(appearance);
}

const LocationConfig& LocationsSet::GetCurrentLocation(bool tutorialIsOver, unsigned levelNumber,
                                                       unsigned tutorialCount) const {
    if (!tutorialIsOver) {
        if (!tutorialLocation) {
            throw std::logic_error(assetPath() + ": no tutorial location");
        }
        return *tutorialLocation;
    }
    if (locations.empty()) {
        throw std::logic_error(assetPath() + ": no location after the tutorial");
    }
    // The comparison keeps the unsigned subtraction from wrapping. With 3 tutorial levels, levels
    // 4 to 13 give 0 to 9 and so entry 0, and level 14 gives 10 and so entry 1.
    const unsigned played = levelNumber > tutorialCount ? levelNumber - tutorialCount - 1 : 0;
    const auto& location = locations[(played / LEVELS_PER_LOCATION) % locations.size()];
    if (!location) {
        throw std::logic_error(assetPath() + ": an empty entry in locations");
    }
    return *location;
}

void LocationsSet::ApplyCurrentLocationSettings(bool tutorialIsOver, unsigned levelNumber,
                                                unsigned tutorialCount) const {
    ApplyLocationSettings(GetCurrentLocation(tutorialIsOver, levelNumber, tutorialCount));
}

const LocationConfig& LocationsSet::GetLocationFromComplitedLocationsCount(int count) const {
    if (locations.empty()) {
        throw std::logic_error(assetPath() + ": no location after the tutorial");
    }
    const int size = int(locations.size());
    // The second remainder brings a negative count into range: with 4 locations, -1 gives -1, then
    // 3, then 3.
    const auto& location = locations[std::size_t(((count % size) + size) % size)];
    if (!location) {
        throw std::logic_error(assetPath() + ": an empty entry in locations");
    }
    return *location;
}

void LocationsSet::SetLocation(int index) const {
    if (index >= 0 && index < int(locations.size()) && locations[std::size_t(index)]) {
        ApplyLocationSettings(*locations[std::size_t(index)]);
    }
}

void LocationsSet::ApplyLocationSettings(const LocationConfig& config) {
    if (LocationAppearance* appearance = LocationAppearance::Current()) {
        appearance->SetSky(config.skybox);
        appearance->SetFogColor(config.fogColor);
        appearance->SetLight(config.light);
        appearance->SetSkyRotation(0.0f);
    }
}

} // namespace game
