// Arbitrary text as a data asset or a catalogue, through the real loaders with every asset type
// of the game registered. Byte 0 picks the file of a scratch copy of the build's assets that the
// rest is written over (a typed data asset of its own, the palette, the sound list, the
// notification settings, a behaviour state, the level catalogue, a buff asset, the location set,
// a location), and the file is then read as the game and its content check read it. A fault must
// be the loader's own error naming the file. A level catalogue that passes the content check must
// give a save that always has a level to build.

#include "apps/rushline/GameModules.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/engine/assets/ScratchAssets.h"
#include "game/catalogue/BuffCatalogue.h"
#include "game/catalogue/CatalogueCheck.h"
#include "game/catalogue/LevelSettings.h"
#include "game/catalogue/LocationConfig.h"
#include "game/catalogue/LocationsSet.h"
#include "game/persistence/Save.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string_view>

namespace {

// The save on the catalogue, with nothing stored, must have a level for every step ahead.
void PlayThrough(const game::LevelSettings& levels) {
    engine::PlayerPrefs::Use(engine::PrefsStore::InMemory());
    game::Save save(levels);
    for (int level = 0; level < 25; ++level) {
        if (!save.HasLevelID()) {
            std::abort();
        }
        save.IncLevel();
    }
    engine::PlayerPrefs::Close();
}

struct Target {
    const char* path; // written with ".json"
    std::function<void(const std::string& path)> read;
};

const Target TARGETS[] = {
    {"Fuzz/Asset", [](const std::string& path) { engine::Assets::Check(path); }},
    {"Data/Palette", [](const std::string& path) { engine::Assets::Check(path); }},
    {"Data/Sounds", [](const std::string& path) { engine::Assets::Check(path); }},
    {"Data/Notifications", [](const std::string& path) { engine::Assets::Check(path); }},
    {"Data/States/Idle", [](const std::string& path) { engine::Assets::Check(path); }},
    {"Data/LevelSettings",
     [](const std::string& path) {
         auto levels = game::LevelSettings::Read(path);
         if (game::CatalogueCheck::CheckLevels().empty()) {
             levels->RemoveUnavailable();
             PlayThrough(*levels);
         }
     }},
    {"Data/Buffs/Jump",
     [](const std::string&) {
         try {
             game::BuffCatalogue::Load(game::BuffCatalogue::FOLDER);
         } catch (const game::BuffCatalogueError&) {
         }
     }},
    {"Data/Locations/LocationsSet",
     [](const std::string& path) { engine::Assets::Load<game::LocationsSet>(path); }},
    {"Data/Locations/Meadow",
     [](const std::string& path) { engine::Assets::Load<game::LocationConfig>(path); }},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStdout(false);
    fuzzing::ScratchAssets::Open();
    game::RegisterModules();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Target& target = TARGETS[data[0] % std::size(TARGETS)];
    fuzzing::ScratchAssets& scratch = fuzzing::ScratchAssets::Open();
    scratch.Write(std::string(target.path) + ".json",
                  std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    try {
        target.read(target.path);
    } catch (const engine::AssetError& fault) {
        if (fault.file().empty()) {
            std::abort(); // every content fault names its file
        }
    }
    scratch.Restore();
    engine::Log::ClearHistory();
    return 0;
}
