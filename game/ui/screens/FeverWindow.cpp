#include "game/ui/screens/FeverWindow.h"

#include "engine/core/Reflect.h"
#include "game/units/Fever.h"
#include "game/units/Unit.h"

namespace game {

void FeverWindow::Reflect(engine::Reflector& r) {
    r.Field("filler", _filler);
}

void FeverWindow::OnShowWith(Unit* agent) {
    Fever* fever = agent ? agent->fever() : nullptr;
    _data = fever ? engine::Ref<Fever>(fever) : engine::Ref<Fever>();
}

void FeverWindow::Update() {
    engine::Image* filler = _filler.get();
    if (filler) {
        filler->SetFillAmount(_data ? _data->progress() : 0.0f);
    }
}

} // namespace game
