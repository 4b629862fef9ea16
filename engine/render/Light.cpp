/*
 * Gives a light its world direction from its transform and keeps it listed in the world's registry
 * while enabled, which is where the sun is looked up.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

glm::vec3 Light::direction() const {
    return transform().forward();
}

Light* Light::Sun(const World& world) {
    const auto* registry = ComponentRegistry<Light>::Find(world);
    // The predicate accepts any light, so registry order alone decides; brightness is not
    // compared.
    return registry != nullptr ? registry->First([](const Light&) { return true; }) : nullptr;
}

void Light::OnEnable() {
    ComponentRegistry<Light>::Of(world()).Add(*this);
}

void Light::OnDisable() {
    if (auto* registry = ComponentRegistry<Light>::Find(world())) {
        registry->Remove(*this);
    }
}

void Light::Reflect(Reflector& r) {
    r.Field("color", _color);
    r.Field("intensity", _intensity);
    r.Field("shadows", _shadows);
    r.Field("shadowStrength", _shadowStrength);
}

} // namespace engine
