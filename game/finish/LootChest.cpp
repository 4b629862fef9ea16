#include "game/finish/LootChest.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "game/finish/LootSpawner.h"
#include "game/util/Log.h"

#include <cmath>

namespace game {

LootChest::LootChest(const LootChest& other)
    : engine::Component(other), ILootChest(other), _openDelay(other._openDelay) {}

void LootChest::Reflect(engine::Reflector& r) {
    r.Field("openDelay", _openDelay);
}

// The spawner is found as soon as the chest is made: a dummy may fall, or a crate break, before
// the chest's first frame.
void LootChest::Awake() {
    _lootSpawner = GetComponent<LootSpawner>();
}

void LootChest::Start() {
    _animator = GetComponentInChildren<engine::Animator>(true);
}

// A chest hidden inside its crate until it opens is shown as it opens.
void LootChest::Open(bool fast) {
    if (_opened) {
        return;
    }
    _opened = true;
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
    if (!_animator) {
        _animator = GetComponentInChildren<engine::Animator>(true);
    }
    if (!_lootSpawner) {
        _lootSpawner = GetComponent<LootSpawner>();
    }
    if (!_lootSpawner) {
        Log::Error("Chest \"" + gameObject().path() + "\" has no LootSpawner: it opens empty");
    }
    StartRoutine(Opening(fast));
}

engine::Routine LootChest::Opening(bool fast) {
    if (engine::Animator* animator = _animator.get()) {
        animator->SetTrigger(OPEN_TRIGGER);
    }
    if (!fast && _openDelay > 0.0f && std::isfinite(_openDelay)) {
        co_await engine::Seconds{_openDelay};
    }
    if (LootSpawner* spawner = _lootSpawner.get()) {
        spawner->SpawnLoot();
    }
}

} // namespace game
