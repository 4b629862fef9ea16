#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Light::direction() const { return transform().forward(); }

Light* Light::Sun(const World& world) {
    for (Light* light : world.FindObjectsOfType<Light>()) {
        if (light->isActiveAndEnabled())
            return light;
    }
    return nullptr;
}

void Light::Reflect(Reflector& r) {
    r.Field("color", _color);
    r.Field("intensity", _intensity);
    r.Field("shadows", _shadows);
    r.Field("shadowStrength", _shadowStrength);
}

} // namespace engine
