/*
 * Swaps the model standing under a holder transform and turns that holder a little each frame.
 * SetItem destroys the old model and builds the next as the holder's child, while Update and
 * ResetRotation touch only the holder, so the angle carries over from one model to the next until
 * it is reset.
 */
#include "game/ui/screens/VehiclePreviewObject.h"

#include "engine/assets/Assets.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/catalogue/Item.h"
#include "game/units/DesignEffects.h"
#include "game/util/Log.h"

namespace game {

namespace {
void SetLayerRecursively(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.transform().childCount(); ++i) {
        SetLayerRecursively(object.transform().GetChild(i)->gameObject(), layer);
    }
}
} // namespace

void VehiclePreviewObject::Reflect(engine::Reflector& r) {
    r.Field("vehicleViewContainer", _vehicleViewContainer);
}

void VehiclePreviewObject::SetItem(const Item* item) {
    if (engine::GameObject* old = _vehiclePreview.get()) {
        engine::DestroyImmediate(old);
    }
    // Cleared before the early returns, so model() gives null when there is nothing to show or the
    // instantiation throws.
    _vehiclePreview = {};
    engine::Transform* holder = _vehicleViewContainer.get();
    if (!item || !holder || !item->_view) {
        return;
    }
    engine::GameObject* model = nullptr;
    try {
        model = engine::Assets::Instantiate(*item->_view, &holder->gameObject());
    } catch (const std::exception& e) {
        Log::Error(std::string("The shop's preview: ") + e.what());
        return;
    }
    const int layer = engine::Layers::NameToLayer(LAYER);
    // A negative index skips the change, and the model keeps the layers it came with.
    if (layer >= 0) {
        SetLayerRecursively(*model, layer);
    }
    for (engine::Renderer* renderer : model->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetReceiveShadows(false);
    }
    if (DesignEffects* effects = model->GetComponentInChildren<DesignEffects>(true)) {
        effects->PlayMovingEffects(false);
        effects->PlayNitroEffects(false);
        Log::Info("PlayMovingEffects false on preview");
    }
    _vehiclePreview = engine::Ref<engine::GameObject>(model);
}

void VehiclePreviewObject::ResetRotation() {
    if (engine::Transform* holder = _vehicleViewContainer.get()) {
        // glm::quat takes w first, so this is the identity rotation.
        holder->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void VehiclePreviewObject::Update() {
    if (engine::Transform* holder = _vehicleViewContainer.get()) {
        // Scaled by the frame's time to keep the speed steady: a 0.02 second frame turns it 0.6
        // degrees.
        holder->Rotate(glm::vec3(0.0f, DEGREES_PER_SECOND * engine::Time::deltaTime(), 0.0f));
    }
}

} // namespace game
