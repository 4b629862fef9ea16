/*
 * Forwards the physics trigger callbacks to three events, each behind its own switch, so listeners
 * hear only the kinds that are turned on.
 */
#include "game/movement/CallbackTrigger.h"

#include "engine/core/Reflect.h"

namespace game {

// The events are left out of this list and so start empty. A switch added later must be copied
// here as well as listed in Reflect, or copies fall back to its default.
CallbackTrigger::CallbackTrigger(const CallbackTrigger& other)
    : engine::Component(other), _onEnterCallback(other._onEnterCallback),
      _onExitCallback(other._onExitCallback), _onStayCallback(other._onStayCallback) {}

void CallbackTrigger::Reflect(engine::Reflector& r) {
    r.Field("onEnterCallback", _onEnterCallback);
    r.Field("onExitCallback", _onExitCallback);
    r.Field("onStayCallback", _onStayCallback);
}

void CallbackTrigger::OnTriggerEnter(engine::Collider& other) {
    if (_onEnterCallback && OnEnterEvent.HasListeners()) {
        OnEnterEvent.Invoke(other);
    }
}

void CallbackTrigger::OnTriggerExit(engine::Collider& other) {
    if (_onExitCallback && OnExitEvent.HasListeners()) {
        OnExitEvent.Invoke(other);
    }
}

void CallbackTrigger::OnTriggerStay(engine::Collider& other) {
    if (_onStayCallback && OnStayEvent.HasListeners()) {
        OnStayEvent.Invoke(other);
    }
}

} // namespace game
