/*
 * Keeps two things in step: the source's own state (flags and play time) and a device channel,
 * numbered -1 when there is none. Play, Stop and the pause calls change both, while Advance moves
 * the time and decides when a clip has ended. SetClip stops playback before it swaps the clip, so
 * a new clip starts with no time or channel left from the old one.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    _clip = std::move(clip);
    _clipName = _clip ? _clip->name() : std::string();
}

void AudioSource::SetClipName(const std::string& name) {
    SetClip(name.empty() ? nullptr : AudioClip::Load(name));
}

void AudioSource::Play() {
    Audio::StopChannel(_channel);
    _channel = -1;
    _time = 0.0;
    _paused = false;
    // Without a clip, or with one of zero length, the source stays stopped, which also keeps a
    // zero length out of the fmod in Advance.
    _playing = _clip && _clip->length() > 0.0;
    if (_playing) {
        _channel = Audio::StartChannel(*_clip, _pitch, _loop);
        ApplyVolume();
    }
}

void AudioSource::Stop() {
    Audio::StopChannel(_channel);
    _channel = -1;
    _playing = false;
    _paused = false;
    _time = 0.0;
}

void AudioSource::Pause() {
    if (!_playing) {
        return;
    }
    _paused = true;
    Audio::PauseChannel(_channel, true);
}

void AudioSource::UnPause() {
    if (!_paused) {
        return;
    }
    _paused = false;
    Audio::PauseChannel(_channel, false);
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, so a volume that is not finite becomes silence
    // first.
    _volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    ApplyVolume();
}

// A pitch takes effect from the next Play on a device (the clip is resampled per pitch).
void AudioSource::SetPitch(float pitch) {
    _pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 4.0f) : 1.0f;
}

void AudioSource::ApplyVolume() const {
    Audio::SetChannelVolume(_channel, _volume);
}

void AudioSource::Advance(double seconds) {
    if (!isPlaying() || !_clip) {
        return;
    }
    ApplyVolume(); // follows the listener's volume
    _time += seconds * _pitch;
    const double length = _clip->length();
    if (_time < length) {
        return;
    }
    if (_loop) {
        // Keeps the overshoot: in a 2 s clip at pitch 2, a 0.1 s frame from 1.9 reaches 2.1 and
        // wraps to 0.1.
        _time = std::fmod(_time, length);
    } else {
        _playing = false;
        _time = 0.0;
        _channel = -1; // the device has finished it too
    }
}

void AudioSource::Awake() {
    // Reflect handles only the clip's name, so the clip itself is loaded here unless one was
    // already set.
    if (!_clip && !_clipName.empty()) {
        _clip = AudioClip::Load(_clipName);
    }
}

void AudioSource::OnEnable() {
    ComponentRegistry<AudioSource>::Of(world()).Add(*this);
    if (_playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* registry = ComponentRegistry<AudioSource>::Find(world())) {
        registry->Remove(*this);
    }
}

void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", _clipName);
    r.Field("volume", _volume);
    r.Field("pitch", _pitch);
    r.Field("loop", _loop);
    r.Field("playOnAwake", _playOnAwake);
}

} // namespace engine
