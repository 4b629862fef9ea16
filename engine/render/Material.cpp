/*
 * Stores a material's properties in one map per kind, keyed by name. Setters create a missing
 * entry through a shared helper, while getters fall back to a default without adding anything, so
 * reading never changes what HasProperty reports.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {

// Finds or creates the entry. The maps' transparent comparison lets the lookup use the view
// directly, so a string is built only for a new name.
template <class Map> auto& Slot(Map& map, std::string_view name) {
    auto it = map.find(name);
    if (it == map.end()) {
        it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
    }
    return it->second;
}

} // namespace

// A property of any kind by that name.
bool Material::HasProperty(std::string_view name) const {
    // The kinds are separate maps, so one name may exist in several at once.
    return _colors.contains(name) || _floats.contains(name) || _vectors.contains(name) ||
           _textures.contains(name);
}

Color Material::GetColor(std::string_view name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? Color::White() : it->second;
}

void Material::SetColor(std::string_view name, const Color& color) {
    Slot(_colors, name) = color;
}

float Material::GetFloat(std::string_view name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    Slot(_floats, name) = value;
}

glm::vec4 Material::GetVector(std::string_view name) const {
    auto it = _vectors.find(name);
    return it == _vectors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
    Slot(_vectors, name) = value;
}

const TextureSlot& Material::GetTextureSlot(std::string_view name) const {
    // Static because a reference is returned, which must outlive the call.
    static const TextureSlot NONE;
    auto it = _textures.find(name);
    return it == _textures.end() ? NONE : it->second;
}

void Material::SetTexture(std::string_view name, std::string texture) {
    // Only the path changes; an existing offset and scale stay, and a new slot starts with 0 and
    // 1.
    Slot(_textures, name).texture = std::move(texture);
}

void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    Slot(_textures, name).offset = offset;
}

void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    Slot(_textures, name).scale = scale;
}

} // namespace engine
