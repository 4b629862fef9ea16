#pragma once

#include "game/catalogue/BuffSettings.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// The buff assets could not be turned into a catalogue: none at all, an asset whose name gives no
// buff class, or an asset that does not read as its class. The message names the asset.
class BuffCatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds the buff catalogue from the JSON assets in a folder of the asset root.
class BuffCatalogue {
public:
    static constexpr const char* FOLDER = "Data/Buffs";
    static constexpr const char* NO_ASSET_MESSAGE =
        "Cant find any buff setting in resources folder.";

    // Every asset in the folder, in the engine's listing order: the file name, with "Buff"
    // appended when it lacks it, names the class ("Jump" gives JumpBuff); the asset's text is
    // that class's buff data. Throws BuffCatalogueError.
    static BuffSettings Load(const std::string& folder = FOLDER);

    // One asset as read, before kinds out of use are dropped.
    struct Asset {
        std::string path;      // "Data/Buffs/Jump"
        std::string className; // "JumpBuff"
        BuffConfig config;
    };
    // Every asset of the folder as read, in listing order; throws BuffCatalogueError like Load.
    static std::vector<Asset> ReadAll(const std::string& folder = FOLDER);

    // The buff class named by an asset's file name, or "" when no class has that name.
    static std::string ClassNameOf(const std::string& assetName);
};

} // namespace game
