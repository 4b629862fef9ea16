/*
 * Plays a list of cues against accumulated frame time, each setting a virtual camera's priority
 * and enabling it once.
 */
#include "engine/vcam/VirtualCameraTimeline.h"

#include "engine/core/Time.h"
#include "engine/vcam/VirtualCamera.h"

namespace engine {

void CameraCue::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("camera", camera);
    r.Field("priority", priority);
}

void VirtualCameraTimeline::Reflect(Reflector& r) {
    r.Field("cues", cues);
}

void VirtualCameraTimeline::OnCloned(const CloneMap& map) {
    for (CameraCue& cue : cues) {
        cue.camera.Remap(map);
    }
}

void VirtualCameraTimeline::Update() {
    _elapsed += Time::deltaTime();
    // Cues must be sorted by time: one at 2 s listed after one at 5 s waits until 5 s.
    while (_next < cues.size() && cues[_next].time <= _elapsed + 1e-5f) {
        if (VirtualCamera* camera = cues[_next].camera.get()) {
            camera->SetPriority(cues[_next].priority);
            camera->SetEnabled(true);
        }
        ++_next;
    }
}

} // namespace engine
