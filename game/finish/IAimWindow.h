#pragma once

#include "engine/core/Event.h"

namespace game {

// The aim window as the finish shooting sees it: a full-screen touch area with a swinging arrow
// that turns the moment of a touch into an accuracy value in [-1, 1] (0 with the arrow straight
// up, +-1 at the ends of its swing). The window itself belongs to the game's screens above the
// finish; the finish gets it through IFinishStage.
class IAimWindow {
public:
    // How the finish takes the shot, which the window's hint tells the player.
    enum class Gesture { Tap, Hold };

    virtual ~IAimWindow() = default;

    virtual void SetGesture(Gesture gesture) = 0;

    // Raised once when the screen is touched, with the value at that moment.
    virtual engine::Event<float>& OnClick() = 0;
    // Raised every frame while the screen is held, with the value of that frame.
    virtual engine::Event<float>& OnHold() = 0;
    // The value the arrow shows now.
    virtual float Value() const = 0;
    // Leaves a fading hit mark where the arrow points.
    virtual void SpawnDecal() = 0;
};

} // namespace game
