#pragma once

#include "engine/core/Color.h"
#include "game/catalogue/LocationConfig.h"

#include <memory>

namespace game {

// Where a location's look goes: the scene's sky and fog. The renderer installs its own; until
// one is installed, applying a location changes nothing on screen.
class LocationAppearance {
public:
    virtual ~LocationAppearance() = default;

    virtual void SetSky(const SkyColors& sky) = 0;
    virtual void SetFogColor(const engine::Color& color) = 0;
    virtual void SetSkyRotation(float degrees) = 0; // the sky material's "_Rotation"

    static LocationAppearance* Current(); // null while none is installed
    static void Install(std::shared_ptr<LocationAppearance> appearance); // null removes it
};

} // namespace game
