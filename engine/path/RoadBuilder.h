#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/path/RoadMesh.h"

#include <memory>

#include <nlohmann/json.hpp>

namespace engine {

class BezierPath;
class Mesh;

// Builds a road along a BezierPath: the road mesh goes onto the MeshRenderer of the mesh
// holder (one is added when missing), in the holder's own space, and, when `addCollider` is on,
// into a static triangle-mesh MeshCollider on the holder (whose internal edges are smoothed, so
// that bodies roll across the seams between triangles). Builds when it wakes (when
// `buildOnAwake`) and on every Build call, replacing what it built before.
class RoadBuilder : public Component {
public:
    void Awake() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override { RemapObjectRefs(*this, map); }

    // Builds (again) from the path as it is now; false, with a warning, without a path.
    bool Build();

    const std::shared_ptr<const Mesh>& mesh() const { return _mesh; }
    // Live state for the scene dump: the built mesh's size and the path's length.
    nlohmann::json DumpState() const;
    BezierPath* path() const;
    void SetPath(BezierPath* path) { _path.Set(path); }
    GameObject* meshHolder() const;
    void SetMeshHolder(GameObject* holder) { _meshHolder.Set(holder); }

    RoadSettings settings;
    bool addCollider = true;
    bool buildOnAwake = true;

private:
    ObjectRef<BezierPath> _path;       // none: the path on this object
    ObjectRef<GameObject> _meshHolder; // none: this object
    std::shared_ptr<const Mesh> _mesh;
};

// Moves its object along a BezierPath at a steady speed, facing along the path: a body riding a
// road, a platform on rails. The distance travelled is a designer field, so a rider can start
// partway along.
class PathFollower : public Component {
public:
    void Update() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override { RemapObjectRefs(*this, map); }

    BezierPath* path() const;
    void SetPath(BezierPath* path) { _path.Set(path); }
    float distance() const { return _distance; }
    nlohmann::json DumpState() const; // distance travelled and the path's length
    void SetDistance(float distance) { _distance = distance; }

    float speed = 5.0f; // metres per second of scaled time
    EndOfPath endOfPath = EndOfPath::Loop;
    bool rotate = true;     // face along the path
    glm::vec3 offset{0.0f}; // added in the rider's own frame (up: above the path)

private:
    ObjectRef<BezierPath> _path;
    float _distance = 0.0f;
};

// Makes the path components available to templates ("BezierPath", "RoadBuilder", "PathFollower").
void RegisterPathComponents();

} // namespace engine
