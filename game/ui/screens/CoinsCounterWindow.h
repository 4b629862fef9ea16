#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The player's coins in the corner of the menu and of the end screens.
//
// A first version for the level loop: it shows the save's coins; the heads-up work adds the
// spinning coin, the counting up and the pulse.
class CoinsCounterWindow : public StackedWindow<ParameterlessWindow> {
public:
    // Shows the save's coins again (after a payout).
    void UpdateCoinCounter();

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override { UpdateCoinCounter(); }
    void OnShowed() override { UpdateCoinCounter(); }

private:
    engine::ObjectRef<engine::Text> _coinsText;
};

} // namespace game
