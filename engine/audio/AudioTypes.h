#pragma once

namespace engine {

// Makes "AudioSource" available to templates. Safe to call more than once.
void RegisterAudioComponents();

} // namespace engine
