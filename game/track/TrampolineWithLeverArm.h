#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/movement/Trampoline.h"

namespace game {

class ILeverArm;

// A trampoline worked by a lever: armed while the lever is on, spent while it is off, from
// before the first frame and on every flip of the lever. The lever is the component on
// `leverArm` that implements ILeverArm; without one (or without the trampoline) it is reported
// and the trampoline keeps its own setting.
class TrampolineWithLeverArm : public engine::Component {
public:
    TrampolineWithLeverArm() = default;
    // A copy has the designer settings only.
    TrampolineWithLeverArm(const TrampolineWithLeverArm& other);

    ILeverArm* lever() const;

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

private:
    void OnLeverChange(bool active);

    // Designer settings.
    engine::ObjectRef<Trampoline> _trampoline;
    engine::ObjectRef<engine::GameObject> _leverArm;

    engine::Ref<engine::Component> _lever; // the lever heard, as a component
};

} // namespace game
