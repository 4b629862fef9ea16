#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The black fade between two levels: the session makes the screen opaque before it tears the
// old level down and builds the new one, and clear again once the agent stands at the start.
class WaitingWindow : public StackedWindow<ParameterlessWindow> {
public:
    // A routine that takes the shadow and the icon from the shadow's alpha now to `alpha` over
    // `time` seconds of scaled time (each keeps its own colour), then sets both to `alpha`.
    engine::Routine FadeOut(float time, float alpha);
    float alpha() const; // the shadow's alpha now

    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::Image> _shadow; // the full-screen cover
    engine::ObjectRef<engine::Image> _icon;   // the sign that something is on its way
};

} // namespace game
