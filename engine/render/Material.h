#pragma once

#include "engine/core/Color.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// A texture slot of a material: which texture (an asset path, "" for none) and how its
// coordinates are shifted and scaled, which is how a scrolling surface moves.
struct TextureSlot {
    std::string texture;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    bool operator==(const TextureSlot&) const = default;
};

// What a surface looks like: the name of the shader that draws it ("Standard", "Unlit/Color")
// and its named properties, colours, floats, vectors and textures, as the shader reads them
// ("_Color", "_TintColor", "_MainTex", "_Rotation"). Plain data; renderers share one instance
// until one of them asks for its own copy (Renderer::material()).
class Material {
public:
    static constexpr const char* MAIN_COLOR = "_Color";
    static constexpr const char* MAIN_TEXTURE = "_MainTex";

    explicit Material(std::string shader = "Standard") : _shader(std::move(shader)) {}
    Material(const Material&) = default; // a new material with the same shader and values
    Material& operator=(const Material&) = default;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& shader() const { return _shader; }
    void SetShader(std::string shader) { _shader = std::move(shader); }

    // The main colour, "_Color" (white when never set).
    Color color() const { return GetColor(MAIN_COLOR); }
    void SetColor(const Color& color) { SetColor(MAIN_COLOR, color); }

    // Named properties; reading one never set gives the default (white, 0, zero, empty slot).
    bool HasProperty(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& color);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    glm::vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& value);
    const TextureSlot& GetTextureSlot(std::string_view name) const;
    void SetTexture(std::string_view name, std::string texture);
    glm::vec2 GetTextureOffset(std::string_view name) const { return GetTextureSlot(name).offset; }
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    glm::vec2 GetTextureScale(std::string_view name) const { return GetTextureSlot(name).scale; }
    void SetTextureScale(std::string_view name, const glm::vec2& scale);

    // Every property by name, for the GL side and the dump.
    const std::map<std::string, Color, std::less<>>& colors() const { return _colors; }
    const std::map<std::string, float, std::less<>>& floats() const { return _floats; }
    const std::map<std::string, glm::vec4, std::less<>>& vectors() const { return _vectors; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return _textures; }

private:
    std::string _name;
    std::string _shader;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, glm::vec4, std::less<>> _vectors;
    std::map<std::string, TextureSlot, std::less<>> _textures;
};

} // namespace engine
