#pragma once

#include "game/config/reader/ByteStream.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace game {

// A byte stream over memory that somebody else owns. It never copies or allocates, so one stream
// and one reader can be pointed at entry after entry; the memory must outlive the reads.
class MemoryStream final : public ByteStream {
public:
    MemoryStream() = default;
    MemoryStream(const std::uint8_t* data, std::size_t size) { SetData(data, size); }
    explicit MemoryStream(std::span<const std::uint8_t> data) { SetData(data.data(), data.size()); }

    // Points the stream at new bytes and rewinds it.
    void SetData(const std::uint8_t* data, std::size_t size);
    void SetData(std::span<const std::uint8_t> data) { SetData(data.data(), data.size()); }
    std::span<const std::uint8_t> Data() const { return {_data, _size}; }

    std::size_t Read(std::uint8_t* dst, std::size_t count) override;
    std::uint64_t Position() const override { return _position; }
    void SetPosition(std::uint64_t position) override { _position = position; }
    std::uint64_t Length() const override { return _size; }

private:
    const std::uint8_t* _data = nullptr;
    std::size_t _size = 0;
    std::uint64_t _position = 0; // may stand past the end after SetPosition
};

} // namespace game
