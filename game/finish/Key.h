#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "game/finish/Pickup.h"

namespace engine {
class Collider;
}

namespace game {

// A key on the track: the first unit to ride through it sends it flying into the key counter,
// which opens if it is not up; when it arrives the session has earned one key more. A key is
// collected once: another touch, while it flies or after, counts nothing.
class Key : public Pickup {
public:
    static constexpr const char* SOUND = "Nitro";

    void OnTriggerEnter(engine::Collider& other) override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::AssetRef<engine::Template> _vfx;
};

} // namespace game
