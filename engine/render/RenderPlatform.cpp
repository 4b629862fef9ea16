/*
 * Registers scene-level components by name; mesh and line renderers have a registration call of
 * their own.
 */
#include "engine/render/RenderPlatform.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void RegisterRenderPlatformComponents() {
    RegisterComponent<Camera>("Camera");
    RegisterComponent<Light>("Light");
    RegisterComponent<RenderSettings>("RenderSettings");
    RegisterComponent<MaterialProperties>("MaterialProperties");
    // Turntable is declared in MaterialProperties.h, so it has no include of its own.
    RegisterComponent<Turntable>("Turntable");
}

} // namespace engine
