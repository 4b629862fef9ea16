#include "game/config/reader/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace game {

// Points the stream at new bytes and rewinds it.
void MemoryStream::SetData(const std::uint8_t* data, std::size_t size) {
    _data = data;
    _size = data != nullptr ? size : 0;
    _position = 0;
}

// Copies what is left up to count bytes.
std::size_t MemoryStream::Read(std::uint8_t* dst, std::size_t count) {
    if (_position >= _size) {
        return 0;
    }
    std::size_t n = std::min<std::uint64_t>(count, _size - _position);
    std::memcpy(dst, _data + _position, n);
    _position += n;
    return n;
}

} // namespace game
