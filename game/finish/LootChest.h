#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/units/ILootChest.h"

namespace engine {
class Animator;
}

namespace game {

class LootSpawner;

// A chest of loot, on the track or carried by a dummy or inside a loot crate: opening it swings
// its lid (its animator's OPEN_TRIGGER) and, after `openDelay` seconds or at once when opened
// fast, makes the loot spawner on its object throw the loot. A chest opens once: what it held
// is paid the first time, whoever opens it again.
class LootChest : public engine::Component, public ILootChest {
public:
    static constexpr const char* OPEN_TRIGGER = "Open";

    LootChest() = default;
    LootChest(const LootChest& other); // the designer settings; closed

    void Open(bool fast) override;
    bool isOpened() const { return _opened; }

    void Awake() override;
    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine Opening(bool fast);

    float _openDelay = 0.5f;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<LootSpawner> _lootSpawner;
    bool _opened = false;
};

} // namespace game
