/*
 * Turns notification terms into English by an exact lookup in a map filled at construction, then
 * by the term's prefix, so a reminder added to the designers' list without a text of its own still
 * reads well.
 */
#include "game/services/NotificationTexts.h"

#include "engine/core/Application.h"

namespace game {

EnglishNotificationTexts::EnglishNotificationTexts()
    : _texts{
          {"notificationTitle_1", "Your ride is waiting"},
          {"notificationMessage_1", "The next level is ready. Jump back in!"},
          {"notificationTitle_2", "Back on track?"},
          {"notificationMessage_2", "New enemies are waiting on the road."},
          {"notificationTitle_3", "Miss the rush?"},
          {"notificationMessage_3", "Your upgrades are ready to be tried."},
          {"notificationTitle_7", "A week off the road"},
          {"notificationMessage_7", "Come back and beat your best level!"},
      } {}

std::string EnglishNotificationTexts::Translate(const std::string& term) const {
    // An entry, including one put in with Set, wins over the prefix rules below.
    // "notificationTitle_100" has no shipped entry, so it falls through to the application's
    // display name.
    if (const auto it = _texts.find(term); it != _texts.end()) {
        return it->second;
    }
    if (term.starts_with("notificationTitle_")) {
        return engine::Application::displayName();
    }
    if (term.starts_with("notificationMessage_")) {
        return "Come back and ride!";
    }
    // A term of neither family comes back unchanged.
    return term;
}

} // namespace game
