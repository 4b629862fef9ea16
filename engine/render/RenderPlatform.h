#pragma once

namespace engine {

// Makes the cameras, the light, the scene's render settings and the material and showcase
// helpers available to templates by name ("Camera", "Light", "RenderSettings",
// "MaterialProperties", "Turntable"). Safe to call more than once.
void RegisterRenderPlatformComponents();

} // namespace engine
