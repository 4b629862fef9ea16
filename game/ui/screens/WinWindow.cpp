#include "game/ui/screens/WinWindow.h"

#include "engine/core/Reflect.h"

namespace game {

WinWindow::WinWindow(const WinWindow& other)
    : StackedWindow<ParameterlessWindow>(other), _coinsCount(other._coinsCount),
      _receivedCoinsContainer(other._receivedCoinsContainer), _collectButton(other._collectButton) {
}

void WinWindow::Reflect(engine::Reflector& r) {
    r.Field("coinsCount", _coinsCount);
    r.Field("receivedCoinsContainer", _receivedCoinsContainer);
    r.Field("collectButton", _collectButton);
}

void WinWindow::OnInit() {
    if (engine::Button* collect = _collectButton.get()) {
        collect->onClick.Remove(this, &WinWindow::Collect);
        collect->onClick.Add(this, &WinWindow::Collect);
    }
}

void WinWindow::OnDestroy() {
    if (engine::Button* collect = _collectButton.get()) {
        collect->onClick.Remove(this, &WinWindow::Collect);
    }
}

void WinWindow::SetEarnedCoinsText(int value) {
    _earnedCoins = value;
    if (engine::Text* text = _coinsCount.get()) {
        text->SetText(std::string("+").append(std::to_string(value)));
    }
}

void WinWindow::OnShowed() {
    _handingOver = false;
    if (engine::GameObject* frame = _receivedCoinsContainer.get()) {
        frame->SetActive(true);
    }
    if (engine::Text* text = _coinsCount.get()) {
        text->gameObject().SetActive(true);
    }
    if (engine::Button* collect = _collectButton.get()) {
        collect->gameObject().SetActive(true);
        collect->SetInteractable(true);
    }
}

void WinWindow::Collect() {
    if (_handingOver) {
        return;
    }
    _handingOver = true;
    if (engine::Button* collect = _collectButton.get()) {
        collect->gameObject().SetActive(false);
    }
    StartRoutine(HandOver());
}

// The coins go over, a moment for the counter, then the window hides (the game cycle builds the
// next level on that).
engine::Routine WinWindow::HandOver() {
    co_await engine::Seconds{0.15};
    OnCoinsCollect.Invoke(PLACEMENT_REWARD, action_type);
    co_await engine::Seconds{1.0};
    Hide();
}

} // namespace game
