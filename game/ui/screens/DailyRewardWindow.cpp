/*
 * Carries the daily gift from the calendar to the payout. OnShowWith keeps the DailyReward,
 * derives _taken from it, fills the cells and sets the buttons. Both ways of claiming end in Take,
 * which pays, reports the coins gained and closes the window after a short delay. _taken is the
 * gate they share: it is raised before paying and checked on entry, so one showing pays at most
 * once. The DailyReward is a raw pointer the window does not own, so it must stay alive while the
 * window uses it.
 */
#include "game/ui/screens/DailyRewardWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/catalogue/ShopConfig.h"
#include "game/config/records/ConfDailyRewards.h"
#include "game/economy/RewardedVideo.h"
#include "game/persistence/DailyReward.h"
#include "game/persistence/Save.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/windows/WindowsController.h"

#include <cmath>

namespace game {

// _daily, _days and _taken keep their defaults, so a copy makes its own day cells when first
// filled.
DailyRewardWindow::DailyRewardWindow(const DailyRewardWindow& other)
    : ParameterWindow<DailyReward*>(other), _dayTemplate(other._dayTemplate),
      _daysContainer(other._daysContainer), _claimButton(other._claimButton),
      _videoButton(other._videoButton) {}

void DailyRewardWindow::Reflect(engine::Reflector& r) {
    r.Field("dayTemplate", _dayTemplate);
    r.Field("daysContainer", _daysContainer);
    r.Field("claimButton", _claimButton);
    r.Field("videoButton", _videoButton);
}

void DailyRewardWindow::OnInit() {
    if (engine::Button* claim = _claimButton.get()) {
        // Removing first keeps a single listener if OnInit runs again on the same button.
        claim->onClick.Remove(this, &DailyRewardWindow::Claim);
        claim->onClick.Add(this, &DailyRewardWindow::Claim);
    }
    if (engine::Button* video = _videoButton.get()) {
        video->onClick.Remove(this, &DailyRewardWindow::ClaimWithVideo);
        video->onClick.Add(this, &DailyRewardWindow::ClaimWithVideo);
    }
}

void DailyRewardWindow::OnDestroy() {
    if (engine::Button* claim = _claimButton.get()) {
        claim->onClick.Remove(this, &DailyRewardWindow::Claim);
    }
    if (engine::Button* video = _videoButton.get()) {
        video->onClick.Remove(this, &DailyRewardWindow::ClaimWithVideo);
    }
}

void DailyRewardWindow::OnShowWith(DailyReward* daily) {
    _daily = daily;
    // Without a DailyReward the gift counts as taken, which disables the claim button and hides
    // the video one.
    _taken = !daily || !daily->HasRewardNotReceived();
    FillCalendar();
    if (engine::Button* claim = _claimButton.get()) {
        claim->SetInteractable(!_taken);
    }
    // Sets the video button now instead of leaving it to the next frame's update.
    Update();
}

// The days of the cycle; those before today's are taken.
void DailyRewardWindow::FillCalendar() {
    engine::GameObject* container = _daysContainer.get();
    if (!container || !_dayTemplate || !_daily) {
        return;
    }
    // Cells are made once and reused by later showings. A failed instance still gets an empty
    // slot, so that index d in _days remains day d; the loop below skips it.
    if (_days.empty()) {
        const std::size_t count = _daily->daily_rewards().items.size();
        for (std::size_t d = 0; d < count; ++d) {
            engine::GameObject* made = engine::Assets::Instantiate(*_dayTemplate, container);
            _days.emplace_back(made ? made->GetComponent<DailyDayView>() : nullptr);
        }
    }
    const std::shared_ptr<const ItemsSet> items = ItemCatalogue::AllItems();
    const int today = _daily->current_day_index();
    for (std::size_t d = 0; d < _days.size(); ++d) {
        DailyDayView* view = _days[d].get();
        if (!view) {
            continue;
        }
        // Indexing by cell needs a reward list no shorter than the one the cells were made from.
        const auto& entry = _daily->daily_rewards().items[d];
        const int itemId = _daily->GetItemForTheDay(int(d));
        std::string picture;
        // If no item is found the picture stays empty, and the cell is drawn as a coin day.
        if (itemId >= 0 && items) {
            if (const auto item = items->GetConfigFromID(itemId)) {
                picture = item->_icon;
            }
        }
        // With today at 2 and the gift still open, days 0 and 1 are Taken, 2 is Today and 3 onward
        // are Later. With _taken set, day 2 is Later too.
        const DailyDayView::State state =
            int(d) < today ? DailyDayView::State::Taken
                           : (int(d) == today && !_taken ? DailyDayView::State::Today
                                                         : DailyDayView::State::Later);
        view->Show(int(d), int(std::trunc(entry.value)), picture, state);
    }
}

void DailyRewardWindow::Update() {
    if (engine::Button* video = _videoButton.get()) {
        // Asked on each update because an offer can come or go while the window is up; the object
        // is switched only on a change.
        const bool offered = !_taken && RewardedVideo::CanOffer();
        if (video->gameObject().activeSelf() != offered) {
            video->gameObject().SetActive(offered);
        }
    }
}

void DailyRewardWindow::ClaimWithVideo() {
    if (_taken) {
        return;
    }
    // The window may be gone when the video ends, so the callback holds a Ref and checks it
    // instead of capturing this. Take then tests _taken again, so a plain claim made meanwhile is
    // not paid twice.
    engine::Ref<DailyRewardWindow> self(this);
    RewardedVideo::Show(VIDEO_PLACEMENT,
                        [self] {
                            if (DailyRewardWindow* window = self.get()) {
                                window->Take(2, "video_ad");
                            }
                        },
                        {});
}

void DailyRewardWindow::Take(int multiplier, const char* how) {
    if (_taken || !_daily) {
        return;
    }
    _taken = true;
    const Save* save = Save::Active();
    // The balance is read before and after paying, so the event carries the real gain: 100 before
    // and 300 after sends 200.
    const std::uint32_t before = save ? save->Coins() : 0u;
    _daily->GetReward(multiplier);
    _daily->IncReward();
    const std::uint32_t after = save ? save->Coins() : 0u;
    engine::AnalyticsClient::Shared().AddResourceEvent(engine::ResourceFlow::Source, "gold",
                                                       float(after - before), "daily_reward", how);
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play("Coin");
    }
    // Without a controller above this window, or without a coin counter, only the refresh is
    // skipped; the payout stands.
    if (WindowsController* windows = gameObject().GetComponentInParent<WindowsController>()) {
        if (CoinsCounterWindow* counter = windows->GetWindow<CoinsCounterWindow>()) {
            counter->UpdateCoinCounter();
        }
    }
    if (engine::Button* claim = _claimButton.get()) {
        claim->SetInteractable(false);
    }
    // _taken is set by now, so this hides the video button during the closing delay.
    Update();
    CloseWithDelay(0.6f);
}

} // namespace game
