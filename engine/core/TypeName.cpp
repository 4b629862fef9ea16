/*
 * Maps types to readable names in one table that holds both registered names and demangled ones,
 * the latter added on first request.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace engine {

namespace {

std::unordered_map<std::type_index, std::string>& Registered() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}

// The demangled name with every namespace and enclosing-class prefix dropped
// ("game::Unit" -> "Unit"); template arguments are kept as they are.
std::string Readable(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // Searching back from the first '<' leaves template arguments alone:
    // "engine::Pool<game::Unit>" becomes "Pool<game::Unit>".
    std::size_t end = full.find('<');
    std::size_t cut = full.rfind("::", end == std::string::npos ? full.size() : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

} // namespace

void RegisterTypeName(std::type_index type, std::string name) {
    // Overwrites an earlier entry, including a demangled name that TypeNameOf has already stored.
    Registered()[type] = std::move(name);
}

std::string TypeNameOf(const std::type_info& type) {
    auto& names = Registered();
    auto it = names.find(std::type_index(type));
    if (it != names.end()) {
        return it->second;
    }
    std::string name = Readable(type);
    names.emplace(std::type_index(type), name);
    return name;
}

} // namespace engine
