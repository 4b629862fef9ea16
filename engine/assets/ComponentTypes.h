#pragma once

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"

namespace engine {

// The component types a template may name in "$type", each with the factory that adds one to an
// object. Every layer registers its components at start (RegisterComponent), so that any
// template, and `--scene`, can be instantiated by name.
class ComponentTypes {
public:
    struct Info {
        std::string name; // "BoxCollider"
        std::type_index type;
        std::function<Component*(GameObject&)> add; // adds a default instance to the object
    };

    static void Add(Info info);
    static const Info* Find(const std::string& name);
    static const Info* Find(std::type_index type);
    // The registered name of a type, or a readable C++ name when it is not registered.
    static std::string NameOf(std::type_index type);
    static std::vector<std::string> Names(); // sorted

private:
    static std::map<std::string, Info>& ByName();
    static std::map<std::type_index, std::string>& ByType();
};

// Makes `T` available to templates as {"$type": name, fields...}.
template <class T> void RegisterComponent(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "a component derives from Component");
    RegisterTypeName<T>(name);
    ComponentTypes::Add(
        {std::move(name), std::type_index(typeid(T)),
         [](GameObject& object) -> Component* { return object.AddComponent<T>(); }});
}

} // namespace engine
