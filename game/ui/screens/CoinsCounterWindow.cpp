#include "game/ui/screens/CoinsCounterWindow.h"

#include "engine/core/Reflect.h"
#include "game/persistence/Save.h"

#include <string>

namespace game {

void CoinsCounterWindow::Reflect(engine::Reflector& r) {
    r.Field("coinsText", _coinsText);
}

void CoinsCounterWindow::UpdateCoinCounter() {
    const Save* save = Save::Active();
    if (engine::Text* text = _coinsText.get()) {
        text->SetText(std::to_string(save ? save->Coins() : 0u));
    }
}

} // namespace game
