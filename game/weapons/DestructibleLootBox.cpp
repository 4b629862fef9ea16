#include "game/weapons/DestructibleLootBox.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/units/ILootChest.h"
#include "game/weapons/OneShotEffect.h"

namespace game {

void DestructibleLootBox::Reflect(engine::Reflector& r) {
    r.Field("blowFx", _blowFx);
    r.Field("view", _view);
}

void DestructibleLootBox::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

// The chest is found among the children, the inactive ones included (a closed chest may be
// hidden inside the crate until it opens); one put in after the box woke is found when it breaks.
void DestructibleLootBox::Awake() {
    BreakableTarget::Awake();
    FindChest();
}

void DestructibleLootBox::FindChest() {
    if (auto* chest = GetComponentInChildren<ILootChest>(true)) {
        _chest = dynamic_cast<engine::Component*>(chest);
    }
}

ILootChest* DestructibleLootBox::chest() const {
    return dynamic_cast<ILootChest*>(_chest.get());
}

void DestructibleLootBox::Break(const glm::vec3& point) {
    if (!_chest) {
        FindChest();
    }
    if (ILootChest* loot = chest()) {
        loot->Open(true);
    }
    if (engine::Collider* collider = GetCollider()) {
        collider->SetEnabled(false);
    }
    if (engine::GameObject* view = _view.get()) {
        view->SetActive(false);
    }
    if (_blowFx) {
        OneShotEffect::Spawn(*_blowFx, &gameObject(), point, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

} // namespace game
