#include "apps/rushline/SceneDump.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace game {

namespace {

std::map<std::type_index, SceneDump::Dumper>& Dumpers() {
    static std::map<std::type_index, SceneDump::Dumper> dumpers;
    return dumpers;
}

// Adding 0 turns -0 into 0, so that the dump does not differ by the sign of a zero.
nlohmann::json Vector(const glm::vec3& v) {
    return nlohmann::json::array({v.x + 0.0f, v.y + 0.0f, v.z + 0.0f});
}

// The designer fields of a component and the extras of its dumper; a failure to write them is
// reported in the entry rather than ending the dump.
nlohmann::json Fields(engine::Component& component) {
    nlohmann::json fields = nlohmann::json::object();
    try {
        fields = engine::Assets::DumpFields(component);
        if (!fields.is_object()) {
            fields = nlohmann::json::object();
        }
        const auto dumper = Dumpers().find(std::type_index(typeid(component)));
        if (dumper != Dumpers().end()) {
            fields.merge_patch(dumper->second(component));
        }
    } catch (const std::exception& e) {
        fields = {{"$error", e.what()}};
    }
    return fields;
}

// The name templates give the component's type, else its class name.
std::string TypeName(const engine::Component& component) {
    const engine::ComponentTypes::Info* info =
        engine::ComponentTypes::Find(std::type_index(typeid(component)));
    return info ? info->name : engine::TypeNameOf(typeid(component));
}

void Add(const engine::GameObject& object, nlohmann::json& out) {
    const engine::Transform& transform = object.transform();
    nlohmann::json entry = {{"path", object.path()},
                            {"active", object.activeSelf()},
                            {"position", Vector(transform.position())},
                            {"rotation", Vector(transform.eulerAngles())},
                            {"scale", Vector(transform.localScale())}};
    nlohmann::json components = nlohmann::json::array();
    nlohmann::json fields = nlohmann::json::array();
    for (const auto& component : object.components()) {
        components.push_back(TypeName(*component));
        fields.push_back(Fields(*component));
    }
    entry["components"] = std::move(components);
    entry["fields"] = std::move(fields);
    out.push_back(std::move(entry));
    for (const auto& child : object.children()) {
        Add(*child, out);
    }
}

} // namespace

void SceneDump::AddDumper(std::type_index type, Dumper dumper) {
    Dumpers()[type] = std::move(dumper);
}

void SceneDump::ClearDumpers() {
    Dumpers().clear();
}

// Every object of the world, depth first in sibling order.
nlohmann::json SceneDump::Build(const engine::World& world) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& root : world.roots()) {
        Add(*root, out);
    }
    return out;
}

void SceneDump::Write(const engine::World& world, const std::filesystem::path& file) {
    const std::string text = Build(world).dump(2) + "\n";
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream) {
        stream << text;
    }
    stream.close();
    if (!stream) {
        throw std::runtime_error("cannot write the scene dump " + file.string() + ": " +
                                 std::strerror(errno));
    }
}

} // namespace game
