/*
 * Turns reported distances into fades of the grid material's tint. Init clears the tint and resets
 * the phase; Report then starts a fade only when the phase changes, so it can be polled with the
 * same distance repeatedly.
 */
#include "game/finish/FinishGrid.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/util/Log.h"

#include <memory>

namespace game {

namespace {
constexpr engine::Color CLEAR{1.0f, 1.0f, 1.0f, 0.0f};
} // namespace

void FinishGrid::Init(engine::Renderer* renderer, const engine::Color& shownTint) {
    _renderer = engine::Ref<engine::Renderer>(renderer);
    _shownTint = shownTint;
    _phase = Phase::Untouched;
    FadeTo(CLEAR, CLEAR_TIME);
}

bool FinishGrid::Report(float remainDistance) {
    // Both bounds are exclusive. Reports of 60, 30, 10 and 8 give no change, a show, no change and
    // a hide. A first report under 10 also hides, straight from Untouched.
    if (remainDistance > SHOW_FROM && remainDistance < SHOW_TO) {
        if (_phase == Phase::Shown) {
            return false;
        }
        FadeTo(_shownTint, FADE_TIME);
        _phase = Phase::Shown;
        Log::Info("Show grid");
        return true;
    }
    if (remainDistance < SHOW_FROM && _phase != Phase::Hidden) {
        FadeTo(CLEAR, FADE_TIME);
        _phase = Phase::Hidden;
        Log::Info("Hide grid");
        return true;
    }
    return false;
}

// A fade replaces the one running, so that a hide that follows a show at once is not undone by
// the show's remaining frames.
void FinishGrid::FadeTo(const engine::Color& tint, float seconds) {
    engine::Renderer* renderer = _renderer.get();
    const std::shared_ptr<engine::Material> material = renderer ? renderer->material() : nullptr;
    // Without a material only the fade is skipped; the caller still moves the phase on.
    if (!material) {
        return;
    }
    engine::Tweens::Kill(*material);
    engine::Tweens::MaterialColor(material, TINT, tint, seconds);
}

} // namespace game
