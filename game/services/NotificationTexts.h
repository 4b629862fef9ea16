#pragma once

#include "engine/core/Event.h"

#include <map>
#include <string>

namespace game {

// Where notification texts come from: a translation of a term into the current language, and an
// event when the language changes. The localisation layer will provide the real one; until then
// the game uses English defaults. A term is translated as it stands (no parameters applied).
class NotificationTexts {
public:
    virtual ~NotificationTexts() = default;
    virtual std::string Translate(const std::string& term) const = 0;

    engine::Event<> languageChanged;
};

// English texts for the shipped terms; any other "notificationTitle_N" is the game's name and
// any other "notificationMessage_N" a general invitation back, so that no notification ever
// shows a raw term.
class EnglishNotificationTexts : public NotificationTexts {
public:
    EnglishNotificationTexts();
    std::string Translate(const std::string& term) const override;
    void Set(const std::string& term, std::string text) { _texts[term] = std::move(text); }

private:
    std::map<std::string, std::string> _texts;
};

} // namespace game
