#pragma once

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

// The single instance of a component type in the current world: class Foo : public Component,
// public Singleton<Foo>, then Foo::instance(). The found instance is cached; once it is
// destroyed, or the current world changes, the next call looks again. nullptr when there is none.
template <class T> class Singleton {
public:
    static T* instance() {
        World* world = World::Current();
        if (world == nullptr) {
            return nullptr;
        }
        if (T* cached = Cache().get(); cached != nullptr && &cached->world() == world) {
            return cached;
        }
        T* found = world->FindObjectOfType<T>();
        Cache() = Ref<T>(found);
        return found;
    }

private:
    static Ref<T>& Cache() {
        static Ref<T> cached;
        return cached;
    }
};

} // namespace engine
