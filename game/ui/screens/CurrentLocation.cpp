/*
 * Reads the active save on each call and asks the location set where that progress falls, so the
 * answer follows the save with nothing remembered here.
 */
#include "game/ui/screens/CurrentLocation.h"

#include "engine/assets/Assets.h"
#include "game/catalogue/LocationsSet.h"
#include "game/persistence/Save.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

const LocationConfig* CurrentLocation() {
    const Save* save = Save::Active();
    if (!save) {
        // No active save means no progress to look up; this null comes without an error line.
        return nullptr;
    }
    try {
        const auto set = engine::Assets::Load<LocationsSet>(LocationsSet::ASSET_PATH);
        return &set->GetCurrentLocation(save->TutorialIsOver(), save->LevelNumber(),
                                        save->TutorialLevelsCount());
    } catch (const std::exception& e) {
        // Reached when either the load or the lookup throws.
        Log::Error(std::string("No current location: ") + e.what());
        return nullptr;
    }
}

std::string CurrentClipName() {
    const LocationConfig* location = CurrentLocation();
    return location ? location->clipName : std::string();
}

} // namespace game
