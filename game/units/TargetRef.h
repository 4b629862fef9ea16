#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/units/ITarget.h"

namespace game {

// A weak reference to a target: it tests false once the component behind the target is gone, as
// Ref<T> does for a component type. Every ITarget is a component; one that is not gives an
// empty reference.
class TargetRef {
public:
    TargetRef() = default;
    TargetRef(ITarget* target)
        : _component(dynamic_cast<engine::Component*>(target)),
          _target(_component ? target : nullptr) {}

    ITarget* get() const { return _component ? _target : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    ITarget* operator->() const { return get(); }
    engine::Component* component() const { return _component.get(); }

    void reset() { *this = TargetRef(); }
    bool operator==(const TargetRef& other) const { return get() == other.get(); }
    bool operator==(const ITarget* target) const { return get() == target; }

private:
    engine::Ref<engine::Component> _component;
    ITarget* _target = nullptr; // meaningful only while _component is live
};

} // namespace game
