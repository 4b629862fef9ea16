/*
 * Forwards the finish's requests to the window manager, the camera manager and the game cycle. The
 * first two are looked up on each call, so nothing stale is kept: while one is absent, the window
 * getters return null and the other requests do nothing. Only the cycle is held, by reference, so
 * it must outlive this stage.
 */
#include "game/flow/FinishStage.h"

#include "game/flow/CameraManager.h"
#include "game/flow/G.h"
#include "game/flow/GameCycle.h"
#include "game/ui/screens/AimWindow.h"
#include "game/ui/screens/BulletsWindow.h"
#include "game/ui/windows/WindowsController.h"

namespace game {

namespace {

WindowsController* Windows() {
    G* root = G::Instance();
    return root ? root->Windows() : nullptr;
}

} // namespace

IAimWindow* FinishStage::GetAimWindow() {
    WindowsController* windows = Windows();
    // Creates the window if there is none yet, so a caller can have it before ShowAimWindow is
    // called.
    return windows ? windows->GetOrCreateWindow<AimWindow>() : nullptr;
}

void FinishStage::ShowAimWindow() {
    if (WindowsController* windows = Windows()) {
        windows->ShowWindow<AimWindow>();
    }
}

void FinishStage::CloseAimWindow() {
    if (WindowsController* windows = Windows()) {
        windows->CloseWindow<AimWindow>();
    }
}

IBulletsWindow* FinishStage::GetBulletsWindow() {
    WindowsController* windows = Windows();
    return windows ? windows->GetOrCreateWindow<BulletsWindow>() : nullptr;
}

void FinishStage::ShowBulletsWindow() {
    if (WindowsController* windows = Windows()) {
        windows->ShowWindow<BulletsWindow>();
    }
}

void FinishStage::CloseBulletsWindow() {
    if (WindowsController* windows = Windows()) {
        windows->CloseWindow<BulletsWindow>();
    }
}

void FinishStage::SetActiveCameraTarget(engine::Transform* target) {
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->SetActiveCameraTarget(target);
    }
}

void FinishStage::SetTargetOffset(const glm::vec3& offset) {
    if (CameraManager* cameras = CameraManager::Instance()) {
        cameras->SetTargetOffset(offset);
    }
}

engine::Event<>& FinishStage::OnVictory() {
    // This is the cycle's own event, not a copy, so handlers added through it are called when the
    // cycle raises it.
    return _cycle.OnVictory;
}

} // namespace game
