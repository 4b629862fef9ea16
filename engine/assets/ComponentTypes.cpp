/*
 * Keeps two maps, from name to Info and from type to name. Add fills both; a lookup by type first
 * gets the name and then searches by it, so the Info itself is stored once.
 */
#include "engine/assets/ComponentTypes.h"

#include "engine/core/TypeName.h"

namespace engine {

std::map<std::string, ComponentTypes::Info>& ComponentTypes::ByName() {
    // Built on the first call, so a registration made during static initialisation finds the map
    // ready.
    static std::map<std::string, Info> byName;
    return byName;
}

std::map<std::type_index, std::string>& ComponentTypes::ByType() {
    static std::map<std::type_index, std::string> byType;
    return byType;
}

// Registering a name again replaces the earlier type (a test may register its own).
void ComponentTypes::Add(Info info) {
    ByType()[info.type] = info.name;
    // Copied because info is moved into the map below, and its own name goes with it.
    std::string name = info.name;
    ByName().insert_or_assign(std::move(name), std::move(info));
}

const ComponentTypes::Info* ComponentTypes::Find(const std::string& name) {
    auto it = ByName().find(name);
    return it == ByName().end() ? nullptr : &it->second;
}

const ComponentTypes::Info* ComponentTypes::Find(std::type_index type) {
    auto it = ByType().find(type);
    return it == ByType().end() ? nullptr : Find(it->second);
}

std::string ComponentTypes::NameOf(std::type_index type) {
    auto it = ByType().find(type);
    return it == ByType().end() ? TypeNameOf(type) : it->second;
}

std::vector<std::string> ComponentTypes::Names() {
    std::vector<std::string> names;
    for (const auto& [name, info] : ByName()) {
        names.push_back(name);
    }
    return names;
}

} // namespace engine
