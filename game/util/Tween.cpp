#include "game/util/Tween.h"

#include "engine/core/Time.h"

namespace game {

// Elapsed time adds up the frames' scaled lengths rather than differencing the world clock, so
// that precision does not fade as a long run's clock grows.
engine::Routine Tween::Animate(float time, std::function<void(float)> update) {
    if (!update) {
        co_return;
    }
    float elapsed = 0.0f;
    while (elapsed < time) {
        update(elapsed / time);
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    update(1.0f);
}

} // namespace game
