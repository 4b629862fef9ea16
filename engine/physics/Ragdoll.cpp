#include "engine/physics/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

std::vector<Rigidbody*> Ragdoll::bodies() const {
    return GetComponentsInChildren<Rigidbody>(true);
}

std::vector<Collider*> Ragdoll::colliders() const {
    return GetComponentsInChildren<Collider>(true);
}

// Bodies first, so that the colliders enabled next join dynamic bodies.
void Ragdoll::SetDynamic(bool dynamic) {
    _dynamic = dynamic;
    for (Rigidbody* body : bodies()) {
        body->SetIsKinematic(!dynamic);
        if (dynamic) {
            body->WakeUp();
        }
    }
    for (Collider* collider : colliders()) {
        collider->SetEnabled(dynamic || _collidersWhenAnimated);
        collider->gameObject().SetLayer(dynamic ? _layer : 0);
    }
}

// A ragdoll built from a template starts as its field says.
void Ragdoll::Start() {
    SetDynamic(_dynamic);
}

// A ragdoll with a collapse time falls by itself (a showcase, a prop that gives way).
void Ragdoll::FixedUpdate() {
    if (_collapseAfter < 0.0f || _dynamic) {
        return;
    }
    _alive += Time::fixedDeltaTime();
    if (_alive >= _collapseAfter) {
        SetDynamic(true);
    }
}

void Ragdoll::Reflect(Reflector& r) {
    r.Field("dynamic", _dynamic);
    r.Field("collidersWhenAnimated", _collidersWhenAnimated);
    r.Field("layer", _layer);
    r.Field("collapseAfter", _collapseAfter);
}

} // namespace engine
