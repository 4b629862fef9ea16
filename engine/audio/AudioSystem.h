#pragma once

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

#include <memory>
#include <string>

namespace engine {

class AudioClip;
class AudioSource;
class GameObject;

// Keeps the world's sound sources running (their play time, the listener's volume) once a
// frame, and plays the music: one track at a time, looping, a new track fading in while the old
// one fades out over the cross-fade time.
class AudioSystem : public WorldSystem {
public:
    static AudioSystem& Of(World& world); // adds it on first use

    // Starts the named track (sounds/<name>.wav); the same track already playing goes on.
    void PlayMusic(const std::string& name, float fadeSeconds = 1.0f);
    void StopMusic(float fadeSeconds = 1.0f);
    const std::string& currentMusic() const { return _current; }
    float musicVolume() const { return _musicVolume; }
    void SetMusicVolume(float volume);
    // The two music sources, for tests and the dump: the one playing now and the one fading out.
    AudioSource* music() const;
    AudioSource* fadingMusic() const;

    void OnAdded() override;
    void OnFrameEnd() override;
    void OnShutdown() override;

private:
    AudioSource* Track(int index) const;

    Ref<GameObject> _holder; // carries the two music sources; owned by the world
    int _active = 0;         // which of the two plays the current track
    std::string _current;
    float _musicVolume = 1.0f;
    float _fade = 1.0f;     // seconds of the cross-fade running now
    float _fadeTime = 0.0f; // seconds into it
    bool _stopping = false;
};

} // namespace engine
