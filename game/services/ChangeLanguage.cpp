/*
 * Keeps a drop-down list, the current language and the active item's display in step. Enabling
 * fills the list, selects the current entry and subscribes; a choice then goes from the index to
 * the option's text, which becomes the current language, and the active item is redrawn. The
 * option texts are the language names themselves, so they cannot be swapped for translated names.
 */
#include "game/services/ChangeLanguage.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace game {

using engine::Localization;

// Fills the list and subscribes to choices once; nothing without a drop-down list here.
void ChangeLanguage::OnEnable() {
    engine::Dropdown* dropdown = GetComponent<engine::Dropdown>();
    if (dropdown == nullptr) {
        return;
    }
    Localization::EnsureLoaded();
    const std::vector<std::string> languages = Localization::GetAllLanguages();
    dropdown->ClearOptions();
    dropdown->AddOptions(languages);
    const auto current =
        std::find(languages.begin(), languages.end(), Localization::CurrentLanguage());
    if (current != languages.end()) {
        // Setting the value without notifying keeps the initial selection from being handled as a
        // player's choice.
        dropdown->SetValueWithoutNotify(int(current - languages.begin()));
    }
    // A component can be enabled repeatedly, so the old subscription goes first; otherwise one
    // choice would run the handler several times.
    dropdown->onValueChanged.Remove(this, &ChangeLanguage::OnLanguageSelected);
    dropdown->onValueChanged.Add(this, &ChangeLanguage::OnLanguageSelected);
    RefreshActiveItem();
}

void ChangeLanguage::OnDestroy() {
    if (engine::Dropdown* dropdown = GetComponent<engine::Dropdown>()) {
        dropdown->onValueChanged.Remove(this, &ChangeLanguage::OnLanguageSelected);
    }
}

// A negative index stands for the first entry; one past the list changes nothing.
void ChangeLanguage::OnLanguageSelected(int index) {
    engine::Dropdown* dropdown = GetComponent<engine::Dropdown>();
    if (dropdown == nullptr) {
        return;
    }
    // With 3 options, -2 selects entry 0 and 3 is ignored.
    index = std::max(index, 0);
    if (std::size_t(index) >= dropdown->options().size()) {
        return;
    }
    Localization::SetCurrentLanguage(dropdown->options()[std::size_t(index)].text);
    RefreshActiveItem();
}

void ChangeLanguage::RefreshActiveItem() {
    const std::string language = Localization::CurrentLanguage();
    if (activeItemText) {
        activeItemText->SetText(Localization::Translate(language));
    }
    if (activeItemImage) {
        // When no flag term is found, the image keeps its previous sprite.
        if (auto flag = Localization::TryGetTranslation(Localization::FLAG_SPRITE_TERM)) {
            activeItemImage->SetSprite(*flag);
        }
    }
}

void ChangeLanguage::Reflect(engine::Reflector& r) {
    r.Field("activeItemText", activeItemText);
    r.Field("activeItemImage", activeItemImage);
}

} // namespace game
