/*
 * Links a target's death to the loot spawner on the same object, from Start until OnDestroy.
 */
#include "game/finish/LootHandler.h"

#include "engine/core/GameObject.h"
#include "game/finish/LootSpawner.h"
#include "game/units/ITarget.h"
#include "game/util/Log.h"

namespace game {

void LootHandler::Awake() {
    _spawner = GetComponent<LootSpawner>();
}

void LootHandler::Start() {
    auto* target = GetComponent<ITarget>();
    if (target == nullptr) {
        Log::Error("Loot of \"" + gameObject().path() +
                   "\": nothing on the object breaks or falls; the loot is never thrown");
        return;
    }
    if (!_spawner) {
        Log::Error("Loot of \"" + gameObject().path() + "\" has no LootSpawner beside it");
        return;
    }
    // ITarget is reached through a cast both ways, because the reference held is to the engine
    // component behind it.
    _target = dynamic_cast<engine::Component*>(target);
    // Removing first keeps a single subscription, so one death throws the loot once.
    target->OnDie().Remove(this, &LootHandler::OnTargetDie);
    target->OnDie().Add(this, &LootHandler::OnTargetDie);
}

void LootHandler::OnDestroy() {
    // When Start gave up early, _target is empty and there is nothing to remove.
    if (auto* target = dynamic_cast<ITarget*>(_target.get())) {
        target->OnDie().Remove(this, &LootHandler::OnTargetDie);
    }
}

void LootHandler::OnTargetDie() {
    if (LootSpawner* spawner = _spawner.get()) {
        spawner->SpawnLoot();
    }
}

} // namespace game
