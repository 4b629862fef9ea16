/*
 * Shows an offline payout and makes sure it is credited once per showing. OnShowWith stores the
 * amount and clears _paid, and the claim button, the finished video and OnHided all end in Pay,
 * where the first caller sets _paid and later ones return at once. Update reads the same flag to
 * decide whether the video button is visible.
 */
#include "game/ui/screens/OfflineBonusWindow.h"

#include "engine/core/Reflect.h"
#include "engine/platform/AnalyticsClient.h"
#include "game/economy/RewardedVideo.h"
#include "game/persistence/OfflineEarning.h"
#include "game/persistence/Save.h"
#include "game/services/AudioManager.h"
#include "game/ui/screens/CoinsCounterWindow.h"
#include "game/ui/windows/WindowsController.h"

#include <algorithm>

namespace game {

// The amount and the paid flag are left out, so a copy starts at 0 and already paid until
// OnShowWith runs on it.
OfflineBonusWindow::OfflineBonusWindow(const OfflineBonusWindow& other)
    : ParameterWindow<int>(other), _amountText(other._amountText), _hoursText(other._hoursText),
      _rateText(other._rateText), _claimButton(other._claimButton),
      _videoButton(other._videoButton) {}

void OfflineBonusWindow::Reflect(engine::Reflector& r) {
    r.Field("amountText", _amountText);
    r.Field("hoursText", _hoursText);
    r.Field("rateText", _rateText);
    r.Field("claimButton", _claimButton);
    r.Field("videoButton", _videoButton);
}

// Each handler is removed before it is added, so running this again cannot leave a button with two
// subscriptions.
void OfflineBonusWindow::OnInit() {
    if (engine::Button* claim = _claimButton.get()) {
        claim->onClick.Remove(this, &OfflineBonusWindow::Claim);
        claim->onClick.Add(this, &OfflineBonusWindow::Claim);
    }
    if (engine::Button* video = _videoButton.get()) {
        video->onClick.Remove(this, &OfflineBonusWindow::ClaimWithVideo);
        video->onClick.Add(this, &OfflineBonusWindow::ClaimWithVideo);
    }
}

void OfflineBonusWindow::OnDestroy() {
    if (engine::Button* claim = _claimButton.get()) {
        claim->onClick.Remove(this, &OfflineBonusWindow::Claim);
    }
    if (engine::Button* video = _videoButton.get()) {
        video->onClick.Remove(this, &OfflineBonusWindow::ClaimWithVideo);
    }
}

// A negative amount counts as 0, and a rate of 0 or less gives 0 hours instead of dividing by
// zero. The division drops the remainder: an amount of 250 at a rate of 100 shows 2 hours. Update
// comes last because it needs the freshly cleared _paid.
void OfflineBonusWindow::OnShowWith(int amount) {
    _amount = std::max(0, amount);
    _paid = false;
    const int rate = OfflineEarning::Rate();
    const int hours = rate > 0 ? _amount / rate : 0;
    if (engine::Text* text = _amountText.get()) {
        text->SetText(std::string("+").append(std::to_string(_amount)));
    }
    if (engine::LocalizedText* text = _hoursText.get()) {
        text->SetParameter("HOURS", std::to_string(hours));
    }
    if (engine::LocalizedText* text = _rateText.get()) {
        text->SetParameter("RATE", std::to_string(rate));
    }
    Update();
}

// The video offer follows the advertising manager, as every video offer does.
void OfflineBonusWindow::Update() {
    if (engine::Button* video = _videoButton.get()) {
        const bool offered = !_paid && RewardedVideo::CanOffer();
        // The comparison limits SetActive to real changes, since this runs again and again while
        // the window is up.
        if (video->gameObject().activeSelf() != offered) {
            video->gameObject().SetActive(offered);
        }
    }
}

void OfflineBonusWindow::ClaimWithVideo() {
    if (_paid) {
        return;
    }
    // The video may end after the window is gone, so the callback holds a Ref and pays only if it
    // still resolves. If the window was hidden meanwhile, OnHided has already paid the single
    // amount and this Pay does nothing.
    engine::Ref<OfflineBonusWindow> self(this);
    RewardedVideo::Show(VIDEO_PLACEMENT,
                        [self] {
                            if (OfflineBonusWindow* window = self.get()) {
                                window->Pay(2, "video_ad");
                            }
                        },
                        {});
}

void OfflineBonusWindow::Pay(int multiplier, const std::string& how) {
    if (_paid) {
        return;
    }
    // Set before anything else happens, so that the OnHided that follows Close finds the bonus
    // paid and does not credit it again.
    _paid = true;
    if (Save* save = Save::Active()) {
        save->ChangeCoinsAmount(multiplier * _amount);
        save->Update();
    }
    engine::AnalyticsClient::Shared().AddResourceEvent(engine::ResourceFlow::Source, "gold",
                                                       float(_amount), "offline_bonus", how);
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play("Coin");
    }
    if (WindowsController* windows = gameObject().GetComponentInParent<WindowsController>()) {
        if (CoinsCounterWindow* counter = windows->GetWindow<CoinsCounterWindow>()) {
            counter->UpdateCoinCounter();
        }
    }
    // Pay can also be reached from OnHided, when the window may already be closed, hence the
    // check.
    if (!isClosed()) {
        Close();
    }
}

// Hidden unpaid (the stack was cleared for a level): the bonus is paid once all the same.
void OfflineBonusWindow::OnHided() {
    Pay(1, "claim");
}

} // namespace game
