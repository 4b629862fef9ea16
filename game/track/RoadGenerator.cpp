#include "game/track/RoadGenerator.h"

#include "engine/core/Reflect.h"
#include "engine/physics/MeshCollider.h"
#include "game/util/Log.h"

namespace game {

void RoadGenerator::Reflect(engine::Reflector& r) {
    r.Field("roadMeshCreator", _roadMeshCreator);
    r.Field("meshHolder", _meshHolder);
}

// The builder's own collider is left off: the road's collider is the generator's, one on the
// holder however often the road is built (a builder that built on waking already left one).
void RoadGenerator::Awake() {
    engine::RoadBuilder* builder = _roadMeshCreator.get();
    if (!builder) {
        builder = GetComponent<engine::RoadBuilder>();
    }
    if (!builder) {
        Log::Error("Road generator \"" + gameObject().name() +
                   "\" has no road builder (\"roadMeshCreator\"): no road is made");
        return;
    }
    builder->addCollider = false;
    if (_meshHolder) {
        builder->SetMeshHolder(_meshHolder.get());
    }
    if (!builder->Build()) {
        Log::Error("Road generator \"" + gameObject().name() +
                   "\": the road could not be built (no path)");
        return;
    }
    engine::GameObject* holder = builder->meshHolder();
    engine::MeshCollider* collider = holder->GetComponent<engine::MeshCollider>();
    if (!collider) {
        collider = holder->AddComponent<engine::MeshCollider>();
    }
    collider->SetConvex(false);
    collider->SetMesh(builder->mesh());
    _built = true;
}

} // namespace game
