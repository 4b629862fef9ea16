#pragma once

namespace game {

// The cross-promotion video that a window may carry: shown with the window while
// cross-promotion is switched on, hidden with it. The player of the videos comes with the
// services; windows only know this much of it.
class ICrossPromoVideoView {
public:
    virtual ~ICrossPromoVideoView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace game
