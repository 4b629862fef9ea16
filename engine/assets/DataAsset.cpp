/*
 * Registers data asset types and looks them up by name or by C++ type. Add writes a type-to-name
 * and a name-to-Info entry, and a lookup by type follows both in turn.
 */
#include "engine/assets/DataAsset.h"

#include "engine/core/TypeName.h"

namespace engine {

std::map<std::string, DataAssetTypes::Info>& DataAssetTypes::ByName() {
    static std::map<std::string, Info> byName;
    return byName;
}

std::map<std::type_index, std::string>& DataAssetTypes::ByType() {
    static std::map<std::type_index, std::string> byType;
    return byType;
}

// Registering a name again replaces the earlier type (a test may register its own).
void DataAssetTypes::Add(Info info) {
    ByType()[info.type] = info.name;
    std::string name = info.name;
    ByName().insert_or_assign(std::move(name), std::move(info));
}

const DataAssetTypes::Info* DataAssetTypes::Find(const std::string& name) {
    auto it = ByName().find(name);
    // Points into the map: adding other names leaves it valid, while adding this name again
    // overwrites the Info it points to.
    return it == ByName().end() ? nullptr : &it->second;
}

const DataAssetTypes::Info* DataAssetTypes::Find(std::type_index type) {
    auto it = ByType().find(type);
    return it == ByType().end() ? nullptr : Find(it->second);
}

std::string DataAssetTypes::NameOf(std::type_index type) {
    auto it = ByType().find(type);
    return it == ByType().end() ? TypeNameOf(type) : it->second;
}

} // namespace engine
