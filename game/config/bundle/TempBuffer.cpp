#include "game/config/bundle/TempBuffer.h"

#include <algorithm>

namespace game {

constinit TempBuffer::Ring TempBuffer::_ring{};

// Grows a buffer of the ring to size, and to at least its initial size.
void TempBuffer::Grow(std::vector<std::uint8_t>& buffer, std::size_t size) {
    buffer.resize(std::max(size, INITIAL_SIZE));
    _ring.maxBuf = std::max(_ring.maxBuf, size);
}

// Zeroes the contents of every buffer.
void TempBuffer::Cleanup() {
    for (auto& buffer : _ring.buffers) {
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    }
}

// The largest size any buffer was grown to.
std::size_t TempBuffer::stats_max_buf() {
    return _ring.maxBuf;
}

} // namespace game
