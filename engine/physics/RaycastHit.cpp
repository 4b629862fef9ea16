/*
 * Resolves a hit to a transform, the collider's first, then the body's.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* RaycastHit::transform() const {
    if (collider != nullptr) {
        return &collider->transform();
    }
    // A default-constructed hit has neither and gives null.
    return rigidbody != nullptr ? &rigidbody->transform() : nullptr;
}

} // namespace engine
