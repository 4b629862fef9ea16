#pragma once

#include "game/finish/IFinishStage.h"

namespace game {

class GameCycle;

// The level loop's side of the finish: the aim and bullets windows through the root object's
// window manager, the active camera through the camera manager, and the game cycle's victory.
// Its game cycle owns it and makes it the current stage while it lives.
class FinishStage : public IFinishStage {
public:
    explicit FinishStage(GameCycle& cycle) : _cycle(cycle) {}

    IAimWindow* GetAimWindow() override;
    void ShowAimWindow() override;
    void CloseAimWindow() override;
    IBulletsWindow* GetBulletsWindow() override;
    void ShowBulletsWindow() override;
    void CloseBulletsWindow() override;
    void SetActiveCameraTarget(engine::Transform* target) override;
    void SetTargetOffset(const glm::vec3& offset) override;
    engine::Event<>& OnVictory() override;

private:
    GameCycle& _cycle;
};

} // namespace game
