/*
 * Plays music through two sources on one "Music" object that swap roles: _active picks the current
 * one and the other fades out. PlayMusic and StopMusic only swap the roles and reset the fade
 * clock; OnFrameEnd then advances the world's sources and sets both volumes from that clock. The
 * object is created on the first PlayMusic, and until then the other music calls have nothing to
 * act on.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* system = world.GetSystem<AudioSystem>()) {
        return *system;
    }
    return world.AddSystem<AudioSystem>();
}

void AudioSystem::OnAdded() {}

AudioSource* AudioSystem::Track(int index) const {
    if (!_holder) {
        return nullptr;
    }
    const auto sources = _holder->GetComponents<AudioSource>();
    return index < int(sources.size()) ? sources[std::size_t(index)] : nullptr;
}

AudioSource* AudioSystem::music() const {
    return Track(_active);
}
AudioSource* AudioSystem::fadingMusic() const {
    return Track(1 - _active);
}

void AudioSystem::SetMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::PlayMusic(const std::string& name, float fadeSeconds) {
    // A track that failed to load is not playing, so asking for it again retries the load.
    if (name == _current && !_stopping && music() && music()->isPlaying()) {
        return;
    }
    if (!_holder) {
        GameObject* holder = world().CreateObject("Music");
        holder->AddComponent<AudioSource>();
        holder->AddComponent<AudioSource>();
        _holder = Ref<GameObject>(holder);
    }
    // The current track becomes the fading one; the slot taken over may still be fading an older
    // track, which SetClipName stops.
    _active = 1 - _active;
    AudioSource* next = music();
    next->SetClipName(name);
    next->SetLoop(true);
    next->SetVolume(fadeSeconds > 0.0f ? 0.0f : _musicVolume);
    next->Play();
    _current = name;
    _stopping = false;
    _fade = std::max(fadeSeconds, 0.0f);
    _fadeTime = 0.0f;
}

void AudioSystem::StopMusic(float fadeSeconds) {
    if (!_holder) {
        return;
    }
    // The swap puts the current track on the fading side, and the slot that is now active is
    // silenced.
    _active = 1 - _active;
    if (AudioSource* silent = music()) {
        silent->Stop();
    }
    _current.clear();
    _stopping = true;
    _fade = std::max(fadeSeconds, 0.0f);
    _fadeTime = 0.0f;
}

void AudioSystem::OnFrameEnd() {
    const double dt = world().timeState().unscaledDeltaTime;
    if (auto* sources = ComponentRegistry<AudioSource>::Find(world())) {
        sources->ForEach([dt](AudioSource& source) { source.Advance(dt); });
    }
    if (!_holder) {
        return;
    }
    _fadeTime += float(dt);
    // With a 2 s fade, 0.5 s in gives t = 0.25: the new track at a quarter of the music volume,
    // the old at three quarters. A zero fade skips the division and finishes at once.
    const float t = _fade > 0.0f ? std::clamp(_fadeTime / _fade, 0.0f, 1.0f) : 1.0f;
    if (AudioSource* in = music(); in && in->isPlaying()) {
        in->SetVolume(_musicVolume * t);
    }
    if (AudioSource* out = fadingMusic(); out && out->isPlaying()) {
        out->SetVolume(_musicVolume * (1.0f - t));
        if (t >= 1.0f) {
            out->Stop();
        }
    }
}

void AudioSystem::OnShutdown() {
    _holder = Ref<GameObject>();
}

} // namespace engine
