/*
 * Serves reads from a byte vector it owns, with a position that reads advance and callers may
 * move.
 */
#pragma once

#include "game/config/reader/ByteStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace game {

// A byte stream that owns its bytes: a bundle held in memory (tests, tools, benchmarks).
class BufferStream final : public ByteStream {
public:
    explicit BufferStream(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}

    std::size_t Read(std::uint8_t* dst, std::size_t count) override {
        // Also catches a position set past the end, where the subtraction below would wrap.
        if (_position >= _bytes.size()) {
            return 0;
        }
        // Reads may come up short: with 10 bytes and position 8, asking for 4 gives 2, and the
        // next read gives 0.
        const std::size_t got = std::min<std::size_t>(count, _bytes.size() - _position);
        std::memcpy(dst, _bytes.data() + _position, got);
        _position += got;
        return got;
    }
    std::uint64_t Position() const override { return _position; }
    void SetPosition(std::uint64_t position) override { _position = position; }
    std::uint64_t Length() const override { return _bytes.size(); }
    std::span<const std::uint8_t> Data() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
    std::uint64_t _position = 0;
};

} // namespace game
