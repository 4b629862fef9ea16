#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Reflect.h"
#include "game/catalogue/LocationConfig.h"

#include <stdexcept>
#include <vector>

namespace game {

// The environments of the game: a special one for the tutorial, then a new one every ten levels,
// cycling through the list.
class LocationsSet : public engine::DataAsset {
public:
    static constexpr const char* ASSET_PATH = "Data/Locations/LocationsSet";
    static constexpr unsigned LEVELS_PER_LOCATION = 10;

    engine::AssetRef<LocationConfig> tutorialLocation;
    std::vector<engine::AssetRef<LocationConfig>> locations;

    void Reflect(engine::Reflector& r) override {
        r.Field("tutorialLocation", tutorialLocation);
        r.Field("locations", locations);
    }

    // The location of the next level, from the save's progress (Save::TutorialIsOver,
    // LevelNumber and TutorialLevelsCount, T): the tutorial location until the tutorial is over,
    // then locations[((level - T - 1) div 10) mod count]. std::logic_error when the needed
    // location is missing.
    const LocationConfig& GetCurrentLocation(bool tutorialIsOver, unsigned levelNumber,
                                             unsigned tutorialCount) const;
    // Applies the current location's sky and fog.
    void ApplyCurrentLocationSettings(bool tutorialIsOver, unsigned levelNumber,
                                      unsigned tutorialCount) const;
    // The location of the count-th block of ten (the map's pictures).
    const LocationConfig& GetLocationFromComplitedLocationsCount(int count) const;
    int LocationCount() const { return int(locations.size()); }
    // Applies locations[index]; nothing for an index outside the list.
    void SetLocation(int index) const;

    // Sets the scene's sky, fog and light to the location's and the sky's turn back to 0.
    static void ApplyLocationSettings(const LocationConfig& config);
};

} // namespace game
