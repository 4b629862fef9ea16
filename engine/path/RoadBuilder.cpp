/*
 * Connects paths to scene objects: one component turns a path into a mesh for drawing and
 * collision, the other carries its object along a path frame by frame. Both use an assigned path
 * first and fall back to one on their own object. The road is built from the path's local curve,
 * carried into the mesh holder's space, while the follower samples the world-space curve directly.
 * A road is a snapshot, so later changes to the path or settings show only after another Build.
 */
#include "engine/path/RoadBuilder.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/path/BezierPath.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void RoadBuilder::Reflect(Reflector& r) {
    r.Field("path", _path);
    r.Field("meshHolder", _meshHolder);
    r.Field("settings", settings);
    r.Field("addCollider", addCollider);
    r.Field("buildOnAwake", buildOnAwake);
}

BezierPath* RoadBuilder::path() const {
    return _path ? _path.get() : GetComponent<BezierPath>();
}

GameObject* RoadBuilder::meshHolder() const {
    return _meshHolder ? _meshHolder.get() : &gameObject();
}

void RoadBuilder::Awake() {
    if (buildOnAwake) {
        Build();
    }
}

bool RoadBuilder::Build() {
    BezierPath* source = path();
    if (source == nullptr) {
        Log::Warning("RoadBuilder on \"" + gameObject().name() +
                     "\": no path to build the road along");
        return false;
    }
    GameObject& holder = *meshHolder();
    // The path as the holder sees it, so the mesh sits right under the holder's pose.
    const CubicPath local = source->localPath().Transformed(
        holder.transform().worldToLocalMatrix() * source->transform().localToWorldMatrix());
    // The width, thickness and spacing apply in the holder's units, because the path is already in
    // its space. Each build makes a new immutable mesh instead of editing the old one, which other
    // owners may still share.
    _mesh = std::make_shared<const Mesh>(RoadMesh::Build(local, settings));

    // An existing component is reused, so repeated builds do not stack up renderers; the collider
    // below follows the same pattern.
    MeshRenderer* renderer = holder.GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        renderer = holder.AddComponent<MeshRenderer>();
    }
    renderer->SetMesh(_mesh);
    if (addCollider) {
        MeshCollider* collider = holder.GetComponent<MeshCollider>();
        if (collider == nullptr) {
            collider = holder.AddComponent<MeshCollider>();
        }
        // The exact triangles are needed: a convex hull would fill in the bends and dips of the
        // road.
        collider->SetConvex(false);
        collider->SetMesh(_mesh);
    }
    return true;
}

void PathFollower::Reflect(Reflector& r) {
    r.Field("path", _path);
    r.Field("speed", speed);
    r.Field("endOfPath", endOfPath);
    r.Field("rotate", rotate);
    r.Field("offset", offset);
    r.Field("distance", _distance);
}

BezierPath* PathFollower::path() const {
    return _path ? _path.get() : GetComponent<BezierPath>();
}

void PathFollower::Update() {
    const BezierPath* source = path();
    if (source == nullptr) {
        return;
    }
    _distance += speed * Time::deltaTime();
    const CubicPath& world = source->worldPath();
    if (!world.closed() && endOfPath == EndOfPath::Stop) {
        // The clamped value is stored, not just used for sampling. Otherwise a rider stopped at
        // the end of a path of length 10 could reach 14, and would stand still for a while after
        // its speed turned negative.
        _distance = std::clamp(_distance, 0.0f, world.length());
    }
    glm::vec3 direction = world.DirectionAtDistance(_distance, endOfPath);
    const float length = world.length();
    // Each full length travelled flips the direction. With length 10, distance 13 gives floor(1.3)
    // = 1, odd, so the rider faces backwards; distance 23 gives 2 and it faces forwards again.
    // This needs the unwrapped distance, and the length test prevents a division by zero.
    if (endOfPath == EndOfPath::Reverse && !world.closed() && length > 0.0f &&
        static_cast<long long>(std::floor(_distance / length)) % 2 != 0) {
        direction = -direction; // on the way back
    }
    const glm::quat rotation = Mathf::LookRotation(direction);
    const glm::vec3 point = world.PointAtDistance(_distance, endOfPath);
    if (rotate) {
        // The offset is turned by the path's rotation in both branches, even when the object keeps
        // its own rotation.
        transform().SetPositionAndRotation(point + rotation * offset, rotation);
    } else {
        transform().SetPosition(point + rotation * offset);
    }
}

nlohmann::json RoadBuilder::DumpState() const {
    nlohmann::json state{{"built", _mesh != nullptr}};
    if (const BezierPath* source = path()) {
        // This length is in world space, whereas the mesh bounds below are in the holder's space,
        // so the two differ when the holder is scaled.
        state["pathLength"] = source->length();
    }
    if (_mesh) {
        const Bounds& b = _mesh->bounds();
        state["vertices"] = _mesh->vertexCount();
        state["triangles"] = _mesh->triangleCount();
        state["boundsMin"] = {b.min().x, b.min().y, b.min().z};
        state["boundsMax"] = {b.max().x, b.max().y, b.max().z};
        const GameObject* holder = meshHolder();
        state["collider"] = holder != nullptr && holder->GetComponent<MeshCollider>() != nullptr;
    }
    return state;
}

nlohmann::json PathFollower::DumpState() const {
    const BezierPath* source = path();
    return {{"distance", _distance}, {"pathLength", source ? source->length() : 0.0f}};
}

void RegisterPathComponents() {
    RegisterComponent<BezierPath>("BezierPath");
    RegisterComponent<RoadBuilder>("RoadBuilder");
    RegisterComponent<PathFollower>("PathFollower");
}

} // namespace engine
