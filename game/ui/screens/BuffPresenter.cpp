/*
 * Runs the visible side of an upgrade button. Awake finds the button, shine and animator on the
 * presenter's object or its children and ties the click to TryBuy, which the header's template
 * supplies for each kind of upgrade. The template's Refresh chooses a view every frame and passes
 * it to ApplyView, so what happens there has to bear repeating. A completed purchase ends in
 * PlayPurchaseEffect. The earning upgrade adds a coin payout to the purchase and ties its button
 * to the video offer.
 */
#include "game/ui/screens/BuffPresenter.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/particles/ParticleSystem.h"
#include "game/services/AudioManager.h"
#include "game/util/Log.h"

namespace game {

void BuffPresenterBase::Reflect(engine::Reflector& r) {
    r.Field("icon", _icon);
    r.Field("title", _title);
    r.Field("value", _value);
    r.Field("price", _price);
    r.Field("message", _message);
    r.Field("adsBackground", _adsBackground);
    r.Field("adsIcon", _adsIcon);
    r.Field("defaultBackground", _defaultBackground);
    r.Field("defaultIcon", _defaultIcon);
    r.Field("buyEffect", _buyEffect);
    r.Field("priceColor", _priceColor);
    r.Field("noMoneyColor", _noMoneyColor);
    r.Field("defaultColor", _defaultColor);
    r.Field("adsColor", _adsColor);
}

void BuffPresenterBase::Awake() {
    engine::GameObject& self = gameObject();
    _button = engine::Ref<engine::Button>(self.GetComponentInChildren<engine::Button>(true));
    if (engine::Button* button = _button.get()) {
        _background =
            engine::Ref<engine::Image>(button->gameObject().GetComponent<engine::Image>());
        // Removing first keeps a single subscription if Awake runs again; with two, one tap would
        // call TryBuy twice.
        button->onClick.Remove(this, &BuffPresenterBase::OnClick);
        button->onClick.Add(this, &BuffPresenterBase::OnClick);
    }
    _shine = engine::Ref<engine::Shine>(self.GetComponentInChildren<engine::Shine>(true));
    _animator = engine::Ref<engine::Animator>(self.GetComponentInChildren<engine::Animator>(true));
}

void BuffPresenterBase::OnDestroy() {
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &BuffPresenterBase::OnClick);
    }
}

// The Max view is the odd one: the icon and the price are hidden, the message is shown, and
// priceText goes into the message instead of the price.
void BuffPresenterBase::ApplyView(BuffView view, const std::string& valueText,
                                  const std::string& priceText) {
    _view = view;
    const bool video = view == BuffView::Video;
    if (engine::Image* background = _background.get()) {
        const std::string& sprite = video ? _adsBackground : _defaultBackground;
        // An empty sprite name leaves the current picture in place, and only the tint below
        // changes.
        if (!sprite.empty()) {
            background->SetSprite(sprite);
        }
        background->SetColor(video ? _adsColor : _defaultColor);
    }
    if (engine::Image* icon = _icon.get()) {
        const std::string& sprite = video ? _adsIcon : _defaultIcon;
        if (!sprite.empty()) {
            icon->SetSprite(sprite);
        }
        icon->gameObject().SetActive(view != BuffView::Max);
    }
    if (engine::Text* value = _value.get()) {
        value->SetText(valueText);
    }
    if (engine::Text* price = _price.get()) {
        price->gameObject().SetActive(view != BuffView::Max);
        if (view != BuffView::Max) {
            price->SetText(priceText);
            // Only NotEnough gets the warning colour. The Video view writes its "Free" in the
            // ordinary price colour.
            price->SetColor(view == BuffView::NotEnough ? _noMoneyColor : _priceColor);
        }
    }
    if (engine::Text* message = _message.get()) {
        message->gameObject().SetActive(view == BuffView::Max);
        if (view == BuffView::Max) {
            message->SetText(priceText);
        }
    }
    if (engine::Button* button = _button.get()) {
        // NotEnough stays tappable: the tap reaches TryBuy, and the payment is chosen there from
        // the coins held at that moment.
        button->SetInteractable(view != BuffView::Max);
    }
    SetSpecialAnimation(PulsesIn(view));
}

void BuffPresenterBase::SetSpecialAnimation(bool on) {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool("Pulsing", on);
    }
    if (engine::Shine* shine = _shine.get()) {
        // Refresh comes here every frame, so the shine is touched only when its state has to
        // change; a Play each frame could keep starting it over.
        if (on && !shine->isPlaying()) {
            shine->Play();
        } else if (!on && shine->isPlaying()) {
            shine->Stop();
        }
    }
}

void BuffPresenterBase::PlayPurchaseEffect() {
    // The effect is made once under this object and kept for later purchases. If making it fails,
    // _buyVFX stays empty and the next purchase tries again.
    if (!_buyVFX && _buyEffect) {
        try {
            _buyVFX = engine::Ref<engine::GameObject>(
                engine::Assets::Instantiate(*_buyEffect, &gameObject()));
        } catch (const std::exception& e) {
            // The level is already stored when BuyBuff gets here, so a broken effect is logged and
            // the sound still plays.
            Log::Error(std::string("The upgrade's purchase effect: ") + e.what());
        }
    }
    if (engine::GameObject* effect = _buyVFX.get()) {
        effect->SetActive(false); // switched on again, its animation starts over
        effect->SetActive(true);
        if (auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true)) {
            particles->Play();
        }
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(PURCHASE_SOUND);
    }
}

void EarningBuffPresenter::Awake() {
    BuffPresenter<EarningBuff>::Awake();
    // BuyBuff runs this before it stores the level and moves Target on, so the payout is worked
    // out from the level just bought.
    BuyCallback = [](const EarningBuff& buff) {
        if (Save* save = Save::Active()) {
            EarningPayout::Pay(buff, *save);
        }
    };
}

// Hidden with every other video offer while no video can be offered.
void EarningBuffPresenter::Update() {
    const bool offered = RewardedVideo::CanOffer();
    if (engine::Button* button = _button.get()) {
        // This runs every frame, so the object is switched only when its state differs from the
        // offer.
        if (button->gameObject().activeSelf() != offered) {
            button->gameObject().SetActive(offered);
        }
    }
    BuffPresenter<EarningBuff>::Update();
}

} // namespace game
