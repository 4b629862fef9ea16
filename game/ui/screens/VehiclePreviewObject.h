#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class Item;

// The shop's turning stage: the active vehicle of the open sub-window on the "VehiclePreview"
// layer, seen by the stage's own camera, turning at 30 degrees a second.
class VehiclePreviewObject : public engine::Component {
public:
    static constexpr float DEGREES_PER_SECOND = 30.0f;
    static constexpr const char* LAYER = "VehiclePreview";

    // Shows the item's model (none for null), in place of the one shown.
    void SetItem(const Item* item);
    void ResetRotation();
    engine::GameObject* model() const { return _vehiclePreview.get(); }
    engine::Transform* holder() const { return _vehicleViewContainer.get(); }

    void Update() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    engine::ObjectRef<engine::Transform> _vehicleViewContainer;
    engine::Ref<engine::GameObject> _vehiclePreview;
};

} // namespace game
