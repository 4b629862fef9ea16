#pragma once

#include <string>
#include <vector>

namespace game {

// The designers' catalogues checked before they reach a player: the level catalogue, the buff
// catalogue and the location set under the current asset root. Each problem names the file and
// the entry, e.g. "Data/LevelSettings.json: DefaultSequence[4]: level 105 stands at place 5
// of a block of ten, where a bonus level must stand". The locations' check also holds every
// location's Environment to an existing scenery template.
class CatalogueCheck {
public:
    static std::vector<std::string> Run();

    static std::vector<std::string> CheckLevels();
    static std::vector<std::string> CheckBuffs();
    static std::vector<std::string> CheckLocations();
};

} // namespace game
