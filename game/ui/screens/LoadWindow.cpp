#include "game/ui/screens/LoadWindow.h"

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "game/util/Tween.h"

namespace game {

namespace {

void ShowProgress(engine::Image* filler, ProgressBarWithPercent* bar, float progress) {
    if (bar) {
        bar->SetFilling(progress);
    }
    if (filler) {
        filler->SetFillAmount(progress);
    }
}

} // namespace

void LoadWindow::Reflect(engine::Reflector& r) {
    r.Field("loadFiller", _loadFiller);
    r.Field("bar", _bar);
}

void LoadWindow::OnShowed() {
    ShowProgress(_loadFiller.get(), _bar.get(), 0.0f);
}

float LoadWindow::progress() const {
    const engine::Image* filler = _loadFiller.get();
    return filler ? filler->fillAmount() : 0.0f;
}

// The bar and its text are held by Ref: the routine is awaited by the start-up, and the window
// may be hidden or closed under it.
engine::Routine LoadWindow::Load(float time, float progress) {
    engine::Ref<engine::Image> filler(_loadFiller.get());
    engine::Ref<ProgressBarWithPercent> bar(_bar.get());
    const float from = filler ? filler->fillAmount() : 0.0f;
    co_await Tween::Animate(time, [filler, bar, from, progress](float t) {
        ShowProgress(filler.get(), bar.get(), from + (progress - from) * t);
    });
}

} // namespace game
