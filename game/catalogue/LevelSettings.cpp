/*
 * Loads the level catalogue and answers queries over its packs. Read fills an object from JSON
 * just as written, and RemoveUnavailable then cuts it down in place to the GAME entries, so
 * queries made before that call still see DEBUG and OFF levels. The id lists are built afresh on
 * each call by walking the packs in catalogue order, while the template helpers are static and
 * depend only on an id.
 */
#include "game/catalogue/LevelSettings.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/Template.h"
#include "game/util/Log.h"

#include <algorithm>

namespace game {

namespace {

// Appends id unless it is there already.
void AddDistinct(std::vector<int>& ids, int id) {
    // The linear search keeps first-seen order: adding 7, 5, 7 leaves 7, 5.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
        ids.push_back(id);
    }
}

} // namespace

std::unique_ptr<LevelSettings> LevelSettings::Read(const std::string& path) {
    const nlohmann::json json = engine::Assets::ReadJson(path);
    auto settings = std::make_unique<LevelSettings>();
    engine::JsonFieldReader reader(json, {path + ".json", "", "LevelSettings"});
    reader.ReadRecord([&](engine::Reflector& r) { settings->Reflect(r); });
    return settings;
}

// DefaultSequence is left as it was, so it can still hold the id of a dropped level, for which
// FindLevelByID may then give null. A pack that loses all its items stays as an empty pack.
// Erasing shifts or destroys elements, so item pointers obtained earlier must not be used
// afterwards.
void LevelSettings::RemoveUnavailable() {
    std::erase_if(SetOfLevelPacks, [](const LevelPack& pack) {
        return pack.ActivityFlag != EnumSettingsActivity::GAME;
    });
    for (LevelPack& pack : SetOfLevelPacks) {
        std::erase_if(pack.Levels, [](const LevelPackItem& item) {
            return item.ActivityFlag != EnumSettingsActivity::GAME;
        });
    }
}

const LevelPackItem* LevelSettings::FindLevelByID(int id) const {
    const LevelPackItem* found = nullptr;
    // The walk does not stop at a match, which is what lets a later duplicate win. The result
    // points into a pack's own vector and holds only while the catalogue lives unchanged.
    for (const LevelPack& pack : SetOfLevelPacks) {
        for (const LevelPackItem& item : pack.Levels) {
            if (item.ID == id) {
                found = &item;
            }
        }
    }
    return found;
}

const LevelPackItem& LevelSettings::GetLevelByID(int id) const {
    if (const LevelPackItem* item = FindLevelByID(id)) {
        return *item;
    }
    throw std::logic_error("no level with id " + std::to_string(id) + " in the level catalogue");
}

std::vector<int> LevelSettings::GetTutorialLevelsID() const {
    std::vector<int> ids;
    for (const LevelPack& pack : SetOfLevelPacks) {
        if (pack.IsTutorial) {
            for (const LevelPackItem& item : pack.Levels) {
                ids.push_back(item.ID);
            }
        }
    }
    return ids;
}

// With tutorial ids 1, 2 and a default sequence 7, 8 this gives 1, 2, 7, 8, or just 7, 8 without
// the tutorial. Repeats stay.
std::vector<int> LevelSettings::GetLevelsIDForDefaultSequence(bool withTutorial) const {
    std::vector<int> ids = withTutorial ? GetTutorialLevelsID() : std::vector<int>();
    ids.insert(ids.end(), DefaultSequence.begin(), DefaultSequence.end());
    return ids;
}

std::vector<int> LevelSettings::GetAllGameLevelsID() const {
    std::vector<int> ids;
    for (const LevelPack& pack : SetOfLevelPacks) {
        if (!pack.IsTutorial) {
            for (const LevelPackItem& item : pack.Levels) {
                ids.push_back(item.ID);
            }
        }
    }
    return ids;
}

std::vector<int> LevelSettings::GetGameLevelsID() const {
    std::vector<int> ids;
    for (const LevelPack& pack : SetOfLevelPacks) {
        if (!pack.IsTutorial) {
            for (const LevelPackItem& item : pack.Levels) {
                // An item carrying both flags is left out here and appears in both the bonus and
                // the boss list.
                if (!item.IsBonus && !item.IsBossLevel) {
                    ids.push_back(item.ID);
                }
            }
        }
    }
    return ids;
}

std::vector<int> LevelSettings::GetBonusLevelsID() const {
    std::vector<int> ids;
    for (const LevelPack& pack : SetOfLevelPacks) {
        if (!pack.IsTutorial) {
            for (const LevelPackItem& item : pack.Levels) {
                if (item.IsBonus) {
                    AddDistinct(ids, item.ID);
                }
            }
        }
    }
    return ids;
}

std::vector<int> LevelSettings::GetBossLevelsID() const {
    std::vector<int> ids;
    for (const LevelPack& pack : SetOfLevelPacks) {
        if (!pack.IsTutorial) {
            for (const LevelPackItem& item : pack.Levels) {
                if (item.IsBossLevel) {
                    AddDistinct(ids, item.ID);
                }
            }
        }
    }
    return ids;
}

std::string LevelSettings::LevelTemplatePath(int id) {
    return "Levels/Level" + std::to_string(id);
}

std::shared_ptr<engine::Template> LevelSettings::GetLevelTemplate(int id) {
    const std::string path = LevelTemplatePath(id);
    // Asking first makes a missing template a quiet null, with no error line.
    if (!engine::Assets::Exists(path)) {
        return nullptr;
    }
    try {
        return engine::Assets::LoadTemplate(path);
    } catch (const engine::AssetError& e) {
        // Not a scene-object template: the level load stops where it needs one.
        Log::Error(e.what());
        return nullptr;
    }
}

} // namespace game
