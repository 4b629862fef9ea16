/*
 * Reads a slot's shader and colours through a Reflector and builds a new Material from them on
 * each Make call.
 */
#include "engine/render/MaterialDescription.h"

#include "engine/core/Reflect.h"

namespace engine {

void MaterialDescription::Reflect(Reflector& r) {
    r.Field("shader", shader);
    r.Field("color", color);
    r.Field("emission", emission);
}

std::shared_ptr<Material> MaterialDescription::Make() const {
    auto made = std::make_shared<Material>(shader);
    made->SetColor(color);
    // One channel above zero is enough, and the alpha written is 1 whatever the template gave.
    if (emission.r > 0.0f || emission.g > 0.0f || emission.b > 0.0f) {
        made->SetColor("_EmissionColor", emission.WithAlpha(1.0f));
    }
    return made;
}

} // namespace engine
