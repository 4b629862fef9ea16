#include "apps/rushline/GameModules.h"

#include "apps/rushline/ContentChecks.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/flow/CatalogueCheck.h"
#include "game/flow/G.h"

#include <string>
#include <vector>

namespace game {

// Every template and every typed data asset under the asset root, built and loaded without
// running any hook; one problem per fault, naming the file, the object and the field.
static std::vector<std::string>
CheckTemplatesAndDataAssets(const ContentCheckContext& /*context*/) {
    std::vector<std::string> problems;
    for (const engine::AssetError& fault : engine::Assets::CheckAll()) {
        problems.push_back(fault.what());
    }
    return problems;
}

// One line per layer, in the order the layers build on each other.
void RegisterModules() {
    ContentChecks::Add("templates and data assets", CheckTemplatesAndDataAssets);
    // Renderers and physics: meshes, materials, bodies, colliders, joints, ragdolls and probes.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    // Game flow: the root object, and the level, buff and location catalogues.
    G::Register();
    ContentChecks::Add("level, buff and location catalogues",
                       [](const ContentCheckContext&) { return CatalogueCheck::Run(); });
}

// One line per engine system the game's world runs.
void SetUpWorld(engine::World& world) {
    engine::InstallPhysics(world); // the physics step after the FixedUpdate hooks
}

} // namespace game
