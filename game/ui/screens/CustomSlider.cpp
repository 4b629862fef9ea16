/*
 * Hands each pointer event to the base slider first, then mirrors the hold in the handle's
 * HandleIsPressed flag.
 */
#include "game/ui/screens/CustomSlider.h"

#include "engine/core/GameObject.h"
#include "game/ui/screens/SliderHandle.h"

namespace game {

SliderHandle* CustomSlider::Handle() const {
    // Looked up on first use and kept; while the reference is empty, each call searches again.
    if (!_handle) {
        engine::GameObject* found = gameObject().Find(HANDLE_PATH);
        _handle = found ? found->GetComponent<SliderHandle>() : nullptr;
    }
    return _handle.get();
}

void CustomSlider::OnPointerDown(engine::PointerEventData& e) {
    engine::Slider::OnPointerDown(e);
    // Only the press asks IsInteractable. The release clears the flag regardless, so a slider made
    // non-interactable mid-hold still lets go.
    if (SliderHandle* handle = Handle(); handle && IsInteractable()) {
        handle->HandleIsPressed = true;
    }
}

void CustomSlider::OnPointerUp(engine::PointerEventData& e) {
    engine::Slider::OnPointerUp(e);
    if (SliderHandle* handle = Handle()) {
        handle->HandleIsPressed = false;
    }
}

// An object switched off hears no release, so the handle would stay held for good.
void CustomSlider::OnDisable() {
    engine::Slider::OnDisable();
    if (SliderHandle* handle = Handle()) {
        handle->HandleIsPressed = false;
    }
}

} // namespace game
