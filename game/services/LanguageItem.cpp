/*
 * Turns a label's initial text, a language term, into that language's translated name, and fills
 * the optional native name and flag from the same term.
 */
#include "game/services/LanguageItem.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"

namespace game {

using engine::Localization;

void LanguageItem::Start() {
    engine::Text* label = text ? text.get() : GetComponent<engine::Text>();
    if (label == nullptr) {
        return;
    }
    // The term is copied before SetText overwrites it, since the native name and the flag are
    // still looked up by it below.
    const std::string term = label->text();
    const std::string translated = Localization::Translate(term);
    label->SetText(translated);
    if (nativeText) {
        const std::string native = Localization::FindLanguage(term)
                                       ? Localization::Translate(term, {}, true, term)
                                       : std::string();
        nativeText->SetText(native == translated ? std::string() : native);
    }
    if (image) {
        const std::string flag = Localization::FlagSprite(term);
        // A language without a flag leaves the image as it was.
        if (!flag.empty()) {
            image->SetSprite(flag);
        }
    }
}

void LanguageItem::Reflect(engine::Reflector& r) {
    r.Field("text", text);
    r.Field("image", image);
    r.Field("nativeText", nativeText);
}

} // namespace game
