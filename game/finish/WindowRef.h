#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// A weak reference to a window known only by the interface the finish sees it through: it tests
// false once the window's component is gone (closed windows are destroyed), so the finish never
// calls into a window that has left, nor leaves a subscription on one that outlives it. Every
// window is a component; an interface that is not one gives an empty reference.
template <class I> class WindowRef {
public:
    WindowRef() = default;
    WindowRef(I* window)
        : _component(dynamic_cast<engine::Component*>(window)),
          _window(_component ? window : nullptr) {}

    I* get() const { return _component ? _window : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    I* operator->() const { return get(); }
    void reset() { *this = WindowRef(); }

private:
    engine::Ref<engine::Component> _component;
    I* _window = nullptr; // meaningful only while _component is live
};

} // namespace game
