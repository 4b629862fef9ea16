#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// One day of the daily calendar: "Day n", its gift (coins or an item's picture), a check once
// taken and a bright frame on the day whose gift is offered now.
class DailyDayView : public engine::Component {
public:
    enum class State { Taken, Today, Later };

    void Show(int day, int coins, const std::string& itemPicture, State state);
    State state() const { return _state; }

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::LocalizedText> _dayText; // "Day {INDEX}"
    engine::ObjectRef<engine::Text> _valueText;
    engine::ObjectRef<engine::Image> _icon;
    engine::ObjectRef<engine::GameObject> _taken, _today;
    engine::ObjectRef<engine::Image> _background;
    engine::Color _takenColor{0.2f, 0.24f, 0.32f, 1.0f};
    engine::Color _todayColor{0.22f, 0.71f, 1.0f, 1.0f};
    engine::Color _laterColor{0.15f, 0.18f, 0.27f, 1.0f};
    std::string _coinPicture = "Sprites/Icons/Coin";
    State _state = State::Later;
};

} // namespace game
