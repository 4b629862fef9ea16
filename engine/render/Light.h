#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <glm/vec3.hpp>

namespace engine {

class World;

// The sun of a scene: a directional light shining along its object's +Z, with a colour and an
// intensity, and whether it casts shadows (how dark they are: shadowStrength 0..1). The renderer
// uses the first enabled one.
class Light : public Component {
public:
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    bool shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }
    float shadowStrength() const { return _shadowStrength; }
    void SetShadowStrength(float strength) { _shadowStrength = strength; }

    glm::vec3 direction() const; // where the light travels, world space, length 1

    // The first enabled light of the world (in the order they were enabled), or null.
    static Light* Sun(const World& world);

    void OnEnable() override;  // joins the world's ComponentRegistry<Light>
    void OnDisable() override; // leaves it
    void Reflect(Reflector& reflector) override;

private:
    Color _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
    bool _shadows = true;
    float _shadowStrength = 0.6f;
};

} // namespace engine
