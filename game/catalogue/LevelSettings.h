#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/Reflect.h"
#include "game/catalogue/LevelPack.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace game {

// The level catalogue: every level the game can build, in packs, and the designers' default
// order of the first pass after the tutorial. The save draws its sequences from it.
class LevelSettings : public engine::DataAsset {
public:
    static constexpr const char* ASSET_PATH = "Data/LevelSettings";

    // The first pass after the tutorial, in play order; its length is also the length of every
    // shuffled sequence. An unloaded catalogue holds ten zeros.
    std::vector<int> DefaultSequence = std::vector<int>(10, 0);
    std::vector<LevelPack> SetOfLevelPacks;

    void Reflect(engine::Reflector& r) override {
        r.Field("DefaultSequence", DefaultSequence);
        r.Field("SetOfLevelPacks", SetOfLevelPacks);
    }

    // Reads the catalogue file at an asset path; throws engine::AssetError naming the file and
    // the field at fault. Nothing is filtered.
    static std::unique_ptr<LevelSettings> Read(const std::string& path = ASSET_PATH);
    // Drops every pack and every item whose flag is not GAME (a dropped pack takes its items).
    void RemoveUnavailable();

    // The item with that id (the last one when several carry it); std::logic_error when none.
    const LevelPackItem& GetLevelByID(int id) const;
    const LevelPackItem* FindLevelByID(int id) const; // null when none

    std::vector<int> GetTutorialLevelsID() const; // every tutorial item, repeats kept
    std::vector<int> GetLevelsIDForDefaultSequence(bool withTutorial) const;
    std::vector<int> GetAllGameLevelsID() const; // every item outside tutorial packs
    std::vector<int> GetGameLevelsID() const;    // ... that is neither bonus nor boss
    std::vector<int> GetBonusLevelsID() const;   // distinct, in first-seen order
    std::vector<int> GetBossLevelsID() const;    // distinct, in first-seen order

    // The template path of a level: "Levels/Level12".
    static std::string LevelTemplatePath(int id);
    // The level's template, or null when there is no such template.
    static std::shared_ptr<engine::Template> GetLevelTemplate(int id);
};

} // namespace game
