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
    const std::string term = label->text();
    label->SetText(Localization::Translate(term));
    if (image) {
        const std::string flag = Localization::FlagSprite(term);
        if (!flag.empty()) {
            image->SetSprite(flag);
        }
    }
}

void LanguageItem::Reflect(engine::Reflector& r) {
    r.Field("text", text);
    r.Field("image", image);
}

} // namespace game
