#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

// The process-wide ring of scratch buffers through which the configuration container moves raw
// and decompressed entry bytes, so that decoding a record allocates nothing once the ring has
// grown to the largest entry. A buffer handed out stays valid only until three more have been
// taken; main thread only, like the container itself.
class TempBuffer {
public:
    static constexpr std::size_t RING_SIZE = 3;
    static constexpr std::size_t INITIAL_SIZE = 512;

    // The next buffer of the ring, at least size bytes long (grown in place, never shrunk).
    static std::vector<std::uint8_t>& Get(std::size_t size) {
        std::vector<std::uint8_t>& buffer = _ring.buffers[_ring.next];
        _ring.next = _ring.next + 1 == RING_SIZE ? 0 : _ring.next + 1;
        if (buffer.size() < size || buffer.empty()) [[unlikely]] {
            Grow(buffer, size);
        }
        return buffer;
    }

    // Zeroes every buffer of the ring (their sizes stay).
    static void Cleanup();

    static std::size_t stats_max_buf(); // the largest size asked for so far

private:
    // Constant-initialised, so that taking a buffer costs no initialisation check; a buffer is
    // given its INITIAL_SIZE the first time it is taken.
    struct Ring {
        std::array<std::vector<std::uint8_t>, RING_SIZE> buffers;
        std::size_t next = 0;
        std::size_t maxBuf = 0;
    };
    static void Grow(std::vector<std::uint8_t>& buffer, std::size_t size);
    static Ring _ring;
};

} // namespace game
