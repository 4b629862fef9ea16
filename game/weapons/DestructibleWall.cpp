/*
 * Awake puts the wall into its whole state and gathers the bodies of its direct children, and
 * Break, which BreakableTarget lets run once, works through that list. A child added after Awake
 * is therefore not cut.
 */
#include "game/weapons/DestructibleWall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/MeshSlicer.h"
#include "game/weapons/OneShotEffect.h"

#include <glm/geometric.hpp>

namespace game {

void DestructibleWall::Reflect(engine::Reflector& r) {
    r.Field("blowRadius", _blowRadius);
    r.Field("blowFx", _blowFx);
    r.Field("canBeTarget", _canBeTarget);
}

void DestructibleWall::Awake() {
    BreakableTarget::Awake();
    // The implicit copy constructor copies this list, so it is emptied before the wall's own
    // children go in.
    _parts.clear();
    for (const auto& child : gameObject().children()) {
        auto* body = child->GetComponent<engine::Rigidbody>();
        if (body == nullptr) {
            continue;
        }
        body->SetIsKinematic(true);
        if (auto* collider = child->GetComponent<engine::Collider>()) {
            collider->SetEnabled(false);
        }
        _parts.emplace_back(body);
    }
    _glowVfx = GetComponentInChildren<engine::ParticleSystem>(true);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(true);
    }
    _box = GetComponent<engine::BoxCollider>();
    if (_box) {
        _box->SetEnabled(true);
    }
}

void DestructibleWall::Break(const glm::vec3& point) {
    if (_box) {
        _box->SetEnabled(false);
    }
    for (const engine::Ref<engine::Rigidbody>& part : _parts) {
        // The null test must come first, since a part may be gone by now. Distance is taken to the
        // part's origin, not its surface: with a radius of 2, a part at 1.9 is cut and one at
        // exactly 2 stays.
        if (!part || glm::distance(part->transform().position(), point) >= _blowRadius) {
            continue;
        }
        if (auto* slicer = part->gameObject().AddComponent<MeshSlicer>()) {
            slicer->SliceMesh();
        }
    }
    if (_blowFx) {
        OneShotEffect::Spawn(*_blowFx, &gameObject(), point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                             BLOW_FX_LIFETIME);
    }
    if (_glowVfx) {
        _glowVfx->gameObject().SetActive(false);
    }
}

} // namespace game
