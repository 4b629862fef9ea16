/*
 * Switches a level icon between its three state objects and writes its number.
 */
#include "game/ui/screens/LevelIcon.h"

#include <string>

namespace game {

namespace {
// The numbers repeat the values of LevelIconState and must change together with them.
constexpr engine::EnumEntry STATE_NAMES[] = {{"Active", 0}, {"Unreached", 1}, {"Completed", 2}};
} // namespace

// The parameter's value is unused; its type alone selects this overload.
std::span<const engine::EnumEntry> EnumNames(LevelIconState) {
    return STATE_NAMES;
}

void LevelIcon::Reflect(engine::Reflector& r) {
    r.Field("active", _active);
    r.Field("unreached", _unreached);
    r.Field("completed", _completed);
    r.Field("activeNumber", _activeNumber);
    r.Field("unreachedNumber", _unreachedNumber);
}

void LevelIcon::SetState(LevelIconState state) {
    _state = state;
    const std::pair<engine::GameObject*, LevelIconState> views[] = {
        {_active.get(), LevelIconState::Active},
        {_unreached.get(), LevelIconState::Unreached},
        {_completed.get(), LevelIconState::Completed}};
    // Visits all three views so that the previous one is switched off; unset ones are skipped.
    for (const auto& [view, shownIn] : views) {
        if (view) {
            view->SetActive(shownIn == state);
        }
    }
}

void LevelIcon::SetNumber(int number) {
    for (engine::Text* text : {_activeNumber.get(), _unreachedNumber.get()}) {
        if (text) {
            text->SetText(std::to_string(number));
        }
    }
}

} // namespace game
