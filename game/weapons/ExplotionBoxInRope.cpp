#include "game/weapons/ExplotionBoxInRope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/weapons/RopeLine.h"

namespace game {

void ExplotionBoxInRope::Reflect(engine::Reflector& r) {
    r.Field("destructibleObject", _destructbleObject);
    r.Field("jointAnchors", _jointAnchors);
    r.Field("line", _line);
}

void ExplotionBoxInRope::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void ExplotionBoxInRope::Update() {
    if (!_isDestructed) {
        RopeLine::Draw(_line.get(), _jointAnchors);
    }
}

// The load leaves the rope's tree for the box's own parent rather than the world's roots: it
// falls free of whatever holds the rope, yet still goes with the level that placed it.
void ExplotionBoxInRope::Break(const glm::vec3& /*point*/) {
    _isDestructed = true;
    RopeLine::Clear(_line.get());
    if (engine::Collider* collider = GetCollider()) {
        collider->SetEnabled(false);
    }
    engine::Rigidbody* load = _destructbleObject.get();
    if (load == nullptr) {
        return;
    }
    load->transform().SetParent(transform().parent(), true);
    load->SetIsKinematic(false);
    load->WakeUp();
}

} // namespace game
