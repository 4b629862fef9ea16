#pragma once

#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/assets/ComponentTypes.h"
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// The type-free side of an object reference, which the field visitor reads and writes.
class ObjectRefBase {
public:
    virtual ~ObjectRefBase() = default;

    // The path from the root of the template that wrote it: "Model/Gun", "." for the root
    // itself, "" for none.
    const std::string& path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }

    // Points the reference at the object found at the path (null for none); false when that
    // object lacks the component the reference needs.
    virtual bool Bind(GameObject* target) = 0;
    virtual std::string targetName() const = 0; // "GameObject", "Transform", "Weapon"
    // After a live tree is cloned, points at the copy of the target when the target was part of
    // the cloned tree.
    virtual void Remap(const CloneMap& map) = 0;

protected:
    std::string _path;
};

// A designer field naming an object inside the same template by path. Instantiation resolves
// it to the clone of that object in the new instance (or its component `T`); afterwards it is a
// weak reference that tests false once the target is destroyed.
template <class T> class ObjectRef : public ObjectRefBase {
public:
    ObjectRef() = default;

    T* get() const { return _ref.get(); }
    const Ref<T>& ref() const { return _ref; }
    T* operator->() const { return _ref.get(); }
    T& operator*() const { return *_ref.get(); }
    explicit operator bool() const { return _ref.get() != nullptr; }

    // Points the reference at an object made in code; the path is left as it was.
    void Set(T* target) { _ref = target ? Ref<T>(target) : Ref<T>(); }
    void Remap(const CloneMap& map) override { map.Remap(_ref); }

    bool Bind(GameObject* target) override {
        if (!target) {
            _ref = Ref<T>();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            _ref = Ref<T>(target);
        } else {
            T* component = target->template GetComponent<T>();
            if (!component) {
                return false;
            }
            _ref = Ref<T>(component);
        }
        return true;
    }
    std::string targetName() const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "GameObject";
        } else {
            return ComponentTypes::NameOf(std::type_index(typeid(T)));
        }
    }

private:
    Ref<T> _ref;
};

// Remaps every object reference among a component's designer fields after World::Instantiate
// cloned its tree, so that references inside the tree lead to the copies. A component with
// object references calls it from OnCloned:
//   void OnCloned(const CloneMap& map) override { RemapObjectRefs(*this, map); }
void RemapObjectRefs(Component& component, const CloneMap& map);

} // namespace engine
