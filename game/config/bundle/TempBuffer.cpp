#include "game/config/bundle/TempBuffer.h"

#include <algorithm>

namespace game {

TempBuffer::Ring::Ring() {
    for (auto& buffer : buffers) {
        buffer.resize(INITIAL_SIZE);
    }
}

// The one ring of the process, made on first use.
TempBuffer::Ring& TempBuffer::TheRing() {
    static Ring ring;
    return ring;
}

// Takes the next buffer of the ring and grows it to size when it is smaller.
std::vector<std::uint8_t>& TempBuffer::Get(std::size_t size) {
    Ring& ring = TheRing();
    std::vector<std::uint8_t>& buffer = ring.buffers[ring.next];
    ring.next = (ring.next + 1) % RING_SIZE;
    if (buffer.size() < size) {
        buffer.resize(size);
    }
    ring.maxBuf = std::max(ring.maxBuf, size);
    return buffer;
}

// Zeroes the contents of every buffer.
void TempBuffer::Cleanup() {
    for (auto& buffer : TheRing().buffers) {
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    }
}

// The largest size any caller has asked for.
std::size_t TempBuffer::stats_max_buf() {
    return TheRing().maxBuf;
}

} // namespace game
