#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
}

namespace game {

// The grid drawn over the finish zone, which fades in as the agent comes within SHOW_FROM..
// SHOW_TO of the finish and out again once it is closer than SHOW_FROM: the grid's material
// colour "_TintColor" is tweened between clear and the shown tint. Its phases run 0 (untouched)
// -> 1 (shown) -> 2 (hidden), and walking back into the band after a hide shows it again.
class FinishGrid {
public:
    static constexpr const char* TINT = "_TintColor";
    static constexpr float SHOW_FROM = 10.0f; // metres short of the finish: closer hides it
    static constexpr float SHOW_TO = 50.0f;   // farther changes nothing
    static constexpr float CLEAR_TIME = 0.1f; // seconds to clear it when the finish starts up
    static constexpr float FADE_TIME = 1.0f;  // seconds to show or hide it

    enum class Phase { Untouched = 0, Shown = 1, Hidden = 2 };

    // Takes the grid's renderer (none: a finish without a grid, whose phases still run) and
    // clears its tint.
    void Init(engine::Renderer* renderer, const engine::Color& shownTint);
    // The agent is `remainDistance` short of the finish along the track. Gives true when the
    // phase changed.
    bool Report(float remainDistance);

    Phase phase() const { return _phase; }

private:
    void FadeTo(const engine::Color& tint, float seconds);

    engine::Ref<engine::Renderer> _renderer;
    engine::Color _shownTint{1.0f, 1.0f, 1.0f, 0.05f};
    Phase _phase = Phase::Untouched;
};

} // namespace game
