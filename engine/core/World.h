#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An exception that escaped a component hook, as the world's hook guard caught it.
struct HookError {
    const Component* component; // still alive while the handler runs
    std::string_view hook;      // "Update", "Awake", ...
    std::string message;        // what() of the exception
};

// One scene: the root objects, the clocks, the routine scheduler and the engine systems, and the
// frame loop that drives them. Everything runs on the main thread.
//
// One frame (Step or Tick):
//   1. the clocks advance; every system's OnFrameBegin
//   2. while the accumulator holds a fixedDeltaTime of scaled time: Start for components not yet
//      started, FixedUpdate hooks, every system's OnFixedStep, routines waiting for the step
//   3. Start for components not yet started, Update hooks, routines waiting for the frame
//   4. LateUpdate hooks, every system's OnLateUpdate
//   5. every system's OnRender
//   6. deferred destroys whose time has come
//   7. every system's OnFrameEnd
// Components enabled during a hook pass are not ticked in that pass; they start before the next.
class World {
public:
    World();  // becomes the current world
    ~World(); // tears the objects down (without quit hooks if Shutdown was not called)
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being run: the newest one made, or the one whose frame is running.
    static World* Current();
    void MakeCurrent();

    // A new, empty object under parent (a root when nullptr), active, at the parent's origin.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    // Clones source's tree under parent (a root when nullptr), keeping its local pose. Components
    // are copied through Component::Clone, then OnCloned(map) runs on every copy; then Awake and
    // OnEnable run for the whole tree, parents before children, before it returns (inactive
    // objects get theirs when first activated). Gives nullptr, with an error in the log, when a
    // component cannot be copied or source is being destroyed.
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
    // The same, with the root placed at a world position and rotation.
    GameObject* Instantiate(const GameObject& source, GameObject* parent, const glm::vec3& position,
                            const glm::quat& rotation);

