/*
 * Makes a trampoline follow a lever. Start looks up the lever, copies its present state to the
 * trampoline and then listens for changes; each change goes through the same handler, and
 * OnDestroy ends the listening.
 */
#include "game/track/TrampolineWithLeverArm.h"

#include "engine/core/Reflect.h"
#include "game/units/ILeverArm.h"
#include "game/util/Log.h"

namespace game {

// The lever found is not copied: a copy looks up its own in Start.
TrampolineWithLeverArm::TrampolineWithLeverArm(const TrampolineWithLeverArm& other)
    : engine::Component(other), _trampoline(other._trampoline), _leverArm(other._leverArm) {}

ILeverArm* TrampolineWithLeverArm::lever() const {
    return dynamic_cast<ILeverArm*>(_lever.get());
}

void TrampolineWithLeverArm::Start() {
    engine::GameObject* arm = _leverArm.get();
    ILeverArm* lever = nullptr;
    if (arm) {
        for (engine::Component* component : arm->GetComponents<engine::Component>()) {
            // The interface is not a component type, so each component is tested by cast; the
            // first that fits wins.
            if ((lever = dynamic_cast<ILeverArm*>(component))) {
                _lever = component;
                break;
            }
        }
    }
    if (!lever || !_trampoline) {
        Log::Error("Lever trampoline \"" + gameObject().name() + "\": " +
                   (_trampoline ? "no lever on \"leverArm\"" : "no trampoline in \"trampoline\"") +
                   "; the trampoline keeps its own setting");
        return;
    }
    // The event tells only of changes, so the present state is applied by hand first.
    OnLeverChange(lever->IsActive());
    // Removing before adding keeps one subscription even if Start runs again.
    lever->OnChangeState().Remove(this, &TrampolineWithLeverArm::OnLeverChange);
    lever->OnChangeState().Add(this, &TrampolineWithLeverArm::OnLeverChange);
}

void TrampolineWithLeverArm::OnLeverChange(bool active) {
    if (Trampoline* trampoline = _trampoline.get()) {
        trampoline->SetCanActivate(active);
    }
}

void TrampolineWithLeverArm::OnDestroy() {
    if (ILeverArm* heard = lever()) {
        heard->OnChangeState().Remove(this, &TrampolineWithLeverArm::OnLeverChange);
    }
}

void TrampolineWithLeverArm::Reflect(engine::Reflector& r) {
    r.Field("trampoline", _trampoline);
    r.Field("leverArm", _leverArm);
}

} // namespace game
