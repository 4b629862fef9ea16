#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <string>

namespace game {

// The end of a won level: the coins earned in it and the collect button, which hands them over
// (OnCoinsCollect, which the session books into the save) and then hides the window, which
// builds the next level.
//
// A first version for the level loop; the end-screens work adds the flying coins and the
// rewarded multiplier offer.
class WinWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr const char* PLACEMENT_REWARD = "reward";

    WinWindow() = default;
    WinWindow(const WinWindow& other); // designer settings only, no listeners

    // (placement, action): the level's coins are handed over.
    engine::Event<std::string, std::string> OnCoinsCollect;

    // The coins earned in the level, shown as "+{0}".
    void SetEarnedCoinsText(int value);
    int earnedCoins() const { return _earnedCoins; }
    const std::string& actionType() const { return action_type; }
    // What the collect button does: hides the button and hands the coins over.
    void Collect();

    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    engine::Routine HandOver();

    engine::ObjectRef<engine::Text> _coinsCount;
    engine::ObjectRef<engine::GameObject> _receivedCoinsContainer;
    engine::ObjectRef<engine::Button> _collectButton;
    int _earnedCoins = 0;
    bool _handingOver = false;         // collect was pressed since the window was shown
    std::string action_type = "claim"; // "video_ad" after a rewarded video paid the multiplier
};

} // namespace game
