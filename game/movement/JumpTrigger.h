#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

namespace game {

class JumpCurve;

// A take-off on the track: whoever with a movement enters its trigger volume is carried along
// the arc of JumpArc from the trigger's own position to its landing marker, `height` high. The
// two points are read at every step of the jump, so a trigger or marker that moves carries the
// jump with it; one that goes away mid-jump leaves the arc where it last was.
class JumpTrigger : public engine::Component {
public:
    glm::vec3 GetPoint(float t) const; // the arc's point at t in [0, 1], as it stands now
    // The arc's length as it stands now; also written to the debug log ("Jump Distance 40").
    float GetDistance() const;
    // The arc the movement follows: this trigger's, read live while the trigger lasts.
    std::shared_ptr<const JumpCurve> Curve() const;

    engine::Transform* end() const { return _end.get(); }
    float height() const { return _height; }

    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    // Designer settings.
    engine::ObjectRef<engine::Transform> _end; // the landing marker
    float _height = 2.0f;
};

} // namespace game
