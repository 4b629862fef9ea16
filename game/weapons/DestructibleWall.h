#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "game/weapons/BreakableTarget.h"

#include <vector>

namespace engine {
class BoxCollider;
class ParticleSystem;
class Rigidbody;
} // namespace engine

namespace game {

// A wall across the track, built of parts (bricks), each a direct child with a body of its own.
// Whole, the parts hang still without colliders and the wall's own box stops the run; a blow
// takes the box away, so the agent rides through, and cuts every part nearer than `blowRadius`
// to where it struck in two halves that fly apart (MeshSlicer). Parts farther away stay where
// they are. A broken wall scores half a kill on the fever meter.
class DestructibleWall : public BreakableTarget {
public:
    bool CanBeTarget() const override { return _canBeTarget; }
    bool IsWall() const override { return true; }

    float blowRadius() const { return _blowRadius; }
    const std::vector<engine::Ref<engine::Rigidbody>>& parts() const { return _parts; }

    void Awake() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Break(const glm::vec3& point) override;

private:
    static constexpr float BLOW_FX_LIFETIME = 2.0f;

    float _blowRadius = 2.0f;
    engine::AssetRef<engine::Template> _blowFx; // shown where the blow struck
    bool _canBeTarget = true;

    std::vector<engine::Ref<engine::Rigidbody>> _parts;
    engine::Ref<engine::BoxCollider> _box;
    engine::Ref<engine::ParticleSystem> _glowVfx; // the first effect below the wall, put out
};

} // namespace game
