/*
 * Makes a burst from a template and drives its parts from one clock. Play resets the clock and
 * shows the object, Update advances it and passes the elapsed seconds to the parts, and Stop hides
 * the object once no part is still going. The parts hold no time of their own, so a replay needs
 * nothing but the clock set back to zero.
 */
#include "game/ui/screens/ShapeBurst.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/ui/screens/ShapeBurstPart.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

ShapeBurst* ShapeBurst::Make(const engine::AssetRef<engine::Template>& source,
                             engine::GameObject* parent, const std::string& owner) {
    if (!source || !parent) {
        return nullptr;
    }
    try {
        engine::GameObject* object = engine::Assets::Instantiate(*source, parent);
        auto* made = object->GetComponent<ShapeBurst>();
        if (!made) {
            Log::Error(owner + ": the effect " + source.path() + " has no ShapeBurst");
            engine::Destroy(object);
            return nullptr;
        }
        // Hidden straight away, so the new burst stays out of sight until its first Play.
        made->Stop();
        return made;
    } catch (const std::exception& e) {
        Log::Error(owner + ": " + e.what());
        return nullptr;
    }
}

void ShapeBurst::Play() {
    _elapsed = 0.0f;
    _playing = true;
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
    // Posed at once, because the parts still have the look in which the last run left them and
    // would show it until the next Update.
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
        // The call is on the right of |=, which does not short-circuit, so parts after the first
        // one still going are posed too.
        going |= part->Pose(seconds);
    }
    return going;
}

} // namespace game
