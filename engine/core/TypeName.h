#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// Readable names of types, for logs, errors and the scene dump. A registered name wins
// ("Unit"); otherwise the demangled class name without its namespaces.
void RegisterTypeName(std::type_index type, std::string name);
std::string TypeNameOf(const std::type_info& type);

template <class T> void RegisterTypeName(std::string name) {
    RegisterTypeName(std::type_index(typeid(T)), std::move(name));
}
template <class T> std::string TypeName() {
    return TypeNameOf(typeid(T));
}
// The name of the object's concrete class.
template <class T> std::string TypeNameOf(const T& object) {
    return TypeNameOf(typeid(object));
}
// True when both are of the same concrete class.
template <class A, class B> bool SameType(const A& a, const B& b) {
    return typeid(a) == typeid(b);
}

} // namespace engine
