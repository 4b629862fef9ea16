/*
 * Ties the three renderer types to the strings templates use, so changing a string here breaks the
 * templates that contain it.
 */
#include "engine/render/RenderComponents.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

void RegisterRenderComponents() {
    RegisterComponent<MeshRenderer>("MeshRenderer");
    RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    RegisterComponent<LineRenderer>("LineRenderer");
}

} // namespace engine
