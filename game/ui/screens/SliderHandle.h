#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
}

namespace game {

// The slider's handle: it carries the active behaviour's icon (its child "BehaviourIcon") and
// knows whether the player holds it, which the slider sets on press and release. It is shown
// only while some behaviour is active.
class SliderHandle : public engine::Component {
public:
    static constexpr const char* ICON = "BehaviourIcon";

    SliderHandle() = default;
    SliderHandle(const SliderHandle& other) : engine::Component(other) {} // not held, own icon

    bool HandleIsPressed = false;

    void SetShowState(bool shown);
    bool IsShowing() const { return gameObject().activeSelf(); }
    // The icon of the behaviour it stands for (a State::icon name, see ShowStateIcon).
    void SetIcon(const std::string& icon);
    engine::Image* image() const;

private:
    mutable engine::Ref<engine::Image> _image;
};

} // namespace game
