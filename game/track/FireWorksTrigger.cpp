#include "game/track/FireWorksTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/services/AudioManager.h"

namespace game {

void FireWorksTrigger::Start() {
    _vfxs.clear();
    for (engine::ParticleSystem* effect : GetComponentsInChildren<engine::ParticleSystem>(true)) {
        _vfxs.emplace_back(effect);
    }
}

// Each effect is played on its own (the list holds the nested ones too), so none plays twice.
void FireWorksTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(AGENT_TAG)) {
        return;
    }
    ++_bursts;
    for (const engine::Ref<engine::ParticleSystem>& effect : _vfxs) {
        if (engine::ParticleSystem* system = effect.get()) {
            system->Play(false);
        }
    }
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(SOUND);
    }
}

} // namespace game
