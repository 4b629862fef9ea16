#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Sound as 16-bit samples, interleaved by channel: what the sound generator writes and the
// game plays.
struct PcmSound {
    int sampleRate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;

    double seconds() const {
        return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate
                                              : 0.0;
    }
    // The loudest sample, 0..1 of full scale.
    double peak() const;
};

// Reads a RIFF WAVE file of 16-bit PCM; throws std::runtime_error naming the problem (not a WAVE
// file, another sample format, a chunk running past the end).
PcmSound ReadWav(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeWav(const PcmSound& sound);
// Writes beside the path and renames, so that a reader never sees half a file. False on failure.
bool WriteWav(const std::filesystem::path& path, const PcmSound& sound);

} // namespace engine
