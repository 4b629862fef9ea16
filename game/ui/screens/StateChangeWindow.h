#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "game/ui/screens/ControlWindow.h"

#include <vector>

namespace game {

// The buttons scheme: one button per behaviour along the bottom of the screen; pressing one
// (on pointer down) chooses its behaviour.
//
// A first version for the level loop; the controls work replaces it with the full buttons
// window (icons, the active button's border and scale, vibration).
class StateChangeWindow : public ControlWindow {
public:
    StateChangeWindow() = default;
    StateChangeWindow(const StateChangeWindow& other); // designer settings only

    // The buttons made for the shown list, in its order.
    const std::vector<engine::Ref<engine::GameObject>>& buttons() const { return _buttons; }
    // Chooses the behaviour of button `index` as a press would (autoplay and tests).
    void Press(int index);

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnShowWith(StateList states) override;
    void OnHided() override;

private:
    void ClearContainer();

    engine::AssetRef<engine::Template> _buttonTemplate; // a button with a "Label" text child
    engine::ObjectRef<engine::GameObject> _container;   // lays the buttons out
    StateList _states;
    std::vector<engine::Ref<engine::GameObject>> _buttons;
};

} // namespace game
