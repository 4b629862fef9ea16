#pragma once

namespace engine {

// Makes the renderers available to templates by name ("MeshRenderer", "SkinnedMeshRenderer",
// "LineRenderer"). Safe to call more than once.
void RegisterRenderComponents();

} // namespace engine
