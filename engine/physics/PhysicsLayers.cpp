/*
 * Keeps one process-wide table of 32-bit masks that says which layers may touch, and answers pair
 * questions by testing a single bit. Edits write both directions of a pair, so the answer does not
 * depend on argument order. Each edit also raises a version number; the physics system compares it
 * at every transform sync and re-filters its bodies and collider objects when it differs. Loading
 * parses into local names and a local matrix first, and replaces the shared state only after every
 * entry has passed.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Layers.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// The version starts at 1 while the physics system remembers 0, so its first sync counts the
// matrix as changed.
struct Matrix {
    std::array<std::uint32_t, Layers::COUNT> masks; // bit b of masks[a]: a meets b
    std::uint64_t version = 1;
    Matrix() { masks.fill(0xFFFFFFFFu); }
};

Matrix& TheMatrix() {
    static Matrix matrix;
    return matrix;
}

} // namespace

bool PhysicsLayers::Meet(int a, int b) {
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) {
        return false;
    }
    // For a = 0 and b = 12 this tests bit 12 (0x1000) of masks[0]. The unsigned 1u keeps the shift
    // well defined for layer 31.
    return (TheMatrix().masks[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void PhysicsLayers::SetMeet(int a, int b, bool meet) {
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) {
        return;
    }
    Matrix& m = TheMatrix();
    auto set = [&](int x, int y) {
        std::uint32_t& mask = m.masks[static_cast<std::size_t>(x)];
        mask = meet ? (mask | (1u << y)) : (mask & ~(1u << y));
    };
    set(a, b);
    set(b, a);
    // Raised even when the bits already had the requested value, so a redundant call still costs a
    // re-filter at the next sync.
    ++m.version;
}

std::uint32_t PhysicsLayers::CollisionMask(int layer) {
    return Layers::IsValid(layer) ? TheMatrix().masks[static_cast<std::size_t>(layer)] : 0u;
}

void PhysicsLayers::Reset() {
    TheMatrix().masks.fill(0xFFFFFFFFu);
    ++TheMatrix().version;
}

std::uint64_t PhysicsLayers::version() {
    return TheMatrix().version;
}

// Checks everything first, then applies it, so that a broken file changes nothing.
void PhysicsLayers::Load(const nlohmann::json& description, const std::string& source) {
    auto fail = [&](const std::string& entry, const std::string& what) {
        throw AssetError(source, "", entry, what);
    };
    if (!description.is_object()) {
        fail("", "expected an object with \"layers\" and \"ignore\"");
    }
    std::array<std::string, Layers::COUNT> names;
    // Layer 0 has this name unless the content gives key "0" another one.
    names[0] = "Default";
    if (auto it = description.find("layers"); it != description.end()) {
        if (!it->is_object()) {
            fail("layers", "must be an object of layer numbers to names");
        }
        for (const auto& [key, value] : it->items()) {
            int index = -1;
            try {
                std::size_t used = 0;
                index = std::stoi(key, &used);
                // std::stoi stops at the first non-digit: "12abc" yields 12 with used = 2, but the
                // key has 5 characters, so it is rejected.
                if (used != key.size()) {
                    index = -1;
                }
            } catch (const std::exception&) {
                index = -1;
            }
            if (!Layers::IsValid(index)) {
                fail("layers.\"" + key + "\"", "a layer number must be 0 to 31");
            }
            if (!value.is_string() || value.get<std::string>().empty()) {
                fail("layers.\"" + key + "\"", "the name must be a non-empty string");
            }
            names[static_cast<std::size_t>(index)] = value.get<std::string>();
        }
    }
    for (int a = 0; a < Layers::COUNT; ++a) {
        for (int b = a + 1; b < Layers::COUNT; ++b) {
            // Unnamed layers are all empty strings and must not count as duplicates of each other.
            if (!names[a].empty() && names[a] == names[b]) {
                fail("layers", "\"" + names[a] + "\" names both layer " + std::to_string(a) +
                                   " and layer " + std::to_string(b));
            }
        }
    }
    auto find = [&](const nlohmann::json& name, std::size_t entry) {
        if (name.is_string()) {
            for (int i = 0; i < Layers::COUNT; ++i) {
                if (names[static_cast<std::size_t>(i)] == name.get<std::string>()) {
                    return i;
                }
            }
        }
        fail("ignore[" + std::to_string(entry) + "]",
             "unknown layer " +
                 name.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        // Not reached, since fail throws; it gives the lambda a return value on this path.
        return 0;
    };
    Matrix matrix;
    if (auto it = description.find("ignore"); it != description.end()) {
        if (!it->is_array()) {
            fail("ignore", "must be a list of layer name pairs");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const nlohmann::json& pair = (*it)[i];
            if (!pair.is_array() || pair.size() != 2) {
                fail("ignore[" + std::to_string(i) + "]", "expected a pair of layer names");
            }
            const int a = find(pair[0], i);
            const int b = find(pair[1], i);
            matrix.masks[static_cast<std::size_t>(a)] &= ~(1u << b);
            matrix.masks[static_cast<std::size_t>(b)] &= ~(1u << a);
        }
    }
    Layers::SetNames(names);
    // The local matrix still has version 1, so copying it unchanged could repeat a number the
    // physics system has already seen and hide the new masks.
    matrix.version = TheMatrix().version + 1;
    TheMatrix() = matrix;
}

void PhysicsLayers::LoadFromContent() {
    Load(Assets::ReadJson(CONTENT_PATH), std::string(CONTENT_PATH) + ".json");
}

} // namespace engine
