/*
 * Turns the key about its y axis at a steady rate plus what is left of a quick turn.
 */
#include "game/ui/screens/KeyCamera.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace game {

void KeyCamera::Reflect(engine::Reflector& r) {
    r.Field("key", _key);
    r.Field("degreesPerSecond", _degreesPerSecond);
}

void KeyCamera::Update() {
    engine::Transform* key = _key.get();
    if (!key) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    // At 900 degrees a second, 360 take 0.4 s; the minimum prevents overshoot.
    const float quick = std::min(_boost, 900.0f * dt);
    _boost -= quick;
    key->Rotate(glm::vec3(0.0f, _degreesPerSecond * dt + quick, 0.0f));
}

} // namespace game
