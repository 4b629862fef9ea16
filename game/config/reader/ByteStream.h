#pragma once

#include <cstddef>
#include <cstdint>

namespace game {

// A source of bytes with a settable position, as the configuration readers consume it.
class ByteStream {
public:
    virtual ~ByteStream() = default;

    // Copies up to count bytes from the position into dst and moves past them; returns how many
    // were copied, fewer than count only at the end of the data.
    virtual std::size_t Read(std::uint8_t* dst, std::size_t count) = 0;
    virtual std::uint64_t Position() const = 0;
    // A position past the end is allowed; reads there deliver nothing.
    virtual void SetPosition(std::uint64_t position) = 0;
    virtual std::uint64_t Length() const = 0;

    // Bytes between the position and the end.
    std::uint64_t Remaining() const { return Position() >= Length() ? 0 : Length() - Position(); }
};

} // namespace game
