#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/locale/Localization.h"
#include "engine/platform/AnalyticsClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shine.h"
#include "engine/ui/Text.h"
#include "game/catalogue/EarningBuff.h"
#include "game/catalogue/JumpBuff.h"
#include "game/catalogue/MaxSpeedBuff.h"
#include "game/catalogue/OfflineEarningBuff.h"
#include "game/economy/BuffOffer.h"
#include "game/economy/EarningPayout.h"
#include "game/economy/RewardedVideo.h"
#include "game/persistence/Save.h"
#include "game/persistence/Settings.h"

#include <functional>
#include <string>

namespace game {

// The looks of an upgrade button, apart from the kind it sells: its texts, its two sets of
// sprites (coins and video), the shine, the "Pulsing" bool of its animation and the purchase
// effect. The button, its own image, the shine and the animation controller are found on the
// presenter's object and its children when it is created.
class BuffPresenterBase : public engine::Component {
public:
    static constexpr const char* PURCHASE_SOUND = "Purchase";
    static constexpr const char* VIDEO_PLACEMENT = "buff";
    static constexpr float BUY_GUARD_TIME = 0.1f; // taps within it after a tap are ignored

    BuffView view() const { return _view; }
    engine::Button* button() const { return _button.get(); }
    bool buying() const { return _buying; } // a purchase routine runs

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    // Shows a view with the value text and the given price text ("Max" for the max view).
    void ApplyView(BuffView view, const std::string& valueText, const std::string& priceText);
    // "Pulsing" on and the shine playing; or off and stopped.
    void SetSpecialAnimation(bool on);
    // Whether the subclass marks this view for the special animation.
    virtual bool PulsesIn(BuffView view) const { return view == BuffView::Default; }
    virtual void TryBuy() = 0;
    void PlayPurchaseEffect();

