#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <cstddef>
#include <vector>

namespace engine {

class VirtualCamera;

// One moment of a camera timeline: at `time` seconds after the timeline starts, `camera` gets
// `priority` (and is enabled), which makes the brain switch to it when that is the highest.
struct CameraCue {
    float time = 0.0f;
    ObjectRef<VirtualCamera> camera;
    int priority = 100;

    void Reflect(Reflector& r);
};

// Hands the view from camera to camera at set times, from designer data: intro fly-overs,
// showcase shots. Time is scaled and counts from the timeline's first frame.
class VirtualCameraTimeline : public Component {
public:
    void Update() override;
    void Reflect(Reflector& r) override;
    void OnCloned(const CloneMap& map) override;

    std::size_t cuesPlayed() const { return _next; }

    std::vector<CameraCue> cues; // in time order

private:
    float _elapsed = 0.0f;
    std::size_t _next = 0; // the first cue not played yet
};

} // namespace engine
