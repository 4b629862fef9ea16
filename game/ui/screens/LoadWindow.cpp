#include "game/ui/screens/LoadWindow.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/util/Tween.h"

#include <cmath>
#include <string>

namespace game {

namespace {

void ShowProgress(engine::Image* filler, engine::Text* percent, float progress) {
    if (filler) {
        filler->SetFillAmount(progress);
    }
    if (percent) {
        percent->SetText(std::to_string(int(std::lround(progress * 100.0f))) + "%");
    }
}

} // namespace

void LoadWindow::Reflect(engine::Reflector& r) {
    r.Field("loadFiller", _loadFiller);
    r.Field("percentText", _percentText);
}

void LoadWindow::OnShowed() {
    ShowProgress(_loadFiller.get(), _percentText.get(), 0.0f);
}

float LoadWindow::progress() const {
    const engine::Image* filler = _loadFiller.get();
    return filler ? filler->fillAmount() : 0.0f;
}

// The bar and its text are held by Ref: the routine is awaited by the start-up, and the window
// may be hidden or closed under it.
engine::Routine LoadWindow::Load(float time, float progress) {
    engine::Ref<engine::Image> filler(_loadFiller.get());
    engine::Ref<engine::Text> percent(_percentText.get());
    const float from = filler ? filler->fillAmount() : 0.0f;
    co_await Tween::Animate(time, [filler, percent, from, progress](float t) {
        ShowProgress(filler.get(), percent.get(), from + (progress - from) * t);
    });
}

} // namespace game
