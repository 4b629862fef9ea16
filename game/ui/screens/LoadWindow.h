#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/ProgressBarWithPercent.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The loading screen of the game's start: a bar that the start-up moves on in steps while it
// brings the services up. The bar is a percentage bar when the template gives one (its filling
// image is then the load filler); a bare filler image fills alone.
class LoadWindow : public StackedWindow<ParameterlessWindow> {
public:
    // A routine that moves the bar from where it is to `progress` (0..1) over `time` seconds of
    // scaled time and ends when it is there.
    engine::Routine Load(float time, float progress);
    float progress() const; // the bar's fill now

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnShowed() override; // the bar starts empty

private:
    engine::ObjectRef<engine::Image> _loadFiller;   // filled image: the progress
    engine::ObjectRef<ProgressBarWithPercent> _bar; // the bar with its percentage, when set
};

} // namespace game
