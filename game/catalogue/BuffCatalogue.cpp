/*
 * Turns a folder of JSON assets into typed buff levels. The file name picks a reader from a table,
 * the reader fills a BuffData of the matching class, and ToConfig hands the levels on as BaseBuff
 * pointers. Load passes what ReadAll gathers to BuffSettings, which drops the kinds out of use.
 * The first asset that fails ends the whole load.
 */
#include "game/catalogue/BuffCatalogue.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonFieldReader.h"
#include "game/catalogue/BuffData.h"
#include "game/catalogue/EarningBuff.h"
#include "game/catalogue/JumpBuff.h"
#include "game/catalogue/MaxSpeedBuff.h"
#include "game/catalogue/OfflineEarningBuff.h"

#include <functional>
#include <map>

namespace game {

namespace {

using Reader = std::function<BuffConfig(const nlohmann::json&, const engine::FieldSource&)>;

// Reads one asset as the buff data of class T.
template <class T> BuffConfig ReadAs(const nlohmann::json& json, const engine::FieldSource& where) {
    // T is fixed here, so each level is an object of exactly that class. BuffSettings relies on
    // this: it finds a kind by the typeid of its first level and then casts statically.
    BuffData<T> data;
    engine::JsonFieldReader reader(json, where);
    reader.ReadRecord([&](engine::Reflector& r) { data.Reflect(r); });
    return data.ToConfig();
}

// The four kinds, by class name.
const std::map<std::string, Reader, std::less<>>& Readers() {
    // Built on the first call and kept. A new kind needs a row here, and its name in the error
    // text of ReadAll and in the list of CatalogueCheck::CheckBuffs.
    static const std::map<std::string, Reader, std::less<>> readers = {
        {std::string(MaxSpeedBuff::CLASS_NAME), &ReadAs<MaxSpeedBuff>},
        {std::string(JumpBuff::CLASS_NAME), &ReadAs<JumpBuff>},
        {std::string(EarningBuff::CLASS_NAME), &ReadAs<EarningBuff>},
        {std::string(OfflineEarningBuff::CLASS_NAME), &ReadAs<OfflineEarningBuff>},
    };
    return readers;
}

} // namespace

// "Jump" becomes "JumpBuff", while a name holding "Buff" anywhere is looked up as it stands. The
// match is case-sensitive.
std::string BuffCatalogue::ClassNameOf(const std::string& assetName) {
    std::string name = assetName;
    if (name.find("Buff") == std::string::npos) {
        name += "Buff";
    }
    return Readers().count(name) ? name : std::string();
}

BuffSettings BuffCatalogue::Load(const std::string& folder) {
    std::vector<BuffConfig> configs;
    for (Asset& asset : ReadAll(folder)) {
        configs.push_back(std::move(asset.config));
    }
    return BuffSettings(std::move(configs));
}

std::vector<BuffCatalogue::Asset> BuffCatalogue::ReadAll(const std::string& folder) {
    std::vector<std::string> names;
    try {
        names = engine::Assets::List(folder);
    } catch (const engine::AssetError&) {
        // Falls through to the same error as a folder that is there but empty.
        names.clear(); // no folder is no asset
    }
    if (names.empty()) {
        throw BuffCatalogueError(NO_ASSET_MESSAGE);
    }
    std::vector<Asset> assets;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        const std::string className = ClassNameOf(name);
        if (className.empty()) {
            // ClassNameOf gives back only an empty string on failure, so the name it looked for is
            // built again for the message.
            std::string wanted = name.find("Buff") == std::string::npos ? name + "Buff" : name;
            throw BuffCatalogueError(path + ": no buff class " + wanted +
                                     " (expected MaxSpeedBuff, JumpBuff, EarningBuff or "
                                     "OfflineEarningBuff)");
        }
        try {
            const nlohmann::json json = engine::Assets::ReadJson(path);
            // The find cannot miss: a non-empty className came from this same table.
            assets.push_back(
                {path, className,
                 Readers().find(className)->second(json, {path + ".json", "", className})});
        } catch (const engine::AssetError& e) {
            throw BuffCatalogueError(e.what());
        } catch (const nlohmann::json::exception& e) {
            throw BuffCatalogueError(path + ".json: " + e.what());
        }
    }
    return assets;
}

} // namespace game
