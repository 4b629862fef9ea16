/*
 * Asks the player to confirm one offer. SetItem stores the offer and shows its price and picture;
 * Buy then announces it through OnBuyButtonClick and closes the window. Neither coins nor the save
 * are touched here, so the purchase itself is left to whoever listens.
 */
#include "game/ui/screens/ShopConfirmationWindow.h"

#include "engine/core/Reflect.h"

namespace game {

// Copies the designer's references but not the pending offer, so a copy does not start with
// another window's purchase.
ShopConfirmationWindow::ShopConfirmationWindow(const ShopConfirmationWindow& other)
    : StackedWindow<ParameterlessWindow>(other), closeButton(other.closeButton),
      buyButton(other.buyButton), image(other.image), priceText(other.priceText) {}

void ShopConfirmationWindow::Reflect(engine::Reflector& r) {
    r.Field("closeButton", closeButton);
    r.Field("buyButton", buyButton);
    r.Field("image", image);
    r.Field("priceText", priceText);
}

void ShopConfirmationWindow::OnInit() {
    if (engine::Button* buy = buyButton.get()) {
        buy->onClick.Remove(this, &ShopConfirmationWindow::Buy);
        buy->onClick.Add(this, &ShopConfirmationWindow::Buy);
    }
    if (engine::Button* close = closeButton.get()) {
        close->onClick.Remove(this, &ShopConfirmationWindow::CloseClicked);
        close->onClick.Add(this, &ShopConfirmationWindow::CloseClicked);
    }
}

void ShopConfirmationWindow::OnDestroy() {
    if (engine::Button* buy = buyButton.get()) {
        buy->onClick.Remove(this, &ShopConfirmationWindow::Buy);
    }
    if (engine::Button* close = closeButton.get()) {
        close->onClick.Remove(this, &ShopConfirmationWindow::CloseClicked);
    }
}

void ShopConfirmationWindow::SetItem(const ShopItem& offer) {
    // Kept as a pointer, not a copy, so the offer must stay alive until Buy has run or another
    // offer replaces it.
    itemForBuyed = &offer;
    if (engine::Text* text = priceText.get()) {
        text->SetText(std::to_string(offer.price));
    }
    // An offer without a bought icon leaves the picture that was there before.
    if (engine::Image* picture = image.get(); picture && !offer.boughtIcon.empty()) {
        picture->SetSprite(offer.boughtIcon);
    }
}

void ShopConfirmationWindow::Buy() {
    const ShopItem* offer = itemForBuyed;
    // Cleared before the listeners run, so a second click, even one during the call, finds no
    // offer and cannot buy twice.
    itemForBuyed = nullptr;
    if (offer) {
        OnBuyButtonClick.Invoke(*offer);
    }
    // Listeners last for one confirmation and must subscribe again for the next; otherwise an
    // earlier offer's listener would also answer the later one.
    OnBuyButtonClick.Clear();
    Close();
}

} // namespace game
