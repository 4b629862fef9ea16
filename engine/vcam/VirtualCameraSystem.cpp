/*
 * Keeps the virtual cameras and brains of a world and runs them in a fixed order each late update.
 * Components add and remove themselves as they are enabled and disabled; the brains then call
 * LiveCamera to choose among the listed cameras.
 */
#include "engine/vcam/VirtualCameraSystem.h"

#include "engine/core/World.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>

namespace engine {

VirtualCameraSystem& VirtualCameraSystem::Of(World& world) {
    if (VirtualCameraSystem* system = world.GetSystem<VirtualCameraSystem>()) {
        return *system;
    }
    return world.AddSystem<VirtualCameraSystem>();
}

void VirtualCameraSystem::Add(VirtualCamera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) {
        _cameras.emplace_back(&camera);
    }
}

void VirtualCameraSystem::Remove(VirtualCamera& camera) {
    // Entries whose camera is gone are dropped on the same occasion.
    std::erase_if(_cameras, [&](const Ref<VirtualCamera>& c) { return !c || c.get() == &camera; });
}

void VirtualCameraSystem::Add(CameraBrain& brain) {
    if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) {
        _brains.emplace_back(&brain);
    }
}

void VirtualCameraSystem::Remove(CameraBrain& brain) {
    std::erase_if(_brains, [&](const Ref<CameraBrain>& b) { return !b || b.get() == &brain; });
}

VirtualCamera* VirtualCameraSystem::LiveCamera() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : _cameras) {
        VirtualCamera* camera = ref.get();
        if (camera == nullptr || !camera->isLive()) {
            continue;
        }
        // Enabling gives each camera a fresh activation number, so the list's order does not
        // matter: with priorities 10, 20, 20 and activations 3, 1, 2, the last one wins.
        if (best == nullptr || camera->priority() > best->priority() ||
            (camera->priority() == best->priority() &&
             camera->activationOrder() > best->activationOrder())) {
            best = camera;
        }
    }
    return best;
}

void VirtualCameraSystem::OnLateUpdate() {
    const TimeState& time = world().timeState();
    const float dt = static_cast<float>(time.deltaTime);
    // A camera's update may not add or remove cameras, but walk a copy all the same.
    const std::vector<Ref<VirtualCamera>> cameras = _cameras;
    for (const Ref<VirtualCamera>& ref : cameras) {
        if (VirtualCamera* camera = ref.get(); camera != nullptr && camera->isLive()) {
            camera->UpdateState(dt);
        }
    }
    // Brains come second so that they show the states worked out in this frame.
    const std::vector<Ref<CameraBrain>> brains = _brains;
    for (const Ref<CameraBrain>& ref : brains) {
        if (CameraBrain* brain = ref.get(); brain != nullptr && brain->isActiveAndEnabled()) {
            // The choice affects only the blend's clock; the cameras' damping and noise ran on
            // scaled time above.
            brain->UpdateBrain(brain->unscaledTime() ? static_cast<float>(time.unscaledDeltaTime)
                                                     : dt);
        }
    }
}

} // namespace engine
