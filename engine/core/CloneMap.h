#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <type_traits>
#include <unordered_map>

namespace engine {

// What Instantiate made of each object and component of the source tree. A component whose
// fields point into its own tree (a child, a sibling component) maps them to the copy in
// Component::OnCloned; a reference to something outside the tree maps to itself.
class CloneMap {
public:
    void Add(const Object* source, Object* copy) { _copies[source] = copy; }

    // The copy made of source, or nullptr when source is not part of the cloned tree.
    Object* Find(const Object* source) const {
        auto it = _copies.find(source);
        return it == _copies.end() ? nullptr : it->second;
    }

    // The copy of source when it was cloned, else source itself.
    template <class T> T* Map(T* source) const {
        if (Object* copy = Find(source)) {
            return static_cast<T*>(copy);
        }
        return source;
    }
    template <class T> void Remap(Ref<T>& ref) const { ref = Ref<T>(Map(ref.get())); }

    std::size_t size() const { return _copies.size(); }

private:
    std::unordered_map<const Object*, Object*> _copies;
};

} // namespace engine
