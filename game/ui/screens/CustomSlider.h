#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace game {

class SliderHandle;

// The behaviour slider: an ordinary slider that also tells its handle (the SliderHandle under
// "Handle Slide Area/Handle") when the player holds it, after the slider's own handling of the
// press and the release. Switched off while held, it lets the handle go.
class CustomSlider : public engine::Slider {
public:
    static constexpr const char* HANDLE_PATH = "Handle Slide Area/Handle";

    CustomSlider() = default;
    CustomSlider(const CustomSlider& other) : engine::Slider(other) {} // finds its own handle

    SliderHandle* Handle() const;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;

private:
    mutable engine::Ref<SliderHandle> _handle;
};

} // namespace game
