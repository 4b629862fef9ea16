#pragma once

namespace engine {

class World;

// An engine layer that runs inside a world's frame (physics, animation, virtual cameras,
// rendering, input). The world calls, each frame and in the order the systems were added:
// OnFrameBegin; per physics step OnFixedStep(dt) after the FixedUpdate hooks; OnLateUpdate after
// the LateUpdate hooks; OnRender; OnFrameEnd after the deferred destroys. Systems outlive every
// object of their world: at shutdown the objects go first, then OnShutdown runs on the systems
// in reverse order, and they are destroyed in reverse order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;

    World& world() const { return *_world; }

    virtual void OnAdded() {} // once added; world() is set
    virtual void OnFrameBegin() {}
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    virtual void OnLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnFrameEnd() {}
    virtual void OnShutdown() {}

private:
    friend class World;
    World* _world = nullptr;
};

} // namespace engine
