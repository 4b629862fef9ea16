#pragma once

#include <functional>
#include <string>

namespace game {

// The one rule for every offer paid by a rewarded video (an upgrade's video view, the chests'
// keys, the daily gift doubled, the offline bonus doubled, the end screens' offers): it is shown
// only while the advertising manager reports a video ready, and hidden otherwise.
class RewardedVideo {
public:
    using Callback = std::function<void()>;

    // A video can be offered now: the run's advertising manager has one ready.
    static bool CanOffer();
    // Shows the video with the placement; `success` runs when it was watched to the end (then
    // the manager loads the next video), `fail` otherwise. Without an advertising manager,
    // `fail` runs at once.
    static void Show(const std::string& placement, Callback success, Callback fail);

    // Tests and scene previews stand in for the advertising service (which never has a video in
    // this build): while set, the stand-in decides readiness and plays every video to the end.
    static void SetStandIn(std::function<bool()> ready);
};

} // namespace game
