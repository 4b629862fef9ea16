#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

#include <memory>
#include <string>

namespace engine {

class AudioClip;

// Plays one clip: from the start on Play, until its end (or for ever when looping), paused
// and resumed, at a volume (0..1, times the listener's) and a pitch (1 is as recorded; 2 is an
// octave up and twice as fast). The play time is kept here on every driver, so isPlaying() and
// time() read the same with the silent driver as with a device. With playOnAwake the source
// starts when its object becomes active.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Loads the clip of that name (sounds/<name>.wav); a missing one leaves no clip.
    void SetClipName(const std::string& name);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    double time() const { return _time; } // seconds into the clip

    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Advances the play time by a frame of real time (the audio system calls it).
    void Advance(double seconds);

    void Awake() override;
    void OnEnable() override;  // joins the world's ComponentRegistry<AudioSource>
    void OnDisable() override; // leaves it
    void OnDestroy() override;
    void Reflect(Reflector& reflector) override;

private:
    void ApplyVolume() const;

    std::shared_ptr<AudioClip> _clip;
    std::string _clipName;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _playing = false;
    bool _paused = false;
    double _time = 0.0;
    int _channel = -1;
};

} // namespace engine
