#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/path/BezierPath.h"
#include "engine/path/RoadBuilder.h"

namespace game {

// A stretch of road drawn as a Bezier path: when it is made, the road-mesh builder sweeps the
// road along its path into the mesh holder, and the holder gets a mesh collider of that mesh,
// so that units run on exactly what is drawn. A road that cannot be built (no builder, no path)
// is reported and gets no collider.
class RoadGenerator : public engine::Component {
public:
    bool isBuilt() const { return _built; }

    void Awake() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::RoadBuilder> _roadMeshCreator; // none: the one on this object
    engine::ObjectRef<engine::GameObject> _meshHolder;       // none: the builder's holder
    bool _built = false;
};

} // namespace game
