#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/crosspromo/ConfigController.h"
#include "game/crosspromo/VideoWindowView.h"

namespace game {

// Connects a window to the cross-promotion list: the window shows and hides its panel through
// ShowVideo and HideVideo. A panel asked for before the list has arrived waits for it, frame by
// frame, unless the window has been hidden meanwhile.
class VideoWindowMediator : public engine::Component {
public:
    void ShowVideo();
    void HideVideo();

    engine::ObjectRef<VideoWindowView> videoWindowView;
    engine::ObjectRef<ConfigController> configController;

    static inline bool shoulBeHidden = false; // a hide came after the last show

    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine WaitAndShow();

    engine::RoutineHandle _waiting;
};

} // namespace game
