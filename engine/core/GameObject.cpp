/*
 * Builds scene objects, looks them up by name and takes in their components. The constructor puts
 * the Transform first in the component list, and later components enter through Attach, which
 * takes ownership and asks the world to run their hooks if the object is active. SetActive
 * likewise only records the flag and leaves the hierarchy to the world. Find walks down the owned
 * children, while path climbs the parent links.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

// Every object starts with its Transform, which never ticks.
GameObject::GameObject(Key, World& world, std::string name)
    : _name(std::move(name)), _world(&world) {
    // Filled in by hand because Attach refuses a Transform; being pushed first makes it
    // _components[0].
    auto transform = std::make_unique<Transform>();
    transform->_gameObject = this;
    transform->_ticked = false;
    transform->_copier = nullptr;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (!Layers::IsValid(layer)) {
        Log::Error("GameObject \"" + path() + "\": layer " + std::to_string(layer) +
                   " is outside 0..31; it keeps layer " + std::to_string(_layer));
        return;
    }
    _layer = layer;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    _world->RefreshActive(*this);
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // For "View/Panel" the first pass takes "View" and leaves "Panel"; the second finds no
        // slash and leaves an empty path, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) {
            continue; // "A//B" and a trailing "/" name nothing more
        }
        const GameObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->name() == name) {
                next = child.get();
                break;
            }
        }
        // The first sibling of that name is final, with no backtracking: if two children are
        // called "A" and only the second has a "B", "A/B" gives nullptr.
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::path() const {
    std::string result = name();
    for (const GameObject* up = _parent; up != nullptr; up = up->_parent) {
        result = up->name() + "/" + result;
    }
    return result;
}

// Takes ownership; the hooks run at once when the object is active in the hierarchy.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component) {
        return nullptr;
    }
    if (dynamic_cast<Transform*>(component.get()) != nullptr) {
        Log::Error("GameObject \"" + path() + "\": an object has exactly one Transform");
        return nullptr;
    }
    if (component->_gameObject != nullptr) {
        Log::Error("GameObject \"" + path() + "\": " + TypeNameOf(*component) +
                   " already belongs to an object");
        return nullptr;
    }
    Component* raw = component.get();
    raw->_gameObject = this;
    raw->_tearingDown = _tearingDown;
    // Awaken and Enable may run hooks that destroy the component or this object, so alive is
    // tested first below, before raw or any member is read.
    Ref<Component> alive(raw);
    _components.push_back(std::move(component));
    if (_activeInHierarchy) {
        _world->Awaken(*raw);
        if (alive && raw->_enabled && _activeInHierarchy && !raw->_hooked && !raw->_tearingDown) {
            _world->Enable(*raw);
        }
    }
    return alive.get();
}

} // namespace engine