    engine::ObjectRef<engine::Image> _icon;
    engine::ObjectRef<engine::Text> _title;
    engine::ObjectRef<engine::Text> _value;
    engine::ObjectRef<engine::Text> _price;
    engine::ObjectRef<engine::Text> _message;
    std::string _adsBackground, _adsIcon, _defaultBackground, _defaultIcon; // sprites
    engine::AssetRef<engine::Template> _buyEffect; // the purchase particle effect
    engine::Color _priceColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _noMoneyColor{0.92f, 0.22f, 0.17f, 1.0f};
    // The background's tint in the coin views and in the video view.
    engine::Color _defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _adsColor{1.0f, 1.0f, 1.0f, 1.0f};

    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> _background; // the button's own image
    engine::Ref<engine::Shine> _shine;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::GameObject> _buyVFX; // made on the first purchase
    BuffView _view = BuffView::NotEnough;
    bool _buying = false;

private:
    void OnClick() { TryBuy(); }
};

// One upgrade button of kind T: it offers the level after the bought one, keeps its view in
// step with the player's coins and the rewarded video every frame, and buys on a tap.
template <class T> class BuffPresenter : public BuffPresenterBase {
public:
    const T* Target = nullptr; // the level the button offers
    // Runs at each purchase, before the level is stored.
    std::function<void(const T&)> BuyCallback;

    void Start() override {
        std::string title;
        const BuffSettings* buffs = Settings::Buffs.get();
        const bool found = buffs && buffs->TryGetBuffTitle<T>(title);
        if (engine::Text* text = _title.get()) {
            text->SetText(found ? title : std::string("not found"));
        }
        RefreshTarget();
        Refresh();
    }
    void OnEnable() override { RefreshTarget(); }
    void Update() override { Refresh(); }

    // The view for the stored level and the player's coins now.
    void Refresh() {
        const BuffSettings* buffs = Settings::Buffs.get();
        const Save* save = Save::Active();
        if (!buffs || !Target) {
            return;
        }
        int stored = 0;
        Save::TryGetBuffLevel<T>(stored);
        const BuffView view = BuffOffer::ChooseView(stored, buffs->GetMaxLevelBuff<T>(),
                                                    BuyingMode(), save ? save->Coins() : 0u,
                                                    Target->Price, RewardedVideo::CanOffer());
        ApplyView(view, ValueText(),
                  view == BuffView::Max     ? Term("Max")
                  : view == BuffView::Video ? Term("Free")
                                            : PriceText());
    }

    // A tap: pays with coins, or with a video, then guards against a second tap for 0.1 s.
    void TryBuy() override {
        if (_buying || !Target) {
            return;
        }
        _buying = true;
        StartRoutine(Purchase());
    }

    // Buys one level: the callback, the stored level, the next offer, the analytics record, the
    // view, the effect and the sound.
    void BuyBuff(const T& buff) {
        if (BuyCallback) {
            BuyCallback(buff);
        }
        Save::UpgradeBuff(buff);
        RefreshTarget();
        BuffOffer::ReportSale(engine::AnalyticsClient::Shared(), buff);
        Refresh();
        PlayPurchaseEffect();
    }

protected:
    virtual EnumBuffBuying BuyingMode() const = 0;
    virtual std::string ValueText() const = 0;
    virtual std::string PriceText() const { return Target ? std::to_string(Target->Price) : ""; }

    static std::string Term(std::string_view term) { return engine::Localization::Translate(term); }
    int TargetLevel() const {
        const BuffSettings* buffs = Settings::Buffs.get();
        return buffs && Target ? buffs->GetBuffLevelData(*Target) : 1;
    }
    void RefreshTarget() {
        Target = Settings::Buffs ? BuffOffer::GetTarget<T>(*Settings::Buffs) : nullptr;
    }

private:
    engine::Routine Purchase() {
        Save* save = Save::Active();
        const T* offered = Target;
        switch (BuffOffer::ChoosePayment(BuyingMode(), save ? save->Coins() : 0u, offered->Price,
                                         RewardedVideo::CanOffer())) {
        case BuffOffer::Payment::Coins:
            if (!save) {
                break;
            }
            save->ChangeCoinsAmount(-offered->Price);
            EarningPayout::OnCoinsPaid().Invoke();
            BuyBuff(*offered);
            break;
        case BuffOffer::Payment::Video: {
            engine::Ref<BuffPresenterBase> self(this);
            RewardedVideo::Show(VIDEO_PLACEMENT,
                                [self, offered] {
                                    if (auto* presenter =
                                            static_cast<BuffPresenter<T>*>(self.get())) {
                                        presenter->BuyBuff(*offered);
                                    }
                                },
                                {});
            break;
        }
        case BuffOffer::Payment::None:
            break;
        }
        co_await engine::Seconds{BUY_GUARD_TIME};
        _buying = false;
    }
};

// The speed upgrade: "Lvl n" and the price; it pulses while it can be bought with coins.
class SpeedBuffPresenter : public BuffPresenter<MaxSpeedBuff> {
protected:
    EnumBuffBuying BuyingMode() const override { return EnumBuffBuying::ALL; }
    std::string ValueText() const override {
        return Term("Lvl") + " " + std::to_string(TargetLevel());
    }
};

// The jump upgrade: "Lvl n" and the price.
class JumpBuffPresenter : public BuffPresenter<JumpBuff> {
protected:
    EnumBuffBuying BuyingMode() const override { return EnumBuffBuying::ALL; }
    std::string ValueText() const override {
        return Term("Lvl") + " " + std::to_string(TargetLevel());
    }
};

// The offline upgrade: "v/Hour", the coins an hour away that the level brings.
class OfflineBuffPresenter : public BuffPresenter<OfflineEarningBuff> {
protected:
    EnumBuffBuying BuyingMode() const override { return EnumBuffBuying::ALL; }
    std::string ValueText() const override {
        return (Target ? std::to_string(Target->BonusValue) : std::string("0")) + "/" +
               Term("Hour");
    }
};

// The earning upgrade: only a video buys it, and a bought level pays its coins at once. Like
// every video offer it is hidden while no video can be offered.
class EarningBuffPresenter : public BuffPresenter<EarningBuff> {
public:
    void Awake() override;
    void Update() override;

protected:
    EnumBuffBuying BuyingMode() const override { return EnumBuffBuying::ADS; }
    std::string ValueText() const override {
        return Target ? std::to_string(Target->BonusValue) : std::string("0");
    }
    std::string PriceText() const override { return Term("Free"); }
    bool PulsesIn(BuffView view) const override { return view == BuffView::Video; }
};

} // namespace game
