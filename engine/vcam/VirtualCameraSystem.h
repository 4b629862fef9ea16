#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <vector>

namespace engine {

class CameraBrain;
class VirtualCamera;
class World;

// The virtual cameras and brains of one world. In each late update (after the tween runner,
// which is added before it) it updates the state of every live virtual camera, then lets every
// brain pick its live camera and drive its rendering camera.
class VirtualCameraSystem : public WorldSystem {
public:
    // The world's system; one is added to a world that has none.
    static VirtualCameraSystem& Of(World& world);

    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);

    // The live camera: of the enabled ones active in the hierarchy, the highest priority, and
    // of those the most recently enabled. Null when there is none.
    VirtualCamera* LiveCamera() const;
    const std::vector<Ref<VirtualCamera>>& cameras() const { return _cameras; }
    // A number larger than any given before: the order in which cameras were enabled.
    std::uint64_t NextActivation() { return ++_activations; }

    void OnLateUpdate() override;

private:
    std::vector<Ref<VirtualCamera>> _cameras;
    std::vector<Ref<CameraBrain>> _brains;
    std::uint64_t _activations = 0;
};

} // namespace engine
