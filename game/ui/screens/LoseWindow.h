#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

#include <string>

namespace game {

// The end of a lost level: try again builds the same level afresh (what the attempt earned is
// dropped); the skip offer, for a rewarded video, pays out the lost level's coins with a flight
// into the counter, moves on to the next level and builds it.
//
// The skip offer is there only while the advertising manager can ever offer a video; with no
// advertising service connected the window shows try again alone. After a skip the window is
// hidden, not closed: it is the same window the next defeat shows, with the session's handlers
// on it.
class LoseWindow : public StackedWindow<ParameterlessWindow> {
public:
    static constexpr const char* PLACEMENT_SKIP = "skip";
    static constexpr const char* ACTION_VIDEO_AD = "video_ad";

    LoseWindow() = default;
    LoseWindow(const LoseWindow& other); // designer settings only, no listeners

    engine::Event<> OnTryAgain;                     // the attempt's earnings are dropped
    engine::Event<std::string, std::string> OnSkip; // (placement, action): the coins are booked

    // What the play button does: builds the same level again, then raises OnTryAgain; once per
    // show, so a double tap builds once.
    void TryAgain();
    // What the skip button does: asks for the rewarded video that pays for the skip.
    void AskSkip();
    // The video paid: skips the level (the game cycle's skip event), flies the coins into the
    // counter and hands them over, then moves the save on, builds the next level and hides.
    void SkipLevel();
    bool isLeaving() const { return _leaving; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnInit() override;
    void OnShowed() override;

private:
    engine::Routine HandOver();
    engine::Routine SkipPulse();
    void Unbind();

    engine::ObjectRef<engine::Button> _playButton;
    engine::ObjectRef<engine::Button> _skipButton;
    engine::ObjectRef<engine::GameObject> _skipIcon;
    engine::ObjectRef<engine::GameObject> _loadIcon;
    bool _leaving = false; // try again or a skip was taken since the window was shown
    bool _pulsing = false;
};

} // namespace game
