/*
 * Keeps the trap in one of two states through a single flag, _isDestructed. While it is false,
 * Update draws the rope and a unit entering the trigger leads to Use. Use and Diffuse both go
 * through Disarm, so whichever comes first makes later calls of either return early.
 */
#include "game/weapons/Trap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/services/AudioManager.h"
#include "game/units/Unit.h"
#include "game/weapons/ExplosiveBarrel.h"
#include "game/weapons/RopeLine.h"

namespace game {

void Trap::Reflect(engine::Reflector& r) {
    r.Field("barrels", _barrsels);
    r.Field("jointAnchors", _jointAnchors);
    r.Field("line", _line);
    r.Field("isDestructed", _isDestructed);
}

void Trap::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void Trap::Update() {
    if (!_isDestructed) {
        RopeLine::Draw(_line.get(), _jointAnchors);
    }
}

void Trap::OnTriggerEnter(engine::Collider& other) {
    if (!_isDestructed && other.gameObject().GetComponent<Unit>() != nullptr) {
        Use();
    }
}

void Trap::Disarm() {
    _isDestructed = true;
    RopeLine::Clear(_line.get());
}

void Trap::Use() {
    if (_isDestructed) {
        return;
    }
    // Comes before the barrels so that a call back into Use or Diffuse during an explosion finds
    // the trap already spent.
    Disarm();
    for (const engine::ObjectRef<ExplosiveBarrel>& barrel : _barrsels) {
        if (ExplosiveBarrel* live = barrel.get(); live && !live->isExploded()) {
            live->Explosion();
        }
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(EXPLOSION_SOUND);
    }
}

void Trap::Diffuse() {
    if (_isDestructed) {
        return;
    }
    Disarm();
    if (auto* trigger = GetComponent<engine::Collider>()) {
        trigger->SetEnabled(false);
    }
}

} // namespace game
