#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace engine {

namespace {

constexpr int DEVICE_RATE = 44100;

// A clip converted to the device's format at one pitch.
struct Chunk {
    std::vector<std::uint8_t> bytes;
    Mix_Chunk chunk{};
};

struct AudioState {
    bool open = false;
    bool device = false;
    float listener = 1.0f;
    int deviceRate = DEVICE_RATE;
    Uint16 deviceFormat = AUDIO_S16SYS;
    int deviceChannels = 2;
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Chunk>> chunks; // by pitch in 1/100
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Pitch plays the samples as if they were recorded at another rate: higher and shorter.
Chunk* ChunkFor(const AudioClip& clip, float pitch) {
    AudioState& s = State();
    const int key = std::clamp(int(std::lround(pitch * 100.0f)), 10, 400);
    auto& slot = s.chunks[{&clip, key}];
    if (slot) {
        return slot.get();
    }
    const PcmSound& pcm = clip.sound();
    SDL_AudioCVT cvt;
    const int sourceRate = std::max(1000, int(std::lround(pcm.sampleRate * key / 100.0)));
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(pcm.channels), sourceRate, s.deviceFormat,
                          Uint8(s.deviceChannels), s.deviceRate) < 0) {
        return nullptr;
    }
    auto chunk = std::make_unique<Chunk>();
    const std::size_t inBytes = pcm.samples.size() * 2;
    cvt.len = int(inBytes);
    chunk->bytes.resize(inBytes * std::size_t(std::max(cvt.len_mult, 1)));
    std::memcpy(chunk->bytes.data(), pcm.samples.data(), inBytes);
    cvt.buf = chunk->bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        return nullptr;
    }
    chunk->bytes.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    chunk->chunk.allocated = 0;
    chunk->chunk.abuf = chunk->bytes.data();
    chunk->chunk.alen = Uint32(chunk->bytes.size());
    chunk->chunk.volume = MIX_MAX_VOLUME;
    slot = std::move(chunk);
    return slot.get();
}

} // namespace

bool Audio::Open(bool silent) {
    Close();
    AudioState& s = State();
    s.open = true;
    if (silent) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sounds stay silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    s.deviceRate = frequency;
    s.deviceFormat = format;
    s.deviceChannels = channels;
    Mix_AllocateChannels(CHANNELS);
    s.device = true;
    return true;
}

void Audio::Close() {
    AudioState& s = State();
    if (s.device) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.chunks.clear();
    s.device = false;
    s.open = false;
}

bool Audio::isOpen() {
    return State().open;
}
bool Audio::isSilent() {
    return !State().device;
}
float Audio::listenerVolume() {
    return State().listener;
}
void Audio::SetListenerVolume(float volume) {
    State().listener = std::clamp(volume, 0.0f, 1.0f);
}

int Audio::StartChannel(const AudioClip& clip, float pitch, bool loop) {
    if (!State().device) {
        return -1;
    }
    Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) {
        return -1;
    }
    return Mix_PlayChannel(-1, &chunk->chunk, loop ? -1 : 0);
}

void Audio::StopChannel(int channel) {
    if (State().device && channel >= 0) {
        Mix_HaltChannel(channel);
    }
}

void Audio::PauseChannel(int channel, bool paused) {
    if (!State().device || channel < 0) {
        return;
    }
    if (paused) {
        Mix_Pause(channel);
    } else {
        Mix_Resume(channel);
    }
}

void Audio::SetChannelVolume(int channel, float volume) {
    if (State().device && channel >= 0) {
        Mix_Volume(channel, int(std::lround(std::clamp(volume * State().listener, 0.0f, 1.0f) *
                                            MIX_MAX_VOLUME)));
    }
}

bool Audio::ChannelPlaying(int channel) {
    return State().device && channel >= 0 && Mix_Playing(channel) != 0;
}

} // namespace engine
