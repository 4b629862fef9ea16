#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Collider;
}

namespace game {

// Passes on what enters, stays in and leaves the trigger volume on its object, so that a
// component elsewhere (a trap's moving strike zone, a track object) can listen without sitting
// on the trigger itself. Each event is raised only while its switch is on.
class CallbackTrigger : public engine::Component {
public:
    CallbackTrigger() = default;
    // A copy has the switches and no listeners.
    CallbackTrigger(const CallbackTrigger& other);

    engine::Event<engine::Collider&> OnEnterEvent;
    engine::Event<engine::Collider&> OnExitEvent;
    engine::Event<engine::Collider&> OnStayEvent; // every physics step while inside

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    bool _onEnterCallback = true;
    bool _onExitCallback = true;
    bool _onStayCallback = false; // a step-by-step event, off unless someone needs it
};

} // namespace game
