#include "game/services/AudioManager.h"

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/persistence/Settings.h"
#include "game/util/Log.h"

#include <exception>

namespace game {

namespace {

void WarnMissing(std::string_view name) {
    Log::Warning("Sound " + std::string(name) + " not found!");
}

// The source's volume for a sound volume under the player's sound switch.
float Audible(float volume) {
    return Settings::SoundIsActive ? volume : 0.0f;
}

} // namespace

// The first record of that name, compared exactly.
const Sound* AudioManager::Find(std::string_view name) const {
    for (const Sound& sound : sounds) {
        if (sound.name == name) {
            return &sound;
        }
    }
    return nullptr;
}

const Sound* AudioManager::FindOrWarn(std::string_view name) const {
    const Sound* sound = Find(name);
    if (sound == nullptr) {
        WarnMissing(name);
    }
    return sound;
}

Sound* AudioManager::FindOrWarn(std::string_view name) {
    return const_cast<Sound*>(std::as_const(*this).FindOrWarn(name));
}

// Starts the sound from its beginning at its record volume (silent while sound is off).
void AudioManager::Play(std::string_view name) {
    Sound* sound = FindOrWarn(name);
    if (sound == nullptr || sound->disabled) {
        return;
    }
    SetVolume(name, sound->volume);
    if (engine::AudioSource* source = sound->source.get()) {
        source->Stop();
        source->Play();
    }
}

// Stops the sound's source.
void AudioManager::Stop(std::string_view name) {
    if (Sound* sound = FindOrWarn(name)) {
        if (engine::AudioSource* source = sound->source.get()) {
            source->Stop();
        }
    }
}

// Stops every source that plays.
void AudioManager::StopAll() {
    for (Sound& sound : sounds) {
        if (engine::AudioSource* source = sound.source.get(); source && source->isPlaying()) {
            source->Stop();
        }
    }
}

// Whether the sound's source plays now.
bool AudioManager::IsPlaying(std::string_view name) const {
    const Sound* sound = FindOrWarn(name);
    return sound != nullptr && sound->source && sound->source->isPlaying();
}

// Sets the source's volume, 0 while sound is off; the record's volume is kept.
void AudioManager::SetVolume(std::string_view name, float volume) {
    if (Sound* sound = FindOrWarn(name)) {
        if (engine::AudioSource* source = sound->source.get()) {
            source->SetVolume(Audible(volume));
        }
    }
}

// The record's volume, not what the source plays at now.
float AudioManager::GetVolume(std::string_view name) const {
    const Sound* sound = FindOrWarn(name);
    return sound == nullptr ? 0.0f : sound->volume;
}

// Sets the source's pitch.
void AudioManager::SetPitch(std::string_view name, float pitch) {
    if (Sound* sound = FindOrWarn(name)) {
        if (engine::AudioSource* source = sound->source.get()) {
            source->SetPitch(pitch);
        }
    }
}

// Applies the sound switch to every source.
void AudioManager::Toggle() {
    for (Sound& sound : sounds) {
        if (engine::AudioSource* source = sound.source.get()) {
            source->SetVolume(Audible(sound.volume));
        }
    }
}

// The first manager becomes the instance and makes a source per sound; a later one removes its
// own object, so the game keeps exactly one set of sources.
void AudioManager::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<AudioManager>(this);
    if (sounds.empty() && !soundList.empty() && engine::Assets::Exists(soundList)) {
        try {
            sounds = engine::Assets::Load<SoundList>(soundList)->sounds;
        } catch (const std::exception& error) {
            Log::Error("The sound list " + soundList + " could not be read: " + error.what());
        }
    }
    CreateSources();
}

// A source per sound on the manager's own object, with the clip, volume, pitch and loop of its
// record and no automatic start.
void AudioManager::CreateSources() {
    for (Sound& sound : sounds) {
        if (!sound.clipData && !sound.clip.empty()) {
            sound.clipData = engine::AudioClip::Load(sound.clip);
        }
        auto* source = gameObject().AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(sound.clipData);
        source->SetVolume(sound.volume);
        source->SetPitch(sound.pitch);
        source->SetLoop(sound.loop);
        sound.source = engine::Ref<engine::AudioSource>(source);
    }
}

// With sound off at start every source begins muted.
void AudioManager::Start() {
    if (_instance.get() == this && !Settings::SoundIsActive) {
        Toggle();
    }
}

void AudioManager::OnDestroy() {
    if (_instance.get() == this) {
        _instance = {};
    }
}

void AudioManager::Reflect(engine::Reflector& r) {
    r.Field("sounds", sounds);
    r.Field("soundList", soundList);
}

} // namespace game
