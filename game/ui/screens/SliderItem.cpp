/*
 * Keeps an item's two images in step with its state and turns a pointer press into OnClick.
 * FindParts collects the images and the button once, either on waking or from the first setter
 * that needs them, and the other methods work through what it found. Once an item is made
 * unavailable, nothing here makes it available again.
 */
#include "game/ui/screens/SliderItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/StateIcon.h"

namespace game {

namespace {

engine::Image* ImageAt(engine::GameObject& root, const char* path) {
    engine::GameObject* found = root.Find(path);
    return found ? found->GetComponent<engine::Image>() : nullptr;
}

void Show(engine::Image* image, bool shown) {
    if (image && image->gameObject().activeSelf() != shown) {
        image->gameObject().SetActive(shown);
    }
}

} // namespace

// _found is not copied, so the copy looks up the parts among its own children.
SliderItem::SliderItem(const SliderItem& other)
    : engine::Component(other), _unavailableIcon(other._unavailableIcon),
      _unavailableAlpha(other._unavailableAlpha) {}

void SliderItem::Awake() {
    FindParts();
}

// Also from the setters: the control may set up an item it has just attached to an inactive
// object, before it wakes.
void SliderItem::FindParts() {
    if (_found) {
        return;
    }
    // Set before the lookups, so the search runs once even if a part is missing; a child added
    // later is not picked up.
    _found = true;
    _activeImage = ImageAt(gameObject(), ACTIVE_IMAGE);
    _inactiveImage = ImageAt(gameObject(), INACTIVE_IMAGE);
    _button = GetComponent<engine::Button>();
    if (engine::Button* button = _button.get()) {
        button->onPointerDown.Remove(this, &SliderItem::OnPressed);
        button->onPointerDown.Add(this, &SliderItem::OnPressed);
    }
}

void SliderItem::OnPressed() {
    if (_available) {
        OnClick.Invoke(*this);
    }
}

void SliderItem::SetSpritesForStates(const std::string& activeSprite,
                                     const std::string& inactiveSprite) {
    FindParts();
    if (engine::Image* image = _activeImage.get()) {
        ShowStateIcon(*image, activeSprite);
    }
    if (engine::Image* image = _inactiveImage.get()) {
        ShowStateIcon(*image, inactiveSprite);
    }
}

void SliderItem::SetActiveState(bool active) {
    FindParts();
    // An unavailable item keeps its inactive image whatever the caller asks for.
    active = active && _available;
    Show(_activeImage.get(), active);
    Show(_inactiveImage.get(), !active);
}

void SliderItem::SetUnavailable() {
    FindParts();
    _available = false;
    SetActiveState(false);
    if (engine::Image* image = _inactiveImage.get()) {
        ShowStateIcon(*image, _unavailableIcon);
        engine::Color color = image->color();
        // The factor scales the alpha the image already has: with the default 0.35, an alpha of
        // 0.8 becomes 0.28.
        color.a *= _unavailableAlpha;
        image->SetColor(color);
    }
    if (engine::Button* button = _button.get()) {
        button->SetInteractable(false);
    }
}

// False also while a parent is hidden, even if the item itself is marked active.
bool SliderItem::IsActive() const {
    const engine::Image* image = _activeImage.get();
    return image && image->gameObject().activeInHierarchy();
}

void SliderItem::OnDestroy() {
    if (engine::Button* button = _button.get()) {
        button->onPointerDown.Remove(this, &SliderItem::OnPressed);
    }
}

void SliderItem::Reflect(engine::Reflector& r) {
    r.Field("unavailableIcon", _unavailableIcon);
    r.Field("unavailableAlpha", _unavailableAlpha);
}

} // namespace game
