/*
 * Looks a term up in the loaded translation tables, uses the English defaults when it is absent,
 * and passes language changes on from construction to destruction.
 */
#include "game/services/LocalizedNotificationTexts.h"

#include "engine/locale/Localization.h"

namespace game {

LocalizedNotificationTexts::LocalizedNotificationTexts() {
    engine::Localization::EnsureLoaded();
    engine::Localization::languageChanged().Add(this,
                                                &LocalizedNotificationTexts::OnLanguageChanged);
}

// The subscription refers to this object, so it must end before the object does.
LocalizedNotificationTexts::~LocalizedNotificationTexts() {
    engine::Localization::languageChanged().Remove(this,
                                                   &LocalizedNotificationTexts::OnLanguageChanged);
}

std::string LocalizedNotificationTexts::Translate(const std::string& term) const {
    if (!engine::Localization::TryGetTranslation(term)) {
        return _fallback.Translate(term);
    }
    return engine::Localization::Translate(term, {}, true);
}

} // namespace game
