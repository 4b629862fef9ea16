/*
 * Supplies a scene's sky, fog and ambient light to whoever asks the world for them. Awake builds
 * the sky material from the reflected colours, while OnEnable and OnDisable enter and remove the
 * component in the world's registry. Of searches that registry, so it finds settings only while
 * they are enabled.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

std::shared_ptr<Material> RenderSettings::MakeSky(const Color& top, const Color& horizon,
                                                  const Color& bottom, float rotation) {
    auto sky = std::make_shared<Material>(SKY_SHADER);
    sky->SetName("Sky");
    sky->SetColor(SKY_TOP, top);
    sky->SetColor(SKY_HORIZON, horizon);
    sky->SetColor(SKY_BOTTOM, bottom);
    sky->SetFloat(SKY_ROTATION, rotation);
    return sky;
}

RenderSettings* RenderSettings::Of(const World& world) {
    const auto* registry = ComponentRegistry<RenderSettings>::Find(world);
    // The predicate accepts the first entry; callers must handle null, which they get when the
    // world has no registry.
    return registry != nullptr ? registry->First([](const RenderSettings&) { return true; })
                               : nullptr;
}

void RenderSettings::Awake() {
    // A sky assigned by code before Awake is kept, and the colour fields then go unused.
    if (!_skybox) {
        _skybox = MakeSky(_skyTop, _skyHorizon, _skyBottom, _skyRotation);
    }
}

void RenderSettings::OnEnable() {
    ComponentRegistry<RenderSettings>::Of(world()).Add(*this);
}

void RenderSettings::OnDisable() {
    if (auto* registry = ComponentRegistry<RenderSettings>::Find(world())) {
        registry->Remove(*this);
    }
}

void RenderSettings::Reflect(Reflector& r) {
    r.Field("skyTop", _skyTop);
    r.Field("skyHorizon", _skyHorizon);
    r.Field("skyBottom", _skyBottom);
    r.Field("skyRotation", _skyRotation);
    r.Field("fog", _fog);
    r.Field("fogColor", _fogColor);
    r.Field("fogStart", _fogStart);
    r.Field("fogEnd", _fogEnd);
    r.Field("ambientLight", _ambient);
}

} // namespace engine
