/*
 * Shows a count of shots as a row of icons. Load clears the row and builds one icon per bullet
 * from the template, keeping each icon's Image in _bullets in row order. UpdateState then works on
 * that list alone and fades the icons to match the shots left, so it changes nothing until a Load
 * has filled the row.
 */
#include "game/ui/screens/BulletsWindow.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

// _bullets is left out, so Clear on a copy cannot destroy the icons of the window it was copied
// from.
BulletsWindow::BulletsWindow(const BulletsWindow& other)
    : StackedWindow<ParameterlessWindow>(other), IBulletsWindow(),
      _bulletsContainer(other._bulletsContainer), _bulletIcon(other._bulletIcon),
      _activeColor(other._activeColor), _disabledColor(other._disabledColor) {}

void BulletsWindow::Reflect(engine::Reflector& r) {
    r.Field("bulletsContainer", _bulletsContainer);
    r.Field("bulletIcon", _bulletIcon);
    r.Field("activeColor", _activeColor);
    r.Field("disabledColor", _disabledColor);
}

void BulletsWindow::Load(int bulletsCount) {
    // The old row goes before the checks, so a load that fails at them leaves an empty row and not
    // a stale one.
    Clear();
    engine::Transform* container = _bulletsContainer.get();
    if (!_bulletIcon || !container) {
        Log::Error("BulletsWindow on \"" + name() + "\": no icon template or container");
        return;
    }
    for (int i = 0; i < bulletsCount; ++i) {
        engine::GameObject* icon = nullptr;
        try {
            icon = engine::Assets::Instantiate(*_bulletIcon, &container->gameObject());
        } catch (const std::exception& e) {
            Log::Error(std::string("BulletsWindow: ") + e.what());
            // Icons made before the failure stay in _bullets, so the row may be shorter than
            // bulletsCount.
            return;
        }
        auto* image = icon->GetComponent<engine::Image>();
        if (!image) {
            Log::Error("BulletsWindow: the icon template has no Image at its root");
            // This icon never reached _bullets, so Clear could not find it later; it has to go
            // here.
            engine::DestroyImmediate(icon);
            return;
        }
        image->SetColor(_activeColor);
        _bullets.emplace_back(image);
    }
}

void BulletsWindow::UpdateState(int actives) {
    const int count = int(_bullets.size());
    for (int i = 0; i < count; ++i) {
        if (engine::Image* image = _bullets[std::size_t(i)].get()) {
            // Ends a fade still running on the icon, so that two fades do not pull its colour
            // different ways.
            engine::Tweens::Kill(*image);
            // With 5 icons and 3 actives, 5 - 3 = 2, so icons 0 and 1 turn grey and 2 to 4 stay
            // active. With 0 actives the whole row is grey.
            engine::Tweens::GraphicColor(
                *image, i < count - actives ? _disabledColor : _activeColor, FADE_TIME);
        }
    }
}

// The icons of a load go at once, so that the row is laid out again without them.
void BulletsWindow::Clear() {
    for (const engine::Ref<engine::Image>& image : _bullets) {
        if (image) {
            engine::DestroyImmediate(&image->gameObject());
        }
    }
    _bullets.clear();
}

} // namespace game
