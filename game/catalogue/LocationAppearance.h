#pragma once

#include "engine/core/Color.h"
#include "game/catalogue/LocationConfig.h"

#include <memory>

namespace game {

// Where a location's look goes: the scene's sky, fog and light. The main scene installs its own
// (SceneAppearance, game/scenery); until one is installed, applying a location changes nothing on
// screen.
class LocationAppearance {
public:
    virtual ~LocationAppearance() = default;

    virtual void SetSky(const SkyColors& sky) = 0;
    virtual void SetFogColor(const engine::Color& color) = 0;
    virtual void SetSkyRotation(float degrees) = 0; // the sky material's "_Rotation"
    // The ambient light, the sun and the fog's distances; an appearance without them ignores it.
    virtual void SetLight(const LocationLight& /*light*/) {}

    static LocationAppearance* Current(); // null while none is installed
    static void Install(std::shared_ptr<LocationAppearance> appearance); // null removes it
};

} // namespace game
