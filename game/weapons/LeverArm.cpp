/*
 * Awake builds both lamp materials and takes the starting state from the settings, and Start shows
 * it without a swing. A blow arrives through Break and goes on to SetSwitcherState, which stores
 * the state, shows it and then tells the listeners. Lamp and handle are changed in Show alone.
 */
#include "game/weapons/LeverArm.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/util/Log.h"

#include <string>
#include <vector>

namespace game {

// Only the settings are carried over; the current state and the built materials are left for the
// copy's own Awake. A new setting has to be added to this list by hand, or copies lose it.
LeverArm::LeverArm(const LeverArm& other)
    : BreakableTarget(other), _renderer(other._renderer),
      _inactiveMaterial(other._inactiveMaterial), _activeMaterial(other._activeMaterial),
      _isActive(other._isActive), _handle(other._handle), _handleAngle(other._handleAngle) {}

void LeverArm::Reflect(engine::Reflector& r) {
    r.Field("renderer", _renderer);
    r.Field("inactiveMaterial", _inactiveMaterial);
    r.Field("activeMaterial", _activeMaterial);
    r.Field("isActive", _isActive);
    r.Field("handle", _handle);
    r.Field("handleAngle", _handleAngle);
}

void LeverArm::OnCloned(const engine::CloneMap& map) {
    engine::RemapObjectRefs(*this, map);
}

void LeverArm::Awake() {
    BreakableTarget::Awake();
    _inactive = _inactiveMaterial.Make();
    _active = _activeMaterial.Make();
    _switcherIsInActiveState = _isActive;
}

// After every Awake, so that the renderer has made its own materials before the lamp's is put
// in.
void LeverArm::Start() {
    Show(_switcherIsInActiveState, 0.0f);
}

void LeverArm::SetSwitcherState(bool active) {
    _switcherIsInActiveState = active;
    Show(active, HANDLE_SWING_TIME);
    OnChangeState.Invoke(active);
}

void LeverArm::Break(const glm::vec3& /*point*/) {
    SetSwitcherState(!_isActive);
}

void LeverArm::Show(bool active, float swingTime) {
    if (engine::Renderer* renderer = _renderer.get()) {
        std::vector<std::shared_ptr<engine::Material>> materials = renderer->sharedMaterials();
        // Guards the index below; the other slots go back unchanged.
        if (materials.size() > LAMP_SLOT) {
            materials[LAMP_SLOT] = active ? _active : _inactive;
            renderer->SetSharedMaterials(std::move(materials));
        } else if (!_lampWarned) {
            // Set once per lever, so repeated switching logs the error a single time.
            _lampWarned = true;
            Log::Error("LeverArm on \"" + gameObject().path() + "\": its renderer has " +
                       std::to_string(materials.size()) + " material slots, the lamp is slot " +
                       std::to_string(LAMP_SLOT));
        }
    }
    if (engine::Transform* handle = _handle.get()) {
        // With a handle angle of 30, active leans to 30 and inactive to -30, so a full swing
        // covers 60.
        const glm::vec3 lean(active ? _handleAngle : -_handleAngle, 0.0f, 0.0f);
        if (swingTime > 0.0f) {
            engine::Tweens::LocalRotate(*handle, lean, swingTime);
        } else {
            handle->SetLocalRotation(engine::Mathf::Euler(lean));
        }
    }
}

} // namespace game
