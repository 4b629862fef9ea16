#include "game/economy/RewardedVideo.h"

#include "engine/core/Ref.h"
#include "game/services/ADsManager.h"

namespace game {

namespace {
std::function<bool()>& StandIn() {
    static std::function<bool()> standIn;
    return standIn;
}
} // namespace

bool RewardedVideo::CanOffer() {
    if (StandIn()) {
        return StandIn()();
    }
    const ADsManager* ads = ADsManager::Instance();
    return ads && ads->HasRewardVideo();
}

void RewardedVideo::Show(const std::string& placement, Callback success, Callback fail) {
    if (StandIn()) {
        if (StandIn()() && success) {
            success();
        } else if (fail) {
            fail();
        }
        return;
    }
    ADsManager* ads = ADsManager::Instance();
    if (!ads) {
        if (fail) {
            fail();
        }
        return;
    }
    // After a paid video the manager loads the next one.
    engine::Ref<ADsManager> manager(ads);
    // The manager is held as a Ref because it may be gone when the video ends. The next video is
    // requested even when no success callback was given.
    ads->ShowRewardVideo(
        placement,
        [manager, success = std::move(success)] {
            if (success) {
                success();
            }
            if (ADsManager* next = manager.get()) {
                next->RequestReward();
            }
        },
        std::move(fail));
}

void RewardedVideo::SetStandIn(std::function<bool()> ready) {
    StandIn() = std::move(ready);
}

} // namespace game
