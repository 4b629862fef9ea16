/*
 * Takes a promotion from ConfigController and passes it to the view, at once if there is one, else
 * from a routine that asks again each frame. HideVideo does not stop that routine: it sets the
 * static flag, which the routine reads when its wait ends.
 */
#include "game/crosspromo/VideoWindowMediator.h"

#include "game/crosspromo/ConfigController.h"
#include "game/crosspromo/VideoWindowView.h"

namespace game {

void VideoWindowMediator::ShowVideo() {
    shoulBeHidden = false;
    // Ends a wait left by an earlier call, so that repeated calls do not pile up waiting routines.
    StopRoutine(_waiting);
    if (std::optional<VideoData> entry = ConfigController::GetRandomData()) {
        if (videoWindowView) {
            videoWindowView->Show(*entry);
        }
        return;
    }
    _waiting = StartRoutine(WaitAndShow());
}

void VideoWindowMediator::HideVideo() {
    shoulBeHidden = true;
    if (videoWindowView) {
        videoWindowView->Hide();
    }
}

// Each test is a read of the rotation, as the list may arrive at any frame.
engine::Routine VideoWindowMediator::WaitAndShow() {
    while (!ConfigController::GetRandomData()) {
        co_await engine::NextFrame{};
    }
    if (shoulBeHidden) {
        co_return;
    }
    if (std::optional<VideoData> entry = ConfigController::GetRandomData();
        entry && videoWindowView) {
        videoWindowView->Show(*entry);
    }
}

void VideoWindowMediator::Reflect(engine::Reflector& r) {
    r.Field("videoWindowView", videoWindowView);
    r.Field("configController", configController);
}

} // namespace game
