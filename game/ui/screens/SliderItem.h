#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace game {

// One behaviour on the slider: its icon bright while it is the agent's behaviour, dim while it
// is not. It reports the press (pointer down), not the release, as the buttons scheme does;
// the button's ordinary click does nothing. It finds its parts when it wakes: the images
// "ActiveItemImg" and "InactiveItemImg" and the button on its own object.
class SliderItem : public engine::Component {
public:
    static constexpr const char* ACTIVE_IMAGE = "ActiveItemImg";
    static constexpr const char* INACTIVE_IMAGE = "InactiveItemImg";

    SliderItem() = default;
    SliderItem(const SliderItem& other); // the settings only: no listeners

    // Raised on every press of an available item, also of the active one.
    engine::Event<SliderItem&> OnClick;

    // The icons shown while active and while not (State::icon names, see ShowStateIcon).
    void SetSpritesForStates(const std::string& activeSprite, const std::string& inactiveSprite);
    // Shows the item as the agent's behaviour (the active image) or not (the inactive one).
    void SetActiveState(bool active);
    // An item without a behaviour behind it: the unavailable icon, dimmed, taking no press.
    void SetUnavailable();

    // The active image is shown (in the hierarchy).
    bool IsActive() const;
    bool available() const { return _available; }
    engine::Image* activeImage() const { return _activeImage.get(); }
    engine::Image* inactiveImage() const { return _inactiveImage.get(); }
    engine::Button* button() const { return _button.get(); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

private:
    void OnPressed();
    void FindParts();

    // Designer settings.
    std::string _unavailableIcon = "Cross";
    float _unavailableAlpha = 0.35f; // of the icon of an item without a behaviour

    engine::Ref<engine::Image> _activeImage;
    engine::Ref<engine::Image> _inactiveImage;
    engine::Ref<engine::Button> _button;
    bool _available = true;
    bool _found = false;
};

} // namespace game