    // Marks a GameObject or Component for destruction at the end of the frame in which delay
    // seconds of scaled time have passed. It keeps working until then; a second call keeps the
    // earlier time. Destroying a Transform is refused (destroy its object).
    void Destroy(Object* object, double delay = 0.0);
    // Removes the object at once: it leaves its parent's children, then OnDisable runs for every
    // enabled component of the tree and OnDestroy for every awakened one (parents before
    // children), their routines stop, and every Ref to them tests false. Calls made for an
    // object already going are ignored.
    void DestroyImmediate(Object* object);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }
    GameObject* Find(std::string_view path) const;       // "Root/Child/...", inactive ones included
    GameObject* FindWithTag(std::string_view tag) const; // the first active one
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    // The first component of type T on an object active in the hierarchy (or any object, with
    // includeInactive), in depth-first order of the roots.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    std::size_t objectCount() const; // every object of the world

    // Runs one frame with the fixed frame time (frameTime()).
    void Step();
    // Runs one frame that lasted unscaledDelta seconds of real time, capped at
    // timeState().maximumDeltaTime so that a stall does not run a burst of physics steps.
    void Tick(double unscaledDelta);
    double frameTime() const { return _frameTime; }
    void SetFrameTime(double seconds); // ignored unless > 0; 1/60 by default

    TimeState& timeState() { return _time; }
    const TimeState& timeState() const { return _time; }
    RoutineScheduler& scheduler() { return *_scheduler; }

    template <class T, class... Args> T& AddSystem(Args&&... args);
    template <class T> T* GetSystem() const;

    // Passes the application's pause or resume to every awakened component.
    void SendApplicationPause(bool paused);
    // Ends the run: OnApplicationQuit on every awakened component, then every root is destroyed,
    // newest first (as DestroyImmediate), then the world's routines end and the systems shut down.
    // Runs once; later calls and frames do nothing. Called during a frame, it runs at the end of
    // that frame. Application::isQuitting() is true while it runs.
    void Shutdown();
    bool isShutDown() const { return _shutDown; }

    // Runs f (a call of hook on component) and hands an escaping exception to the hook error
    // handler. The physics layer sends its contact hooks through this too.
    template <class F> void CallHook(Component& component, std::string_view hook, F&& f);
    using HookErrorHandler = std::function<void(const HookError&)>;
    // The default logs "<hook> of <Type> on \"<path>\" failed: <message>" as an error. The
    // handler must not throw.
    void SetHookErrorHandler(HookErrorHandler handler);
    std::size_t hookErrorCount() const { return _hookErrors; }
    const std::string& lastHookError() const { return _lastHookError; } // its message

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct PendingDestroy {
        Ref<Object> object;
        double deadline; // scaled time
    };

    std::unique_ptr<GameObject> MakeObject(std::string name);
    GameObject& Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
    GameObject* InstantiateAt(const GameObject& source, GameObject* parent,
                              const glm::vec3* position, const glm::quat* rotation);
    std::unique_ptr<GameObject> CloneTree(const GameObject& source, CloneMap& map,
                                          std::vector<Ref<Component>>& copies);

    void RunFrame(double unscaledDelta);
    void RunStarts();
    template <class F> void TickPass(F&& hook, std::string_view name);
    template <class F> void ForEachSystem(std::string_view name, F&& call);
    template <class F> void ForEachAwakened(std::string_view hook, F&& call);
    void CompactTickList();
    void RemoveFromTickList(Component& component);
    void RunDeferredDestroys();

    // Recomputes activeInHierarchy below (and including) object and runs the hooks that follow.
    void RefreshActive(GameObject& object);
    // OnHierarchyMoved on each component of an object that changed parents or sibling place, and
    // of its descendants.
    void NotifyHierarchyMoved(GameObject& object);
    void CollectChanges(GameObject& object, bool parentActive, std::vector<Ref<GameObject>>& up,
                        std::vector<Ref<GameObject>>& down);
    void RunActivation(GameObject& object);
    void RunDeactivation(GameObject& object);
    void Awaken(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void SetComponentEnabled(Component& component, bool enabled);

    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void MarkTearingDown(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void TearDown(std::unique_ptr<GameObject> holder);
    void ReleaseTree(GameObject& object);
    void TearDownAll();

    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(const GameObject& object);
    void Reparent(GameObject& object, GameObject* parent, bool keepWorldPose);

    void ReportHookError(const Component& component, std::string_view hook,
                         const std::exception_ptr& error);

    std::unique_ptr<RoutineScheduler> _scheduler;
    std::vector<std::unique_ptr<WorldSystem>> _systems;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Component*> _ticking; // hooked components; nullptr where one left
    std::size_t _tickHoles = 0;
    std::vector<Ref<Component>> _startQueue; // hooked, not yet started
    std::vector<PendingDestroy> _pendingDestroys;
    HookErrorHandler _hookErrorHandler;
    TimeState _time;
    double _frameTime = 1.0 / 60.0;
    std::size_t _hookErrors = 0;
    std::string _lastHookError;
    int _passDepth = 0; // > 0 while a hook pass walks _ticking
    bool _inFrame = false;
    bool _shutdownRequested = false; // Shutdown was called during a frame
    bool _shutDown = false;
};

// The same calls on the object's own world.
GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& source, GameObject* parent, const glm::vec3& position,
                        const glm::quat& rotation);
void Destroy(GameObject* object, double delay = 0.0);
void Destroy(Component* component, double delay = 0.0);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
inline void Destroy(GameObject& object, double delay = 0.0) {
    Destroy(&object, delay);
}
inline void Destroy(Component& component, double delay = 0.0) {
    Destroy(&component, delay);
}
inline void DestroyImmediate(GameObject& object) {
    DestroyImmediate(&object);
}
inline void DestroyImmediate(Component& component) {
    DestroyImmediate(&component);
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& root : _roots) {
        if (T* match = root->GetComponentInChildren<T>(includeInactive)) {
            return match;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> matches;
    for (const auto& root : _roots) {
        std::vector<T*> found = root->GetComponentsInChildren<T>(includeInactive);
        matches.insert(matches.end(), found.begin(), found.end());
    }
    return matches;
}

template <class T, class... Args> T& World::AddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<WorldSystem, T>, "a system derives from WorldSystem");
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *system;
    static_cast<WorldSystem&>(added)._world = this;
    _systems.push_back(std::move(system));
    added.OnAdded();
    return added;
}

template <class T> T* World::GetSystem() const {
    for (const auto& system : _systems) {
        if (auto* match = dynamic_cast<T*>(system.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class F> void World::CallHook(Component& component, std::string_view hook, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (...) {
        ReportHookError(component, hook, std::current_exception());
    }
}

} // namespace engine
