#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// A named colour, float or texture slot of a material, as templates write it.
struct MaterialColorValue {
    std::string property;
    Color value = Color::White();
    void Reflect(Reflector& r) {
        r.Field("property", property);
        r.Field("value", value);
    }
};
struct MaterialFloatValue {
    std::string property;
    float value = 0.0f;
    void Reflect(Reflector& r) {
        r.Field("property", property);
        r.Field("value", value);
    }
};
struct MaterialTextureValue {
    std::string property = "_MainTex";
    std::string texture; // a render texture's name, or an image asset path ("Textures/Road.png")
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    void Reflect(Reflector& r) {
        r.Field("property", property);
        r.Field("texture", texture);
        r.Field("offset", offset);
        r.Field("scale", scale);
    }
};

// Sets properties beyond the main colour on the material of the renderer on the same object,
// before its first frame: how a template gives a model a texture, an emission colour or a
// render texture to show. The renderer gets its own copy of the material.
class MaterialProperties : public Component {
public:
    void Start() override;
    void Reflect(Reflector& reflector) override;

private:
    std::vector<MaterialColorValue> _colors;
    std::vector<MaterialFloatValue> _floats;
    std::vector<MaterialTextureValue> _textures;
};

// Turns its object at a steady rate, degrees per second about each axis (scaled time): a
// showcase or menu model on display.
class Turntable : public Component {
public:
    void Update() override;
    void Reflect(Reflector& reflector) override {
        reflector.Field("degreesPerSecond", _degreesPerSecond);
    }

private:
    glm::vec3 _degreesPerSecond{0.0f, 45.0f, 0.0f};
};

} // namespace engine
