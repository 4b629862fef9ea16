#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/weapons/BreakableTarget.h"

#include <vector>

namespace game {

// A load (an explosive barrel, a crate) hung over the track on a rope. A blow cuts the rope: the
// load drops under gravity, and a barrel blows where it lands.
class ExplotionBoxInRope : public BreakableTarget {
public:
    engine::Rigidbody* destructibleObject() const { return _destructbleObject.get(); }
    bool isDestructed() const { return _isDestructed; }

    void Update() override; // draws the rope while it holds
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Break(const glm::vec3& point) override;

private:
    engine::ObjectRef<engine::Rigidbody> _destructbleObject; // the load, kinematic while it hangs
    std::vector<engine::ObjectRef<engine::Transform>> _jointAnchors; // what the rope runs through
    engine::ObjectRef<engine::LineRenderer> _line;
    bool _isDestructed = false;
};

} // namespace game
