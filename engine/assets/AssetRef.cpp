/*
 * Keeps one table from C++ type to loader, filled by registration and searched by typed loads and
 * error texts.
 */
#include "engine/assets/AssetRef.h"

#include <map>

#include "engine/core/TypeName.h"

namespace engine {

namespace {

struct LoaderEntry {
    std::string kindName;
    AssetLoaders::Loader load;
};

// Built on first use, so registration also works during static initialisation.
std::map<std::type_index, LoaderEntry>& Loaders() {
    static std::map<std::type_index, LoaderEntry> loaders;
    return loaders;
}

} // namespace

void AssetLoaders::Add(std::type_index type, std::string kindName, Loader load) {
    // A second registration of a type replaces the first.
    Loaders()[type] = {std::move(kindName), std::move(load)};
}

const AssetLoaders::Loader* AssetLoaders::Find(std::type_index type) {
    auto it = Loaders().find(type);
    // Map nodes stay put, so later additions leave this pointer valid.
    return it == Loaders().end() ? nullptr : &it->second.load;
}

std::string AssetLoaders::KindName(std::type_index type) {
    auto it = Loaders().find(type);
    return it == Loaders().end() ? TypeNameOf(type) : it->second.kindName;
}

} // namespace engine
