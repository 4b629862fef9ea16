#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// Hands a tap on its object (the shared background) to whoever listens; raising it with no
// listener is harmless.
class ClickHandlerMediator : public engine::Component, public engine::IPointerClickHandler {
public:
    ClickHandlerMediator() = default;
    // Listeners stay with the original.
    ClickHandlerMediator(const ClickHandlerMediator&) : Component() {}

    engine::Event<> OnClick;

    void OnPointerClick(engine::PointerEventData& e) override {
        (void)e;
        OnClick.Invoke();
    }
};

} // namespace game
