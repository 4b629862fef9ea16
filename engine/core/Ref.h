#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

namespace engine {

// Thrown when code goes through a Ref whose object is gone; the world's hook guard logs it with
// the component and hook that did it.
class MissingObjectError : public std::logic_error {
public:
    MissingObjectError() : std::logic_error("a destroyed object was used through a reference") {}
};

// A weak reference to a GameObject or a Component. It tests false once the object is really
// gone (destroyed at the end of the frame, or at once by DestroyImmediate); an object only marked
// for destruction is still there. A slot reused by a new object never revives an old Ref.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object != nullptr) {
            _object = object;
            _slot = object->registrySlot();
            _generation = object->registryGeneration();
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    // The object, or nullptr once it is gone.
    T* get() const {
        return _generation != 0 && Object::IsLive(_slot, _generation) ? _object : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

    // Going through a dead reference is a fault in the caller; it throws MissingObjectError.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = get();
        if (object == nullptr) {
            throw MissingObjectError();
        }
        return *object;
    }

    void reset() { *this = Ref(); }

    // Two references are equal when they lead to the same live object; dead ones equal null.
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* object) const { return get() == object; }

private:
    T* _object = nullptr; // meaningful only while the slot's generation matches
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0; // 0 for an empty reference
};

} // namespace engine
