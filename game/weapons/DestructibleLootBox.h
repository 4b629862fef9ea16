#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/assets/ObjectRef.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/weapons/BreakableTarget.h"

namespace game {

class ILootChest;

// A crate on the track with a loot chest inside. A blow smashes the crate: its shell (`view`)
// goes, splinters fly where the blow struck, and the chest among its children opens at once,
// without its opening delay, to spill its loot (ILootChest: the loot's own work).
class DestructibleLootBox : public BreakableTarget {
public:
    ILootChest* chest() const; // null when the box holds none

    void Awake() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Break(const glm::vec3& point) override;

private:
    void FindChest();

    engine::AssetRef<engine::Template> _blowFx;
    // The crate's look, switched off when it is smashed (a ParticleDestroyInstance on it shows
    // the puff); none keeps the look as it is.
    engine::ObjectRef<engine::GameObject> _view;
    engine::Ref<engine::Component> _chest; // the ILootChest among the children
};

} // namespace game
