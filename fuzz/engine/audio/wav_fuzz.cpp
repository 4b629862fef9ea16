// Arbitrary bytes as a sound file. A file is refused with a reason, or reads into sound that
// writes back to a file reading the same.

#include "engine/audio/WavFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PcmSound sound;
    try {
        sound = engine::ReadWav(std::span<const std::uint8_t>(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (sound.channels < 1 || sound.sampleRate < 1 || sound.samples.size() % sound.channels != 0) {
        std::abort();
    }
    const engine::PcmSound back = engine::ReadWav(engine::EncodeWav(sound));
    if (back.samples != sound.samples || back.channels != sound.channels ||
        back.sampleRate != sound.sampleRate) {
        std::abort();
    }
    return 0;
}
