/*
 * Checks the level, buff and location catalogues and returns the problems as lines of text, an
 * empty list meaning none were found. Run joins the three checks in that order. Each check turns a
 * failure to read its own catalogue into a single line, so a broken catalogue does not keep the
 * others from being checked.
 */
#include "game/catalogue/CatalogueCheck.h"

#include "engine/assets/Assets.h"
#include "game/catalogue/BuffCatalogue.h"
#include "game/catalogue/EarningBuff.h"
#include "game/catalogue/JumpBuff.h"
#include "game/catalogue/LevelSettings.h"
#include "game/catalogue/LocationsSet.h"
#include "game/catalogue/MaxSpeedBuff.h"
#include "game/catalogue/OfflineEarningBuff.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

namespace game {

namespace {

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Why a location's Environment names no scenery template, or "" when it does. A template is a
// JSON object describing an object tree; building it needs the game's components and is left to
// the check of every template, which also covers this one.
std::string EnvironmentProblem(const engine::AssetRef<LocationConfig>& location) {
    // The caller must pass a set reference, as the location is dereferenced here.
    const std::string file = location.path() + ".json";
    const std::string& path = location->Environment;
    if (path.empty()) {
        return file + ": Environment: no scenery template named";
    }
    try {
        // Exists is given the file name with its extension, ReadJson the path without it.
        if (!engine::Assets::Exists(path + ".json")) {
            return file + ": Environment: no template \"" + path + "\"";
        }
        const nlohmann::json tree = engine::Assets::ReadJson(path);
        // is_object comes first, so the key tests run on an object only. An empty object fails for
        // want of any of the four keys, and an object with "$type" fails whatever else it holds.
        const bool isTemplate = tree.is_object() && !tree.contains("$type") &&
                                (tree.contains("name") || tree.contains("components") ||
                                 tree.contains("children") || tree.contains("template"));
        if (!isTemplate) {
            return file + ": Environment: \"" + path + "\" is not a template of objects";
        }
    } catch (const std::exception& e) {
        return file + ": Environment: \"" + path + "\": " + e.what();
    }
    return {};
}

} // namespace

std::vector<std::string> CatalogueCheck::Run() {
    std::vector<std::string> problems = CheckLevels();
    for (auto more : {CheckBuffs(), CheckLocations()}) {
        problems.insert(problems.end(), more.begin(), more.end());
    }
    return problems;
}

std::vector<std::string> CatalogueCheck::CheckLevels() {
    const std::string file = std::string(LevelSettings::ASSET_PATH) + ".json";
    std::unique_ptr<LevelSettings> levels;
    try {
        levels = LevelSettings::Read(LevelSettings::ASSET_PATH);
    } catch (const std::exception& e) {
        // With no catalogue read there is nothing left to compare, so this is the only line.
        return {e.what()};
    }
    // An id names the level's template and its place in the player's stored sequence: two
    // entries with one id are two levels the game cannot tell apart (a save then plays the same
    // level twice in a row), also when one of them is out of use.
    std::vector<std::string> problems;
    // Maps each id to the first place that uses it. This scan must run before RemoveUnavailable,
    // which would take away the entries out of use and shift the indices named in the messages.
    std::map<int, std::string> places;
    for (std::size_t p = 0; p < levels->SetOfLevelPacks.size(); ++p) {
        const LevelPack& pack = levels->SetOfLevelPacks[p];
        for (std::size_t i = 0; i < pack.Levels.size(); ++i) {
            const std::string place =
                "SetOfLevelPacks[" + std::to_string(p) + "].Levels[" + std::to_string(i) + "]";
            const int id = pack.Levels[i].ID;
            // emplace leaves an existing entry alone, so a third use of an id is also reported
            // against the first. With id 7 at Levels[2] of pack 0 and Levels[0] of pack 1, the
            // line names pack 1 and ends with the place in pack 0.
            if (const auto [first, added] = places.emplace(id, place); !added) {
                problems.push_back(file + ": " + place + ".ID: level " + std::to_string(id) +
                                   " is in the catalogue already, as " + first->second);
            }
        }
    }

    // What play sees: entries out of use are gone.
    levels->RemoveUnavailable();

    const std::vector<int> games = levels->GetGameLevelsID();
    const std::vector<int> bonus = levels->GetBonusLevelsID();
    const std::vector<int> boss = levels->GetBossLevelsID();
    if (games.empty()) {
        problems.push_back(file +
                           ": SetOfLevelPacks: no game level (neither bonus nor boss) outside "
                           "the tutorial packs");
    }
    if (bonus.empty()) {
        problems.push_back(file + ": SetOfLevelPacks: no bonus level outside the tutorial packs");
    }
    if (boss.empty()) {
        problems.push_back(file + ": SetOfLevelPacks: no boss level outside the tutorial packs");
    }
    // The loop below does nothing on an empty sequence, so this case needs its own line.
    if (levels->DefaultSequence.empty()) {
        problems.push_back(file + ": DefaultSequence: empty");
    }

    const std::vector<int> tutorial = levels->GetTutorialLevelsID();
    for (std::size_t i = 0; i < levels->DefaultSequence.size(); ++i) {
        const int id = levels->DefaultSequence[i];
        const std::string entry =
            file + ": DefaultSequence[" + std::to_string(i) + "]: level " + std::to_string(id);
        if (!levels->FindLevelByID(id)) {
            problems.push_back(entry + " is not in the catalogue (or not in use)");
            // An entry that is unknown, or below a tutorial level, gets one line only; testing its
            // place in the block as well would report the same mistake twice.
            continue;
        }
        if (Contains(tutorial, id)) {
            problems.push_back(entry + " is a tutorial level");
            continue;
        }
        // Places count from 1 in blocks of ten, and the tenth gives 0. Index 4 gives 5 and index 9
        // gives 0, both bonus places; index 8 gives 9, the boss place; index 10 gives 1, a game
        // place. The message prints 0 as 10.
        const std::size_t r = (i + 1) % 10;
        const std::string place =
            " stands at place " + std::to_string(r == 0 ? 10 : r) + " of a block of ten, where ";
        if ((r == 0 || r == 5) && !Contains(bonus, id)) {
            problems.push_back(entry + place + "a bonus level must stand");
        } else if (r == 9 && !Contains(boss, id)) {
            problems.push_back(entry + place + "a boss level must stand");
        } else if (r != 0 && r != 5 && r != 9 && !Contains(games, id)) {
            problems.push_back(entry + place + "a game level (neither bonus nor boss) must stand");
        }
    }
    return problems;
}

std::vector<std::string> CatalogueCheck::CheckBuffs() {
    std::vector<BuffCatalogue::Asset> assets;
    try {
        // ReadAll rather than Load, because Load drops the kinds whose ActiveFlag is not 0; here
        // they count as present and their levels are checked too.
        assets = BuffCatalogue::ReadAll(BuffCatalogue::FOLDER);
    } catch (const std::exception& e) {
        return {std::string(BuffCatalogue::FOLDER) + ": " + e.what()};
    }
    std::vector<std::string> problems;
    std::set<std::string> kinds;
    for (const BuffCatalogue::Asset& asset : assets) {
        // Noted before the level test, so a kind whose asset has no levels is reported for that
        // and not also as having no asset.
        kinds.insert(asset.className);
        if (asset.config.Levels.empty()) {
            problems.push_back(asset.path + ".json: Levels: the " + asset.className +
                               " kind has no levels");
        }
    }
    // Every kind has a button in the shop, and each button needs its kind's levels.
    for (std::string_view kind : {MaxSpeedBuff::CLASS_NAME, JumpBuff::CLASS_NAME,
                                  EarningBuff::CLASS_NAME, OfflineEarningBuff::CLASS_NAME}) {
        if (!kinds.count(std::string(kind))) {
            problems.push_back(std::string(BuffCatalogue::FOLDER) + ": no asset for the " +
                               std::string(kind) + " kind");
        }
    }
    return problems;
}

std::vector<std::string> CatalogueCheck::CheckLocations() {
    const std::string file = std::string(LocationsSet::ASSET_PATH) + ".json";
    try {
        const auto set = engine::Assets::Load<LocationsSet>(LocationsSet::ASSET_PATH);
        std::vector<std::string> problems;
        if (!set->tutorialLocation) {
            problems.push_back(file + ": tutorialLocation: no location");
        }
        if (set->locations.empty()) {
            problems.push_back(file + ": locations: no location after the tutorial");
        }
        for (std::size_t i = 0; i < set->locations.size(); ++i) {
            if (!set->locations[i]) {
                problems.push_back(file + ": locations[" + std::to_string(i) + "]: no location");
            }
        }
        // Every location's scenery, the tutorial's first; a location listed twice is named once.
        std::set<std::string> seen;
        // Pointers to the references held by the set, which outlives this list.
        std::vector<const engine::AssetRef<LocationConfig>*> all{&set->tutorialLocation};
        for (const auto& location : set->locations) {
            all.push_back(&location);
        }
        for (const auto* location : all) {
            // Empty references already have their line from above and are skipped before path() is
            // asked for. insert reports false for a path seen earlier, which keeps a repeated
            // location from being examined again.
            if (*location && seen.insert(location->path()).second) {
                if (std::string problem = EnvironmentProblem(*location); !problem.empty()) {
                    problems.push_back(problem);
                }
            }
        }
        return problems;
    } catch (const std::exception& e) {
        // EnvironmentProblem turns its own read errors into text, so one bad template does not end
        // up here and the remaining locations are still examined.
        return {e.what()};
    }
}

} // namespace game
