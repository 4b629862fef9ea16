#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/catalogue/ShopConfig.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// "Buy this vehicle?" over the shop: the offer's picture and price; buy hands the offer to its
// subscribers (once: they are cleared) and closes, close only closes.
class ShopConfirmationWindow : public StackedWindow<ParameterlessWindow> {
public:
    ShopConfirmationWindow() = default;
    ShopConfirmationWindow(const ShopConfirmationWindow& other); // designer settings only

    engine::Event<const ShopItem&> OnBuyButtonClick;

    void SetItem(const ShopItem& offer);
    void Buy();
    const ShopItem* item() const { return itemForBuyed; }

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;

private:
    void CloseClicked() { Close(); }

    engine::ObjectRef<engine::Button> closeButton, buyButton;
    engine::ObjectRef<engine::Image> image;
    engine::ObjectRef<engine::Text> priceText;
    const ShopItem* itemForBuyed = nullptr;
};

} // namespace game
