#pragma once

#include "engine/assets/ObjectRef.h"
#include "game/weapons/BreakableTarget.h"

namespace game {

class Trap;

// The box a trap's tripwire is tied to. Breaking it cuts the wire: the trap is disarmed and the
// agent passes its barrels safely.
class ExplotionBoxexWithRope : public BreakableTarget {
public:
    Trap* trap() const { return _trap.get(); }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Break(const glm::vec3& point) override;

private:
    engine::ObjectRef<Trap> _trap;
};

} // namespace game
