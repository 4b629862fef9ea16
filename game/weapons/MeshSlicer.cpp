#include "game/weapons/MeshSlicer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/mesh/MeshSlicer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/weapons/Debris.h"

#include <limits>

#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

constexpr glm::vec3 UP(0.0f, 1.0f, 0.0f);
constexpr glm::vec3 FORWARD(0.0f, 0.0f, 1.0f);

// Up and spinning about the track's axis.
void ThrowUp(engine::Rigidbody& body) {
    body.SetIsKinematic(false);
    body.AddForce((UP + engine::Random::insideUnitSphere()) * MeshSlicer::UPPER_IMPULSE,
                  engine::ForceMode::Impulse);
    const int torque =
        engine::Random::Range(MeshSlicer::MIN_UPPER_TORQUE, MeshSlicer::MAX_UPPER_TORQUE + 1);
    body.AddTorque(FORWARD * float(torque), engine::ForceMode::Force);
}

} // namespace

void MeshSlicer::Reflect(engine::Reflector& r) {
    r.Field("slices", _slices);
}

void MeshSlicer::Awake() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
        _sliceCutMaterial = renderer->sharedMaterial();
    }
}

// The plane runs through the middle of the highest and the lowest vertex, which lies inside
// any convex part, so the cut never misses a brick or a plank, however its vertices are listed.
// The halves start where they were cut: the slicer keeps each half's geometry in the part's own
// space, so placing them at the part's pose puts them exactly where the part was.
MeshSlicer::Pieces MeshSlicer::SliceMesh() {
    engine::GameObject& part = gameObject();
    part.SetActive(false);
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !renderer->mesh() || renderer->mesh()->positions.empty()) {
        ThrowWhole();
        return {};
    }
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    glm::vec3 highest(0.0f, -std::numeric_limits<float>::infinity(), 0.0f);
    glm::vec3 lowest(0.0f, std::numeric_limits<float>::infinity(), 0.0f);
    for (const glm::vec3& local : renderer->mesh()->positions) {
        const glm::vec3 world = glm::vec3(toWorld * glm::vec4(local, 1.0f));
        if (world.y > highest.y) {
            highest = world;
        }
        if (world.y < lowest.y) {
            lowest = world;
        }
    }
    const float tilt = float(engine::Random::Range(-MAX_TILT, MAX_TILT));
    const glm::vec3 normal = glm::angleAxis(glm::radians(tilt), FORWARD) * UP;
    const engine::SlicedObjects halves = engine::MeshSlicer::SliceObject(
        part, (highest + lowest) * 0.5f, normal, _sliceCutMaterial, true);
    if (halves.upper == nullptr || halves.lower == nullptr) {
        ThrowWhole();
        return {};
    }
    auto* upper = halves.upper->GetComponent<engine::Rigidbody>();
    upper->SetMass(UPPER_MASS);
    ThrowUp(*upper);
    halves.lower->GetComponent<engine::Rigidbody>()->AddForce(
        (-UP + engine::Random::insideUnitSphere()) * LOWER_FORCE, engine::ForceMode::Force);
    for (engine::GameObject* half : {halves.upper, halves.lower}) {
        Debris::Make(*half);
        engine::Destroy(*half, PIECE_LIFETIME);
    }
    return {halves.upper, halves.lower};
}

void MeshSlicer::ThrowWhole() {
    engine::GameObject& part = gameObject();
    part.SetActive(true);
    auto* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        body = part.AddComponent<engine::Rigidbody>();
    }
    if (auto* collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(true);
    }
    Debris::Make(part);
    ThrowUp(*body);
    engine::Destroy(part, PIECE_LIFETIME);
}

} // namespace game
