#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <vector>

namespace engine {

class ParticleSystem;
class World;

// Steps the particle systems of one world after the LateUpdate hooks, each on its clock
// (scaled, or unscaled when it asks). Headless: the renderer only reads the particles.
class ParticleSimulation : public WorldSystem {
public:
    // The world's simulation; one is added when the world has none (a test's world).
    static ParticleSimulation& Of(World& world);

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    std::size_t systemCount() const;
    // The enabled systems, in the order they were enabled: what the renderer draws.
    std::vector<ParticleSystem*> systems() const;

    void OnLateUpdate() override;

private:
    std::vector<Ref<ParticleSystem>> _systems; // empty entries where one left during a pass
    bool _updating = false;
};

} // namespace engine
