#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <unistd.h>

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
    std::string deviceError; // why the last Open(false) found no device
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

// What the sound libraries write to standard error while the device opens: on a machine without
// a sound card ALSA prints eight lines of its own. Written into a temporary file instead, so that
// the game can say it in one line and keep the details in its log.
class LibraryOutput {
public:
    LibraryOutput() {
        std::fflush(stderr);
        _file = std::tmpfile();
        _saved = _file ? dup(STDERR_FILENO) : -1;
        if (_saved >= 0 && dup2(fileno(_file), STDERR_FILENO) < 0) {
            close(_saved);
            _saved = -1;
        }
    }
    LibraryOutput(const LibraryOutput&) = delete;
    LibraryOutput& operator=(const LibraryOutput&) = delete;
    ~LibraryOutput() { Release(); }

    // Standard error back as it was, and what was written to it meanwhile.
    std::string Release() {
        std::string text;
        if (_saved >= 0) {
            std::fflush(stderr);
            dup2(_saved, STDERR_FILENO);
            close(_saved);
            _saved = -1;
        }
        if (_file) {
            std::rewind(_file);
            char buffer[4096];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, _file)) > 0) {
                text.append(buffer, n);
            }
            std::fclose(_file);
            _file = nullptr;
        }
        return text;
    }

private:
    std::FILE* _file = nullptr;
    int _saved = -1; // standard error as it was
};

// The text on one line: line breaks and tabs become spaces, outer blanks go.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

} // namespace

bool Audio::Open(bool silent) {
    Close();
    AudioState& s = State();
    s.open = true;
    s.deviceError.clear();
    if (silent) {
        return false;
    }
    LibraryOutput output;
    const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                        Mix_OpenAudio(DEVICE_RATE, AUDIO_S16SYS, 2, 1024) == 0;
    const std::string error = opened ? "" : OneLine(SDL_GetError());
    if (!opened) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const std::string said = output.Release();
    if (opened) {
        // A device that opened keeps whatever its libraries had to say where they said it.
        std::fwrite(said.data(), 1, said.size(), stderr);
    } else {
        s.deviceError = error.empty() ? "no audio device" : error;
        std::size_t start = 0;
        while (start < said.size()) {
            std::size_t end = said.find('\n', start);
            end = end == std::string::npos ? said.size() : end;
            if (const std::string line = OneLine(said.substr(start, end - start)); !line.empty()) {
                Log::Info("Sound library: " + line);
            }
            start = end + 1;
        }
        Log::Warning("No audio device (" + s.deviceError + "); sounds stay silent");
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
const std::string& Audio::deviceError() {
    return State().deviceError;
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
