/*
 * Converts between RIFF WAVE bytes and PcmSound, and puts the encoded bytes on disk. Reading walks
 * the chunks in file order: the format chunk must come first, since its channel count decides how
 * the data chunk is cut into frames, and the first data chunk ends the walk. Writing goes the
 * other way with a fixed 44-byte header followed by the samples, built in memory before a file is
 * opened. The small helpers assemble and split integers byte by byte in little-endian order, so
 * the host's byte order doesn't matter.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// Does no bounds check: the caller makes sure that at + 3 lies inside the span. Each byte is
// widened to unsigned before its shift, so a high top byte never reaches the sign bit of an int.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(v >> (8 * i)));
    }
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// A chunk's four-letter tag.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    // Stops at four to leave out the literal's terminating zero.
    for (int i = 0; i < 4; ++i) {
        out.push_back(std::uint8_t(tag[i]));
    }
}

} // namespace

double PcmSound::peak() const {
    int loudest = 0;
    for (std::int16_t s : samples) {
        loudest = std::max(loudest, std::abs(int(s)));
    }
    return loudest / 32767.0;
}

PcmSound ReadWav(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        throw std::runtime_error("not a WAVE file");
    }
    PcmSound sound;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Compares with the bytes left instead of adding size to body; the loop condition keeps
        // body within the span, so the subtraction can't wrap.
        if (size > b.size() - body) {
            throw std::runtime_error("a chunk runs past the end of the file");
        }
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16) {
                throw std::runtime_error("the format chunk is too short");
            }
            const std::uint16_t format = U16(b, body);
            sound.channels = U16(b, body + 2);
            sound.sampleRate = int(U32(b, body + 4));
            const std::uint16_t bits = U16(b, body + 14);
            if (format != 1 || bits != 16) {
                throw std::runtime_error("only 16-bit PCM is read");
            }
            // At least one channel keeps the frame size below from being zero. A stored rate of
            // 2^31 or more turns negative in the cast to int and fails the lower bound.
            if (sound.channels < 1 || sound.channels > 2 || sound.sampleRate < 1000 ||
                sound.sampleRate > 192000) {
                throw std::runtime_error("unusual channel count or sample rate");
            }
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!haveFormat) {
                throw std::runtime_error("sample data before the format chunk");
            }
            // Whole frames only: a partial frame at the end (an odd sample of a stereo file) is
            // left out, as players do, so that every frame has a sample for each channel.
            const std::size_t frame = 2 * std::size_t(sound.channels);
            // For example, 10 bytes of stereo give 10 / 4 = 2 frames, so 4 samples, and the last 2
            // bytes are dropped.
            sound.samples.resize(size / frame * std::size_t(sound.channels));
            for (std::size_t i = 0; i < sound.samples.size(); ++i) {
                sound.samples[i] = std::int16_t(U16(b, body + 2 * i));
            }
            return sound;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte it doesn't count:
        // a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no sample data");
}

std::vector<std::uint8_t> EncodeWav(const PcmSound& sound) {
    std::vector<std::uint8_t> out;
    const auto dataBytes = std::uint32_t(sound.samples.size() * 2);
    out.reserve(44 + std::size_t(dataBytes));
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data header make 36.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, std::uint16_t(sound.channels));
    Put32(out, std::uint32_t(sound.sampleRate));
    // Bytes per second, then bytes per frame: 22050 Hz mono gives 44100 and 2.
    Put32(out, std::uint32_t(sound.sampleRate * sound.channels * 2));
    Put16(out, std::uint16_t(sound.channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : sound.samples) {
        Put16(out, std::uint16_t(s));
    }
    return out;
}

bool WriteWav(const std::filesystem::path& path, const PcmSound& sound) {
    const std::vector<std::uint8_t> bytes = EncodeWav(sound);
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::error_code ec;
    // The error_code overload turns a failed rename into a false return instead of an exception.
    std::filesystem::rename(partial, path, ec);
    return !ec;
}

} // namespace engine
