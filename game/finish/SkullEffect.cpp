#include "game/finish/SkullEffect.h"

#include "engine/core/Reflect.h"
#include "engine/particles/ParticleSystem.h"
#include "game/finish/IFinishStage.h"
#include "game/persistence/Save.h"

namespace game {

void SkullEffect::Reflect(engine::Reflector& r) {
    r.Field("effect", _effect);
    r.Field("marker", _marker);
}

void SkullEffect::Start() {
    const Save* save = Save::Active();
    IFinishStage* stage = IFinishStage::Current();
    if (!save || !save->HasLevelID() || !stage) {
        Show(false); // nobody keeps the won levels: nothing to mark
        return;
    }
    _id = save->LevelID();
    if (save->ContainsSkullID(_id)) {
        Show(false);
        return;
    }
    stage->OnVictory().Remove(this, &SkullEffect::OnVictory);
    stage->OnVictory().Add(this, &SkullEffect::OnVictory);
    _listening = true;
    Show(true);
}

void SkullEffect::Show(bool shown) {
    _shown = shown;
    if (engine::ParticleSystem* effect = _effect.get()) {
        if (shown) {
            effect->Play();
        } else {
            effect->Stop();
            effect->Clear();
        }
    }
    if (engine::GameObject* marker = _marker.get()) {
        marker->SetActive(shown);
    }
}

// The victory reported is this level's: a level lives from its build to the next one.
void SkullEffect::OnVictory() {
    if (Save* save = Save::Active()) {
        save->AddSkullID(_id);
    }
    StopListening();
}

void SkullEffect::StopListening() {
    if (!_listening) {
        return;
    }
    _listening = false;
    // The stage is looked up again: the game cycle may have gone first at the end of the run.
    if (IFinishStage* stage = IFinishStage::Current()) {
        stage->OnVictory().Remove(this, &SkullEffect::OnVictory);
    }
}

void SkullEffect::OnDestroy() {
    StopListening();
}

} // namespace game
