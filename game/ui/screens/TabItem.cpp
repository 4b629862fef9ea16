/*
 * Switches a shop tab between its active and inactive look and reports presses. Awake reads the
 * tab's normal size and subscribes to the button; Clicked plays a sound and raises OnClick, and
 * SetActiveState, called from outside, changes the look.
 */
#include "game/ui/screens/TabItem.h"

#include "engine/core/Reflect.h"
#include "engine/ui/LocalizedText.h"
#include "game/services/AudioManager.h"

namespace game {

void TabItem::Reflect(engine::Reflector& r) {
    r.Field("activeIcon", _activeIcon);
    r.Field("inactiveIcon", _inactiveIcon);
    r.Field("button", _button);
    r.Field("activeObject", _activeObject);
    r.Field("inactiveObject", _inactiveObject);
    r.Field("title", _title);
}

void TabItem::Awake() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        // SetActiveState works out both heights from this size, so it must not be called before
        // the tab has woken.
        _defaultSize = rect->sizeDelta();
    }
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &TabItem::Clicked);
        button->onClick.Add(this, &TabItem::Clicked);
    }
}

void TabItem::OnDestroy() {
    if (engine::Button* button = _button.get()) {
        button->onClick.Remove(this, &TabItem::Clicked);
    }
}

// The active tab ignores a press.
void TabItem::Clicked() {
    if (_active) {
        return;
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play("Click");
    }
    OnClick.Invoke();
}

void TabItem::SetActiveState(bool on) {
    _active = on;
    if (engine::GameObject* o = _activeObject.get()) {
        o->SetActive(on);
    }
    if (engine::GameObject* o = _inactiveObject.get()) {
        o->SetActive(!on);
    }
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        // Computed from the stored size, not the current one, so repeated calls do not add up: a
        // tab 100 high becomes 150 and stays 150.
        rect->SetSizeDelta(on ? glm::vec2(_defaultSize.x, 1.5f * _defaultSize.y) : _defaultSize);
    }
}

// An empty path leaves the picture that is already there.
void TabItem::SetPictures(const std::string& active, const std::string& inactive) {
    if (engine::Image* image = _activeIcon.get(); image && !active.empty()) {
        image->SetSprite(active);
    }
    if (engine::Image* image = _inactiveIcon.get(); image && !inactive.empty()) {
        image->SetSprite(inactive);
    }
}

// An empty term keeps the present title; otherwise every LocalizedText found under the title
// object gets the same term.
void TabItem::SetTitle(const std::string& term) {
    if (engine::GameObject* title = _title.get(); title && !term.empty()) {
        for (auto* text : title->GetComponentsInChildren<engine::LocalizedText>(true)) {
            text->SetTerm(term);
        }
    }
}

} // namespace game
