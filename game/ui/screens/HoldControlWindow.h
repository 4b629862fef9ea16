#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/screens/ControlWindow.h"
#include "game/ui/screens/StackedWindow.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
struct PointerEventData;
} // namespace engine

namespace game {

class ShapeBurst;

// The hold scheme: one behaviour while the screen is not held (position 0, the level's first)
// and another while it is (position 1, the level's second), whose icon the button shows. The
// whole screen is the button ("View/Panel/Button"); its pad at the bottom lights up
// ("Button/ActiveItem") while held. One frame after the window is shown it chooses the released
// behaviour by itself, so the agent sets off without a tap. Every choice plays the poof and the
// glow at the pad.
//
// A level that allows one behaviour only (or whose second entry has no state asset) gives both
// positions that behaviour, rather than a missing one; a level with no behaviour at all shows
// the unavailable icon and sends nothing.
class HoldControlWindow : public StackedWindow<ControlWindow> {
public:
    static constexpr const char* PANEL_PATH = "View/Panel";
    static constexpr const char* BUTTON_PATH = "Button";
    static constexpr const char* ACTIVE_PATH = "Button/ActiveItem";
    static constexpr const char* ICON_PATH = "Button/Icon";

    HoldControlWindow() = default;
    HoldControlWindow(const HoldControlWindow& other); // the settings only

    engine::Event<const std::shared_ptr<State>&>& OnButtonClick() override {
        return _onButtonClick;
    }

    // Shows position `index` (0 released, 1 held) and reports its behaviour.
    void SetStateFromIndex(int index);
    // The behaviour of a position, or null when the level allows none.
    std::shared_ptr<State> StateAt(int index) const;

    bool isHold() const { return _isHold; }
    engine::GameObject* button() const { return _button.get(); }
    engine::GameObject* activeImage() const { return _activeImage.get(); }
    engine::Image* icon() const { return _icon.get(); }
    ShapeBurst* poof() const { return _selectPoof.get(); }
    ShapeBurst* glow() const { return _selectGlow.get(); }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void OnInit() override;
    void OnShowWith(StateList states, Unit* agent) override;
    void OnHided() override;

private:
    void OnPointerDown(engine::PointerEventData&);
    void OnPointerUp(engine::PointerEventData&);
    engine::Routine ChooseAfterAFrame();
    void MakeEffects();

    // Designer settings.
    engine::AssetRef<engine::Template> _selectPoofTemplate;
    engine::AssetRef<engine::Template> _selectGlowTemplate;
    std::string _unavailableIcon = "Cross";
    float _unavailableAlpha = 0.35f;

    engine::Event<const std::shared_ptr<State>&> _onButtonClick;
    engine::Ref<engine::GameObject> _button;
    engine::Ref<engine::GameObject> _activeImage;
    engine::Ref<engine::Image> _icon;
    engine::Ref<ShapeBurst> _selectPoof;
    engine::Ref<ShapeBurst> _selectGlow;
    StateList _states;
    bool _isHold = false;
    std::optional<engine::Color> _iconColor; // the designer's, before any dimming
};

} // namespace game
