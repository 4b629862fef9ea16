#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Rigidbody;
class Collider;

// The bodies and joints on a model's bones, switched as a whole: kinematic (the bones follow
// the animation and the bodies follow the bones) or dynamic (the model collapses under gravity,
// held together by its joints). Ragdoll layer: while dynamic the colliders move to `layer`.
class Ragdoll : public Component {
public:
    // Every body and collider below this object, inactive ones included.
    std::vector<Rigidbody*> bodies() const;
    std::vector<Collider*> colliders() const;

    bool isDynamic() const { return _dynamic; }
    // Dynamic: bodies fall and colliders are enabled on the ragdoll layer; otherwise bodies are
    // kinematic and colliders are enabled as `collidersWhenAnimated` says, on layer 0.
    void SetDynamic(bool dynamic);

    void Start() override;
    void FixedUpdate() override;
    void Reflect(Reflector& reflector) override;

private:
    bool _dynamic = false;
    float _collapseAfter = -1.0f; // seconds of game time after Start to turn dynamic; < 0 never
    float _alive = 0.0f;
    bool _collidersWhenAnimated = false;
    int _layer = 12;
};

} // namespace engine
