#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

// The hint of the tutorial's first moments: the agent waits at the start until the player
// chooses a behaviour, and this text pulses until then.
class LandingForPlayWindow : public StackedWindow<ParameterlessWindow> {
public:
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnShowed() override;
    void OnHided() override;

private:
    engine::Routine Pulse();

    engine::ObjectRef<engine::Transform> _textContainer;
    float _maxTransformScale = 1.12f;
    float _scaleTime = 0.35f;         // seconds to grow
    float _delayAroundScaling = 0.1f; // seconds held at each end
    float _unScaleTime = 0.35f;       // seconds to shrink back
};

} // namespace game
