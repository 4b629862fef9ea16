#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Transform;
class World;

// A scene object: a name, a tag, a layer, an active flag, one Transform and components, and
// children. A parent owns its children and its components; the world owns the roots. Made only
// by World::CreateObject and World::Instantiate, and removed only by Destroy or DestroyImmediate.
//
// Warning: DestroyImmediate of an object or component frees it at once; a plain pointer to it,
// or into its component or child lists, is dangling afterwards. Keep a Ref<T> across hooks.
class GameObject final : public Object {
public:
    // Only the world makes objects.
    class Key {
        friend class World;
        Key() = default;
    };
    GameObject(Key, World& world, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    const std::string& name() const override { return _name; }
    void SetName(std::string name) override { _name = std::move(name); }
    World& world() const { return *_world; }
    Transform& transform() const { return *_transform; }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int layer() const { return _layer; } // 0..31, named in Layers
    void SetLayer(int layer); // outside 0..31 it logs an error and keeps the layer it had

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; } // self and every ancestor
    // Runs Awake/OnEnable (parents before children) or OnDisable for the objects whose
    // activeInHierarchy changes; deactivation stops their components' routines.
    void SetActive(bool active);
    // Destroy has been called and the end of the frame (or the delay) has not come yet.
    bool isMarkedForDestroy() const { return _destroyDeadline >= 0.0; }
    // Its destruction (or an ancestor's) has begun: hooks are running on a tree that is going,
    // and nothing may be made under it any more.
    bool isBeingDestroyed() const { return _tearingDown; }

    GameObject* parent() const { return _parent; }
    std::size_t childCount() const { return _children.size(); }
    GameObject* GetChild(std::size_t index) const; // nullptr when out of range
    // A descendant by path of names, "View/Panel/Button", inactive ones included; nullptr when
    // missing. An empty path gives this object.
    GameObject* Find(std::string_view path) const;
    std::string path() const; // names from the root, "Level/Agent/Model", for messages

    // Adds a component. Its Awake (and OnEnable if enabled) run at once when the object is
    // active in the hierarchy, or when it first becomes so. Gives nullptr if a hook of the new
    // component destroyed it or its object.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "a component derives from Component");
        static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<Component&>(*component)._copier = Component::CopierOf<T>();
        return static_cast<T*>(Attach(std::move(component)));
    }
    // Adds a component made elsewhere (a factory of registered types).
    Component* AddComponent(std::unique_ptr<Component> component) {
        return Attach(std::move(component));
    }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first; objects inactive in the hierarchy
    // are searched only when includeInactive is set.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    Component* Attach(std::unique_ptr<Component> component);
    template <class T, class F> bool Visit(bool includeInactive, F& found) const;

    std::string _name;
    World* _world;
    GameObject* _parent = nullptr;   // nullptr for a root
    Transform* _transform = nullptr; // _components[0]
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children; // in sibling order
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false; // cached; kept up to date by the world
    bool _tearingDown = false;       // DestroyImmediate has begun on it or an ancestor
    bool _attached = false;          // in its parent's children, or in the world's roots
    bool _dormant = false;           // being built by Instantiate: counts as inactive
    double _destroyDeadline = -1.0;  // scaled time of a pending Destroy, or < 0 when none
};

template <class T> T* GameObject::GetComponent() const {
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            return match;
        }
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> matches;
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            matches.push_back(match);
        }
    }
    return matches;
}

// Calls found(T*) for each match in this subtree, depth first; stops when found returns true.
template <class T, class F> bool GameObject::Visit(bool includeInactive, F& found) const {
    if (!includeInactive && !_activeInHierarchy) {
        return false;
    }
    for (const auto& component : _components) {
        if (auto* match = dynamic_cast<T*>(component.get())) {
            if (found(match)) {
                return true;
            }
        }
    }
    for (const auto& child : _children) {
        if (child->template Visit<T>(includeInactive, found)) {
            return true;
        }
    }
    return false;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* first = nullptr;
    auto take = [&first](T* match) {
        first = match;
        return true;
    };
    Visit<T>(includeInactive, take);
    return first;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> matches;
    auto collect = [&matches](T* match) {
        matches.push_back(match);
        return false;
    };
    Visit<T>(includeInactive, collect);
    return matches;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* object = this; object != nullptr; object = object->_parent) {
        if (includeInactive || object->_activeInHierarchy) {
            if (T* match = object->GetComponent<T>()) {
                return match;
            }
        }
    }
    return nullptr;
}

inline const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return _gameObject != nullptr ? _gameObject->tag() : untagged;
}
inline bool Component::CompareTag(std::string_view tag) const {
    return this->tag() == tag;
}

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject->GetComponentInParent<T>(includeInactive);
}

} // namespace engine

#include "engine/core/Transform.h"
