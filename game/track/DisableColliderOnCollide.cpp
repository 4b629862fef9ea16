/*
 * Keeps a prop from falling by switching its gravity off in Awake, then answers collisions in two
 * stages: any hit turns gravity on, and the first hit by the agent also ends the prop.
 */
#include "game/track/DisableColliderOnCollide.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void DisableColliderOnCollide::Awake() {
    _collider = GetComponent<engine::Collider>();
    _rigidbody = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = _rigidbody.get()) {
        body->SetUseGravity(false);
    }
}

void DisableColliderOnCollide::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* body = _rigidbody.get();
    if (body) {
        body->SetUseGravity(true);
    }
    _dropped = true;
    // Once the agent has hit it, later contacts stop here, so the hop and the timed destruction
    // happen once. A collision without a game object counts as not the agent's.
    if (_hitByAgent || !collision.gameObject || !collision.gameObject->CompareTag(AGENT_TAG)) {
        return;
    }
    _hitByAgent = true;
    if (body) {
        body->AddForce(glm::vec3(0.0f, HOP, 0.0f), engine::ForceMode::Impulse);
    }
    if (engine::Collider* collider = _collider.get()) {
        collider->SetEnabled(false);
    }
    engine::Destroy(&gameObject(), LIFETIME);
}

} // namespace game
