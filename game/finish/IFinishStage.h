#pragma once

#include "engine/core/Event.h"

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace game {

class IAimWindow;
class IBulletsWindow;

// What the finish asks of the game above it, which the layers keep out of its reach: its two
// windows (the game's screens), the camera (the level loop's camera manager) and the news of a
// won level (the game cycle). The level loop implements it and makes itself the current stage
// while it lives, as the game cycle is IGameCycle's; a finish without a stage (a test, a scene
// run on its own) plays its action with no windows and no camera work.
class IFinishStage {
public:
    virtual ~IFinishStage() = default;

    // The aim window, made hidden when there is none; null when it cannot be made. Subscribe to
    // it, then show it.
    virtual IAimWindow* GetAimWindow() = 0;
    virtual void ShowAimWindow() = 0;
    // Closes it for good: the next finish gets a fresh one.
    virtual void CloseAimWindow() = 0;
    virtual IBulletsWindow* GetBulletsWindow() = 0;
    virtual void ShowBulletsWindow() = 0;
    virtual void CloseBulletsWindow() = 0;

    // The active camera follows and looks at target (none: nothing), at a follow offset.
    virtual void SetActiveCameraTarget(engine::Transform* target) = 0;
    virtual void SetTargetOffset(const glm::vec3& offset) = 0;

    // Raised when a level is won.
    virtual engine::Event<>& OnVictory() = 0;

    // The stage of the run, or null.
    static IFinishStage* Current();
    static void SetCurrent(IFinishStage* stage); // the level loop itself, and tests
};

} // namespace game
