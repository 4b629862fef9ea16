/*
 * Registers the AudioSource class as a component type under its own name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioComponents() {
    RegisterComponent<AudioSource>("AudioSource");
}

} // namespace engine
