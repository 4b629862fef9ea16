#include "game/weapons/ShutterBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/movement/PlayerMovement.h"
#include "game/services/AudioManager.h"
#include "game/weapons/Debris.h"
#include "game/weapons/OneShotEffect.h"

#include <glm/geometric.hpp>

namespace game {

void ShutterBox::Reflect(engine::Reflector& r) {
    r.Field("blowForce", _blowForce);
    r.Field("blowDelay", _blowDelay);
    r.Field("blowFx", _blowFx);
    r.Field("slowTime", _slowTime);
    r.Field("slowPower", _slowPower);
}

void ShutterBox::Awake() {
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
    _body = GetComponent<engine::Rigidbody>();
    _box = GetComponent<engine::BoxCollider>();
}

// The slow-down is handed to the rammer's movement, which applies it in every run for its time:
// a velocity written onto the body here would be overwritten by the very next run.
void ShutterBox::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (_isBurst || other == nullptr ||
        !(other->CompareTag(PLAYER_TAG) || other->CompareTag(AGENT_TAG))) {
        return;
    }
    _isBurst = true;
    if (_box) {
        _box->SetEnabled(false);
    }
    if (_body) {
        _body->SetIsKinematic(true);
    }
    _blowPoint =
        collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
    if (auto* rammer = other->GetComponentInParent<PlayerMovement>()) {
        rammer->Slow(_slowPower, _slowTime);
    }
    StartRoutine(Burst(_blowPoint));
}

engine::Routine ShutterBox::Burst(glm::vec3 contact) {
    co_await engine::Seconds{_blowDelay};
    ThrowParts(contact);
    if (_blowFx) {
        OneShotEffect::Spawn(*_blowFx, &gameObject(), transform().position(),
                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(BREAK_SOUND);
    }
}

// A plank whose centre is the contact point itself has no direction away from it: it is thrown
// straight up rather than by a direction that is no number, which would put the plank's body
// (and the physics step with it) out of order.
glm::vec3 ShutterBox::AwayFrom(const glm::vec3& contact, const glm::vec3& part) {
    const glm::vec3 away = part - contact;
    const float length = glm::length(away);
    return length > 1e-5f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

void ShutterBox::ThrowParts(const glm::vec3& contact) {
    _partsFlying = true;
    for (const engine::Ref<engine::Rigidbody>& part : _parts) {
        if (!part) {
            continue;
        }
        part->SetIsKinematic(false);
        if (auto* collider = part->GetComponent<engine::Collider>()) {
            collider->SetEnabled(true);
        }
        part->AddForce(AwayFrom(contact, part->transform().position()) * _blowForce,
                       engine::ForceMode::Impulse);
        part->AddTorque(engine::Random::insideUnitSphere(), engine::ForceMode::Impulse);
        Debris::Make(part->gameObject());
    }
}

} // namespace game
