#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

class ConfirmationWindow;

// The small button in a corner while a level is ridden. A tap stops the game's time and asks in
// the confirmation window whether to ride the level again from its start; the time runs again
// when that window goes, whichever button took it away. The level's finish hides the button.
class RepeatButtonWindow : public StackedWindow<ParameterlessWindow> {
public:
    void OnClick();

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;

private:
    void OnConfirmationHidden(Window& window);

    engine::ObjectRef<engine::Button> _button;
    engine::Ref<ConfirmationWindow> _confirmation; // the window whose hiding lets time run again
};

} // namespace game
