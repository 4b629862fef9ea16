/*
 * Forwards a sound name to the audio manager when one exists.
 */
#include "game/units/PlaySound.h"

#include "game/services/AudioManager.h"

namespace game {

void PlaySound(std::string_view name) {
    if (AudioManager* audio = AudioManager::instance()) {
        audio->Play(name);
    }
}

} // namespace game
