/*
 * Keeps the main window's shop button pulsing while ShopRules finds a reason to, and opens the
 * shop on a click. Update asks the rules each frame but passes the answer on through Apply only
 * when it changes. Start and OnEnable therefore send the current state themselves, as Update would
 * not repeat it.
 */
#include "game/ui/screens/ShopButtonStateController.h"

#include "engine/core/Reflect.h"
#include "game/catalogue/ShopConfig.h"
#include "game/economy/ShopRules.h"
#include "game/ui/screens/MainWindow.h"
#include "game/ui/screens/Shop.h"
#include "game/ui/windows/WindowsController.h"

namespace game {

void ShopButtonStateController::Reflect(engine::Reflector& r) {
    r.Field("button", _button);
    r.Field("animator", _animator);
    r.Field("shine", _shine);
}

void ShopButtonStateController::Start() {
    // Gathered once, since Update hands this list to the rules on each frame. Without default
    // items it stays empty.
    if (const auto defaults = ItemCatalogue::DefaultItems()) {
        for (const auto& item : defaults->GetAllConfigs()) {
            _defaultItems.push_back(item);
        }
    }
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &ShopButtonStateController::OpenShop);
        button->onClick.Add(this, &ShopButtonStateController::OpenShop);
    }
    // The state starts as Idle, so an Idle answer in Update counts as no change; without this call
    // the animator and the shine would not be told.
    Apply();
}

void ShopButtonStateController::OnDestroy() {
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &ShopButtonStateController::OpenShop);
    }
}

void ShopButtonStateController::OnEnable() {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool("Pulsing", _currentState == ButtonState::Pulsing);
    }
}

void ShopButtonStateController::Update() {
    const Save* save = Save::Active();
    // Chosen just as Shop::OnInit does, so the button pulses for the offers the shop will really
    // show.
    const std::shared_ptr<const ShopConfig> shop =
        Shop::ConfigOverride() ? Shop::ConfigOverride() : ItemCatalogue::Shop();
    // Both pointers are tested before they are dereferenced; with no active save or no catalogue
    // the button rests at Idle.
    const ButtonState wanted = save && shop && ShopRules::ShouldPulse(*shop, _defaultItems, *save)
                                   ? ButtonState::Pulsing
                                   : ButtonState::Idle;
    if (wanted != _currentState) {
        _currentState = wanted;
        Apply();
    }
}

void ShopButtonStateController::Apply() {
    const bool pulsing = _currentState == ButtonState::Pulsing;
    if (engine::Animator* animator = _animator.get()) {
        animator->SetBool("Pulsing", pulsing);
    }
    if (engine::Shine* shine = _shine.get()) {
        if (pulsing) {
            shine->Play();
        } else {
            shine->Stop();
        }
    }
}

void ShopButtonStateController::OpenShop() {
    WindowsController* windows = gameObject().GetComponentInParent<WindowsController>();
    // Checked before anything is hidden, so the player is not left without the main window when no
    // shop can be shown. Shop::CloseClicked brings the main window back.
    if (!windows) {
        return;
    }
    if (MainWindow* main = windows->GetWindow<MainWindow>()) {
        main->Hide();
    }
    windows->ShowWindow<Shop>();
}

} // namespace game
