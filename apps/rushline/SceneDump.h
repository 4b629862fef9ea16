#pragma once

#include <filesystem>
#include <functional>
#include <typeindex>

#include <nlohmann/json.hpp>

namespace engine {
class Component;
class World;
} // namespace engine

namespace game {

// The scene of a run written out as JSON (`rushline --dump-scene FILE`), so that end-to-end
// tests and developers can see what the game built. One entry per object, parents before
// children:
//   {"path": "G/Windows", "active": true, "position": [x, y, z], "rotation": [x, y, z],
//    "scale": [x, y, z], "components": ["Transform", ...], "fields": [{...}, ...]}
// position and rotation (Euler degrees) are in world space, scale is the local scale, "active"
// is the object's own flag. "fields" runs beside "components": for each component, its designer
// fields (as the assets layer writes them) plus what a dumper registered for its type adds,
// e.g. live state that is no designer field (hit points left, the current behaviour state).
class SceneDump {
public:
    // Extra members for one component; the returned object is merged over its designer fields.
    using Dumper = std::function<nlohmann::json(engine::Component&)>;

    static void AddDumper(std::type_index type, Dumper dumper); // replaces one of the same type
    template <class T> static void AddDumper(std::function<nlohmann::json(T&)> dumper) {
        AddDumper(std::type_index(typeid(T)), [dumper](engine::Component& component) {
            return dumper(static_cast<T&>(component));
        });
    }
    static void ClearDumpers();

    static nlohmann::json Build(const engine::World& world);
    // Writes Build(world) to file; throws std::runtime_error naming the file when it cannot.
    static void Write(const engine::World& world, const std::filesystem::path& file);
};

} // namespace game
