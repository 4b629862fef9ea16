#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <span>
#include <string>

namespace game {

// A check box's two states, as the stored switches read them.
enum class CheckboxState { Active = 0, Inactive = 1 };
std::span<const engine::EnumEntry> EnumNames(CheckboxState);

// A switch of the settings window: a tap flips it and tells its owner. It shows the active
// picture when on and the inactive one when off, and the shown picture is its button's target,
// so the press tint lands on what the player sees. A picture beside it (the speaker of the
// sound row) may follow the state as well.
class CheckBox : public engine::Component {
public:
    CheckBox() = default;
    // A copy has the designer settings only, and no listeners.
    CheckBox(const CheckBox& other);

    engine::Event<CheckboxState> OnChangeState; // after a tap flipped it, with the new state

    CheckboxState state() const { return _state; }
    bool interactable() const { return _interactable; }
    // Shows the state without raising OnChangeState.
    void SetState(CheckboxState state);
    // Lets taps flip it or not, without raising OnChangeState.
    void SetInterractible(bool interactable);
    // What a tap does: nothing while not interactable, else flips, shows and tells.
    void Click();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void Refresh();

    engine::ObjectRef<engine::Button> _button;
    engine::ObjectRef<engine::Image> _activeImage;
    engine::ObjectRef<engine::Image> _inactiveImage;
    engine::ObjectRef<engine::Image> _stateIcon; // optional: shows one of the two sprites below
    std::string _activeIcon;
    std::string _inactiveIcon;
    bool _interactable = true;
    CheckboxState _state = CheckboxState::Active;
};

} // namespace game
