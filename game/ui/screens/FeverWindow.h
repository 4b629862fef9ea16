#pragma once

#include "engine/assets/ObjectRef.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/screens/StackedWindow.h"
#include "game/ui/windows/Window.h"

namespace game {

class Fever;
class Unit;

// The agent's fever meter while a level is ridden: a bar that fills with the kills.
//
// A first version for the level loop; the fever work replaces it with the full window (the
// bar's speed, its shake, the views of a working and an idle fever).
class FeverWindow : public StackedWindow<ParameterWindow<Unit*>> {
public:
    void Update() override;
    void Reflect(engine::Reflector& r) override;
    void OnCloned(const engine::CloneMap& map) override { engine::RemapObjectRefs(*this, map); }

protected:
    void OnShowWith(Unit* agent) override;

private:
    engine::ObjectRef<engine::Image> _filler;
    engine::Ref<Fever> _data;
};

} // namespace game
