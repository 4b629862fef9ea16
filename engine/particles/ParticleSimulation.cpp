/*
 * Keeps the list of particle systems of a world and steps them once per late update. Systems can
 * leave or join while the pass runs, so removal then only empties an entry and the pass sweeps the
 * empty ones out at its end. Readers of the list skip empty entries.
 */
#include "engine/particles/ParticleSimulation.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>

namespace engine {

// Finds the world's simulation or adds one.
ParticleSimulation& ParticleSimulation::Of(World& world) {
    if (ParticleSimulation* simulation = world.GetSystem<ParticleSimulation>()) {
        return *simulation;
    }
    return world.AddSystem<ParticleSimulation>();
}

// Joins a system (once).
void ParticleSimulation::Add(ParticleSystem& system) {
    for (const Ref<ParticleSystem>& entry : _systems) {
        if (entry.get() == &system) {
            return;
        }
    }
    _systems.emplace_back(&system);
}

// Takes a system out; during a pass its entry is only emptied.
void ParticleSimulation::Remove(ParticleSystem& system) {
    for (Ref<ParticleSystem>& entry : _systems) {
        if (entry.get() == &system) {
            // Erasing here during a pass would shift later entries down, and the index loop in
            // OnLateUpdate would skip one.
            entry = Ref<ParticleSystem>();
        }
    }
    if (!_updating) {
        std::erase_if(_systems, [](const Ref<ParticleSystem>& entry) { return !entry; });
    }
}

std::size_t ParticleSimulation::systemCount() const {
    return static_cast<std::size_t>(std::count_if(
        _systems.begin(), _systems.end(), [](const Ref<ParticleSystem>& e) { return bool(e); }));
}

std::vector<ParticleSystem*> ParticleSimulation::systems() const {
    std::vector<ParticleSystem*> live;
    live.reserve(_systems.size());
    for (const Ref<ParticleSystem>& entry : _systems) {
        if (ParticleSystem* system = entry.get()) {
            live.push_back(system);
        }
    }
    return live;
}

// Advances every enabled system by its clock's frame time.
void ParticleSimulation::OnLateUpdate() {
    _updating = true;
    // The count is fixed up front, so a system added by a hook waits for the next pass. One that
    // leaves and rejoins before its turn goes to the back and waits too. Indexing stays valid when
    // an addition reallocates the vector.
    const std::size_t count = _systems.size();
    for (std::size_t i = 0; i < count; ++i) {
        ParticleSystem* system = _systems[i].get();
        if (system == nullptr || !system->isActiveAndEnabled()) {
            continue;
        }
        float delta = system->useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        world().CallHook(*system, "ParticleSystem", [&] { system->Simulate(delta); });
    }
    _updating = false;
    std::erase_if(_systems, [](const Ref<ParticleSystem>& entry) { return !entry; });
}

} // namespace engine
