#include "game/ui/screens/ShapeBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ui/screens/ShapeBurstPart.h"

namespace game {

void ShapeBurst::Play() {
    _elapsed = 0.0f;
    _playing = true;
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
    Pose(0.0f);
}

void ShapeBurst::Stop() {
    _playing = false;
    if (gameObject().activeSelf()) {
        gameObject().SetActive(false);
    }
}

void ShapeBurst::Update() {
    if (!_playing) {
        return;
    }
    _elapsed += engine::Time::unscaledDeltaTime();
    if (!Pose(_elapsed)) {
        Stop();
    }
}

bool ShapeBurst::Pose(float seconds) {
    bool going = false;
    for (ShapeBurstPart* part : GetComponentsInChildren<ShapeBurstPart>(true)) {
        going |= part->Pose(seconds);
    }
    return going;
}

} // namespace game
