#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LootSpawner;

// Throws the loot of a breakable or a dummy on the same object when it breaks or falls: it
// listens to the target's OnDie and makes the spawner beside it spawn.
class LootHandler : public engine::Component {
public:
    LootHandler() = default;
    LootHandler(const LootHandler& other) : engine::Component(other) {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTargetDie();

    engine::Ref<LootSpawner> _spawner;
    engine::Ref<engine::Component> _target; // the component that is the ITarget
};

} // namespace game
