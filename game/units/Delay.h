#pragma once

#include <algorithm>

namespace game {

// The pause between two shots: a countdown from the full pause to 0.
class Delay {
public:
    // Frame times added up in floats fall a hair short of the pause they should fill; a remainder
    // this small counts as over, as the engine's own waits do.
    static constexpr float TOLERANCE = 1e-5f;

    Delay() = default;
    // The countdown starts over (at 0) whatever remaining time is passed.
    Delay(float /*remainingTime*/, float delayTime) : _delayTime(std::max(delayTime, 0.0f)) {}

    float remainingTime() const { return _remainingTime; }
    float delayTime() const { return _delayTime; }
    bool DelayIsOver() const { return _remainingTime == 0.0f; }
    void SetDelay() { _remainingTime = _delayTime; }
    void ResetDelay() { _remainingTime = 0.0f; }
    void Update(float deltaTime) {
        if (!(deltaTime == deltaTime)) {
            return; // no number: the clock did not move
        }
        const float left = std::clamp(_remainingTime - deltaTime, 0.0f, _delayTime);
        _remainingTime = left <= TOLERANCE ? 0.0f : left;
    }

private:
    float _remainingTime = 0.0f; // always within [0, _delayTime]
    float _delayTime = 0.0f;
};

} // namespace game
