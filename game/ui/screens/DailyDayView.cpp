/*
 * Paints one calendar cell from the values passed to Show, which rewrites the whole cell, so it
 * can be shown again with another state. Parts left unassigned are skipped.
 */
#include "game/ui/screens/DailyDayView.h"

#include "engine/core/Reflect.h"

namespace game {

void DailyDayView::Reflect(engine::Reflector& r) {
    r.Field("dayText", _dayText);
    r.Field("valueText", _valueText);
    r.Field("icon", _icon);
    r.Field("taken", _taken);
    r.Field("today", _today);
    r.Field("background", _background);
    r.Field("takenColor", _takenColor);
    r.Field("todayColor", _todayColor);
    r.Field("laterColor", _laterColor);
    r.Field("coinPicture", _coinPicture);
}

void DailyDayView::Show(int day, int coins, const std::string& itemPicture, State state) {
    _state = state;
    // Days count from zero in code and from one on screen: day 0 is passed as INDEX "1".
    if (engine::LocalizedText* text = _dayText.get()) {
        text->SetParameter("INDEX", std::to_string(day + 1));
    }
    if (engine::Text* text = _valueText.get()) {
        // An empty itemPicture marks a coin day, drawn as the amount with the coin sprite. An item
        // day hides the number, though its text is still set.
        text->gameObject().SetActive(itemPicture.empty());
        text->SetText(std::to_string(coins));
    }
    if (engine::Image* icon = _icon.get()) {
        icon->SetSprite(itemPicture.empty() ? _coinPicture : itemPicture);
    }
    if (engine::GameObject* taken = _taken.get()) {
        taken->SetActive(state == State::Taken);
    }
    if (engine::GameObject* today = _today.get()) {
        today->SetActive(state == State::Today);
    }
    if (engine::Image* background = _background.get()) {
        background->SetColor(state == State::Taken   ? _takenColor
                             : state == State::Today ? _todayColor
                                                     : _laterColor);
    }
}

} // namespace game
