#pragma once

#include "engine/core/Ref.h"
#include "game/catalogue/LocationAppearance.h"

namespace engine {
class RenderSettings;
}

namespace game {

// A location's look on the scene's render settings: the gradient sky's three colours and its
// turn, and the fog's colour. The root object installs it for the run.
class SceneAppearance : public LocationAppearance {
public:
    explicit SceneAppearance(engine::RenderSettings& settings);

    void SetSky(const SkyColors& sky) override;
    void SetFogColor(const engine::Color& color) override;
    void SetSkyRotation(float degrees) override;

    engine::RenderSettings* settings() const { return _settings.get(); }

private:
    engine::Ref<engine::RenderSettings> _settings;
};

} // namespace game
