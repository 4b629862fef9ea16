#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/economy/ShopRules.h"

namespace game {

// One offer in a row of the shop, in one of four states: for sale (pulsing while affordable,
// its price in red when not), owned, or owned and active.
class ItemIcon : public engine::Component {
public:
    engine::Event<ItemIcon&> OnClick;

    void SetState(IconShopState state);
    IconShopState state() const { return _state; }
    void SetPrice(int price);
    // The pictures: the owned and active states show `bought`, the for-sale states `unbought`;
    // without `bought` every state picture is made fully transparent.
    void SetPictures(const std::string& bought, const std::string& unbought);
    void PlayBuyVFX();
    engine::Button* button() const { return _button.get(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void Clicked() { OnClick.Invoke(*this); }

    engine::Color _haveMoveyColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _haventMoneyColor{1.0f, 0.23f, 0.19f, 1.0f};
    engine::ObjectRef<engine::Button> _button;
    engine::ObjectRef<engine::GameObject> _unboughtState, _boughtState, _activeState;
    engine::ObjectRef<engine::GameObject> _haventMoneyImage;
    engine::ObjectRef<engine::Image> _unboughtStateImage, _boughtStateImage, _activeStateImage;
    engine::ObjectRef<engine::Text> _priceText;
    engine::ObjectRef<engine::GameObject> _buyVFX;
    engine::ObjectRef<engine::Animator> _animator;
    IconShopState _state = IconShopState::Unbought;
};

} // namespace game
