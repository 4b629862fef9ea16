#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// The enabled components of one type in one world, in the order they were enabled: what a
// system serves (cameras, lights, renderers, particle systems, sound sources), kept without
// walking the scene every frame. A component adds itself in OnEnable and takes itself out in
// OnDisable, so a member is always enabled and active in the hierarchy.
//
// Members are held by Ref: one destroyed without its OnDisable is skipped, never followed.
// Enabling or disabling components while ForEach walks the list is safe: one taken out is not
// visited any more, one added waits for the next walk (as the world's tick list does).
//
// Why a system of the world rather than a list on the component type: each world (a test makes
// several) keeps its own members, and the registry is gone with its world.
template <class T> class ComponentRegistry : public WorldSystem {
public:
    static ComponentRegistry& Of(World& world);         // adds it on first use
    static ComponentRegistry* Find(const World& world); // null until a member was first added

    void Add(T& component);    // at the end; a member already in keeps its place
    void Remove(T& component); // one that is not in is ignored

    std::vector<T*> members() const; // the live members, in order
    // The first live member for which test holds, or null.
    template <class Test> T* First(Test&& test) const;
    // Calls visit(T&) on every live member, in order.
    template <class Visit> void ForEach(Visit&& visit);

private:
    void CompactIfSparse();

    std::vector<Ref<T>> _members;                     // empty where a member was taken out
    std::unordered_map<const T*, std::size_t> _slots; // member -> its place in _members
    std::size_t _holes = 0;                           // places emptied since the last compaction
    int _walks = 0;                                   // > 0 while ForEach runs
};

// Adds the registry to a world that has none.
template <class T> ComponentRegistry<T>& ComponentRegistry<T>::Of(World& world) {
    if (ComponentRegistry* registry = world.GetSystem<ComponentRegistry>()) {
        return *registry;
    }
    return world.AddSystem<ComponentRegistry>();
}

// The world's registry of T, if any component of T was ever enabled in it.
template <class T> ComponentRegistry<T>* ComponentRegistry<T>::Find(const World& world) {
    return world.GetSystem<ComponentRegistry>();
}

// Appends the component; a place left by a destroyed member at the same address is not it.
template <class T> void ComponentRegistry<T>::Add(T& component) {
    if (auto found = _slots.find(&component); found != _slots.end()) {
        Ref<T>& slot = _members[found->second];
        if (slot.get() == &component) {
            return;
        }
        slot.reset();
        ++_holes;
        _slots.erase(found);
    }
    _slots.emplace(&component, _members.size());
    _members.emplace_back(&component);
}

// Empties the component's place; the list closes up when no walk is running.
template <class T> void ComponentRegistry<T>::Remove(T& component) {
    const auto found = _slots.find(&component);
    if (found == _slots.end()) {
        return;
    }
    _members[found->second].reset();
    _slots.erase(found);
    ++_holes;
    CompactIfSparse();
}

// Copies out the members that are still there.
template <class T> std::vector<T*> ComponentRegistry<T>::members() const {
    std::vector<T*> live;
    live.reserve(_members.size() - _holes);
    for (const Ref<T>& member : _members) {
        if (T* component = member.get()) {
            live.push_back(component);
        }
    }
    return live;
}

// Looks through the members in order.
template <class T> template <class Test> T* ComponentRegistry<T>::First(Test&& test) const {
    for (const Ref<T>& member : _members) {
        if (T* component = member.get(); component != nullptr && test(*component)) {
            return component;
        }
    }
    return nullptr;
}

// Walks the members there when the walk began, by index, since visit may add or take out some.
template <class T> template <class Visit> void ComponentRegistry<T>::ForEach(Visit&& visit) {
    struct Walk {
        ComponentRegistry& registry;
        explicit Walk(ComponentRegistry& r) : registry(r) { ++registry._walks; }
        ~Walk() {
            --registry._walks;
            registry.CompactIfSparse();
        }
    } walk(*this);
    const std::size_t count = _members.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (T* component = _members[i].get()) {
            visit(*component);
        }
    }
}

// Drops the empty places once they are at least half the list, so that taking out is cheap
// and the list stays short; places move only when no walk holds an index into it.
template <class T> void ComponentRegistry<T>::CompactIfSparse() {
    if (_walks > 0 || _holes == 0 || _holes * 2 < _members.size()) {
        return;
    }
    std::vector<Ref<T>> kept;
    kept.reserve(_members.size() - _holes);
    _slots.clear();
    for (Ref<T>& member : _members) {
        if (T* component = member.get()) {
            _slots.emplace(component, kept.size());
            kept.push_back(std::move(member));
        }
    }
    _members = std::move(kept);
    _holes = 0;
}

} // namespace engine
