#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <string>

namespace game {

// The end of a lost level: try again builds the same level afresh; the skip offer (for a
// rewarded video) pays out the lost level's coins and moves on to the next level.
//
// A first version for the level loop; the end-screens work adds the offer's icons, its pulse
// and the flying coins. As the design has it, the skip button stays hidden while no rewarded
// video can pay for it, which in this game is always.
class LoseWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr const char* PLACEMENT_SKIP = "skip";
    static constexpr const char* ACTION_VIDEO_AD = "video_ad";

    LoseWindow() = default;
    LoseWindow(const LoseWindow& other); // designer settings only, no listeners

    engine::Event<> OnTryAgain;                     // the attempt's earnings are dropped
    engine::Event<std::string, std::string> OnSkip; // (placement, action): the coins are booked

    // What the play button does: builds the same level again, then raises OnTryAgain.
    void TryAgain();
    // What the skip button does: asks for the rewarded video that pays for the skip.
    void AskSkip();
    // The video paid: skips the level (the game cycle's skip event), hands the coins over, then
    // moves the save on and builds the next level, and closes the window.
    void SkipLevel();

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    engine::Routine HandOver();
    void Unbind();

    engine::ObjectRef<engine::Button> _playButton;
    engine::ObjectRef<engine::Button> _skipButton;
    bool _skipping = false; // a skip is being handed over
};

} // namespace game
