#pragma once

#include "game/services/NotificationTexts.h"

namespace game {

// The notification texts of the translation tables, in the current language: a term is
// translated with right-to-left fixing on and no parameters, and a change of language raises
// languageChanged, so that the notifications are scheduled again in the new language. A term
// no table has falls back on the English defaults, so that a notification never shows a key.
class LocalizedNotificationTexts : public NotificationTexts {
public:
    LocalizedNotificationTexts();
    ~LocalizedNotificationTexts() override;
    LocalizedNotificationTexts(const LocalizedNotificationTexts&) = delete;
    LocalizedNotificationTexts& operator=(const LocalizedNotificationTexts&) = delete;

    std::string Translate(const std::string& term) const override;

private:
    void OnLanguageChanged() { languageChanged.Invoke(); }

    EnglishNotificationTexts _fallback;
};

} // namespace game
