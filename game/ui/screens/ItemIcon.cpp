/*
 * Presents one shop offer and passes its clicks on: the button's click reaches OnClick through
 * Clicked with the icon itself as argument, so an owner of many icons can tell which was pressed.
 * SetState stores the state and switches objects, price colour and button graphic to match, while
 * Update feeds the stored state to the animator. An object reference that is unset just skips its
 * step.
 */
#include "game/ui/screens/ItemIcon.h"

#include "engine/core/Reflect.h"

namespace game {

void ItemIcon::Reflect(engine::Reflector& r) {
    r.Field("haveMoveyColor", _haveMoveyColor);
    r.Field("haventMoneyColor", _haventMoneyColor);
    r.Field("button", _button);
    r.Field("unboughtState", _unboughtState);
    r.Field("boughtState", _boughtState);
    r.Field("activeState", _activeState);
    r.Field("haventMoneyImage", _haventMoneyImage);
    r.Field("unboughtStateImage", _unboughtStateImage);
    r.Field("boughtStateImage", _boughtStateImage);
    r.Field("activeStateImage", _activeStateImage);
    r.Field("priceText", _priceText);
    r.Field("buyVFX", _buyVFX);
    r.Field("animator", _animator);
}

void ItemIcon::Awake() {
    if (engine::Button* button = _button.get()) {
        // Removing first keeps a single registration if Awake runs again; two would raise OnClick
        // twice per press.
        button->onClick.Remove(this, &ItemIcon::Clicked);
        button->onClick.Add(this, &ItemIcon::Clicked);
    }
}

void ItemIcon::OnDestroy() {
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &ItemIcon::Clicked);
    }
}

// The effect object stays hidden from here until PlayBuyVFX, even if the template was saved with
// it active.
void ItemIcon::OnEnable() {
    if (engine::GameObject* effect = _buyVFX.get()) {
        effect->SetActive(false);
    }
}

void ItemIcon::Update() {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool("Pulsing", _state == IconShopState::Unbought);
    }
}

void ItemIcon::SetPrice(int price) {
    if (engine::Text* text = _priceText.get()) {
        text->SetText(std::to_string(price));
    }
}

void ItemIcon::SetPictures(const std::string& bought, const std::string& unbought) {
    // The order matters below: 0 and 1 take the bought picture, 2 the unbought one.
    engine::Image* images[3] = {_boughtStateImage.get(), _activeStateImage.get(),
                                _unboughtStateImage.get()};
    if (bought.empty()) {
        for (engine::Image* image : images) {
            if (image) {
                engine::Color c = image->color();
                c.a = 0.0f;
                image->SetColor(c);
            }
        }
    }
    if (images[0] && !bought.empty()) {
        images[0]->SetSprite(bought);
    }
    if (images[1] && !bought.empty()) {
        images[1]->SetSprite(bought);
    }
    if (images[2] && !unbought.empty()) {
        images[2]->SetSprite(unbought);
    }
}

void ItemIcon::SetState(IconShopState state) {
    _state = state;
    const bool forSale =
        state == IconShopState::Unbought || state == IconShopState::UnboughtHaventMoney;
    if (engine::GameObject* o = _unboughtState.get()) {
        o->SetActive(forSale);
    }
    if (engine::GameObject* o = _boughtState.get()) {
        o->SetActive(state == IconShopState::Bougth);
    }
    if (engine::GameObject* o = _activeState.get()) {
        o->SetActive(state == IconShopState::Active);
    }
    if (engine::GameObject* o = _haventMoneyImage.get()) {
        o->SetActive(state == IconShopState::UnboughtHaventMoney);
    }
    // The price is recoloured only while for sale; in the owned states the text keeps its last
    // colour.
    if (engine::Text* text = _priceText.get(); text && forSale) {
        text->SetColor(state == IconShopState::Unbought ? _haveMoveyColor : _haventMoneyColor);
    }
    if (engine::Button* button = _button.get()) {
        engine::Image* target = state == IconShopState::Unbought ? _unboughtStateImage.get()
                                : state == IconShopState::Active ? _activeStateImage.get()
                                                                 : _boughtStateImage.get();
        if (target) {
            button->SetTargetGraphic(target);
        }
    }
    // Passes the new state to the animator at once instead of waiting for the next frame's Update.
    Update();
}

void ItemIcon::PlayBuyVFX() {
    if (engine::GameObject* effect = _buyVFX.get()) {
        // Switching off first makes a second purchase restart an effect that is still active;
        // SetActive(true) alone would change nothing.
        effect->SetActive(false);
        effect->SetActive(true);
    }
}

} // namespace game
