#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class CloneMap;
class Collider;   // engine/physics
struct Collision; // engine/physics
class GameObject;
class Reflector; // engine/core/Reflect.h
class Transform;
class World;

// A piece of behaviour or data on a GameObject. The world calls its hooks:
//   Awake        once, when the object is first active in the hierarchy (at once for an object
//                that is active when the component is added)
//   OnEnable     each time it becomes enabled and active in the hierarchy
//   Start        once, before its first FixedUpdate or Update
//   FixedUpdate  every physics step; Update every frame; LateUpdate every frame after Update
//   OnDisable    each time it stops being enabled and active in the hierarchy
//   OnDestroy    once, when it goes (only if it was awakened)
// Only components that are enabled, active in the hierarchy and started are ticked. Trigger and
// collision hooks come from the physics layer; OnHierarchyMoved tells an object's components that
// it moved in the tree. Hooks may create, activate, deactivate and
// destroy any object, their own included; an exception escaping a hook is logged with the
// component and the hook (see World::SetHookErrorHandler), and the frame goes on.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    // A component goes by its object's name and tag; renaming it renames the object.
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const; // defined in GameObject.h

    bool CompareTag(std::string_view tag) const;
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled); // OnEnable or OnDisable at once when that changes the state
    bool isActiveAndEnabled() const { return _hooked; } // OnEnable ran and OnDisable not since
    bool awakened() const { return _awakened; }
    bool started() const { return _started; }

    // Look-ups on the component's own object (defined in GameObject.h).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Routines run on the world's scheduler and stop when the object is deactivated or
    // destroyed. Starting one on an object inactive in the hierarchy does nothing, logs a
    // warning and gives an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Its object, or an ancestor of it, has just moved to another parent or to another place
    // among its siblings (also while inactive), so that what caches its place in the tree (the
    // interface's layout and hit order) can be told. Not for game behaviour: it must not change
    // the hierarchy.
    virtual void OnHierarchyMoved() {}

    // The designer fields, listed once (see engine/core/Reflect.h).
    virtual void Reflect(Reflector& /*reflector*/) {}

    // A detached copy of this component's fields, for Instantiate. The default copies through
    // the concrete type's copy constructor, which AddComponent<T> records for every
    // copy-constructible T; it gives nullptr for a type that cannot be copied, unless that type
    // overrides Clone. The copy has no object yet and no hooks have run on it.
    virtual std::unique_ptr<Component> Clone() const;
    // Called on the copy once the whole tree is cloned, before any hook of the copy: map its
    // references into the source tree onto the new one.
    virtual void OnCloned(const CloneMap& /*map*/) {}

    using CloneFunction = std::unique_ptr<Component> (*)(const Component&);
    // Records how to copy a T, for components attached from a unique_ptr whose type is known.
    template <class T> static CloneFunction CopierOf() {
        if constexpr (std::is_copy_constructible_v<T>) {
            return [](const Component& source) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(source));
            };
        } else {
            return nullptr;
        }
    }

protected:
    Component() = default;
    // Copies the designer state only (enabled and the copy function): the copy is a new,
    // unattached component that has run no hooks.
    Component(const Component& other);

private:
    friend class GameObject;
    friend class World;
    friend class Transform;
    static constexpr std::size_t NO_INDEX = std::numeric_limits<std::size_t>::max();

    // The flags come first so that a hook pass reads them from the cache line it loads for the
    // call (the vtable pointer), and a small component's own fields often share it too.
    bool _enabled = true;
    bool _awakened = false;
    bool _hooked = false; // OnEnable ran and OnDisable not since; in the tick list
    bool _started = false;
    bool _startQueued = false;         // waiting in the world's start queue
    bool _tearingDown = false;         // DestroyImmediate has begun on it or on its object
    bool _destroyNotified = false;     // OnDestroy has run (or was due and is done)
    bool _ticked = true;               // false for Transform, which has no frame hooks
    GameObject* _gameObject = nullptr; // set when attached; the object owns the component
    CloneFunction _copier = nullptr;   // the concrete type's copy, when it has one
    std::size_t _tickIndex = NO_INDEX; // position in the world's tick list while hooked
};

} // namespace engine

// The look-up templates above need the whole GameObject; including it here lets either header
// come first.
#include "engine/core/GameObject.h"
