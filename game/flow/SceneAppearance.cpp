/*
 * Forwards a location's sky, turn and fog to render settings it doesn't own. They are held by a
 * weak reference looked up on every call, so once they are gone the setters do nothing.
 */
#include "game/flow/SceneAppearance.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace game {

SceneAppearance::SceneAppearance(engine::RenderSettings& settings) : _settings(&settings) {}

// The sky keeps its turn when its colours change.
void SceneAppearance::SetSky(const SkyColors& sky) {
    engine::RenderSettings* settings = _settings.get();
    if (!settings) {
        return;
    }
    const std::shared_ptr<engine::Material>& current = settings->skybox();
    // Read before the sky material is replaced, as the new one is built with this turn; 0 without
    // a sky.
    const float rotation = current ? current->GetFloat(engine::RenderSettings::SKY_ROTATION) : 0.0f;
    settings->SetSkybox(
        engine::RenderSettings::MakeSky(sky.top, sky.horizon, sky.bottom, rotation));
}

void SceneAppearance::SetFogColor(const engine::Color& color) {
    if (engine::RenderSettings* settings = _settings.get()) {
        settings->SetFogColor(color);
    }
}

void SceneAppearance::SetSkyRotation(float degrees) {
    engine::RenderSettings* settings = _settings.get();
    // Without a sky the turn is dropped, not kept for a later SetSky.
    if (settings && settings->skybox()) {
        settings->skybox()->SetFloat(engine::RenderSettings::SKY_ROTATION, degrees);
    }
}

} // namespace game
