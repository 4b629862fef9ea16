#pragma once

// Small helpers that spell bundles byte by byte, so that a test shows exactly what lies on disk.

#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/BundleBuilder.h"
#include "game/config/bundle/Configs.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace bundletest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// MessagePack pieces in the encodings the records use.
inline Bytes Arr(std::uint32_t n) {
    if (n < 16) {
        return {std::uint8_t(0x90 | n)};
    }
    return {0xDC, std::uint8_t(n >> 8), std::uint8_t(n)};
}
inline Bytes U(std::uint32_t v) {
    if (v < 128) {
        return {std::uint8_t(v)};
    }
    return {0xCE, std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8),
            std::uint8_t(v)};
}
inline Bytes I(std::int32_t v) {
    const auto u = std::uint32_t(v);
    return {0xD2, std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8),
            std::uint8_t(u)};
}
inline Bytes Str(const std::string& s) {
    Bytes out(1 + s.size());
    out[0] = std::uint8_t(0xA0 | s.size());
    std::copy(s.begin(), s.end(), out.begin() + 1);
    return out;
}
inline Bytes Le32(std::uint32_t v) {
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// A descriptor [format, id, strid, classid, offset, size].
inline Bytes Desc(std::uint32_t format, std::uint32_t id, std::uint32_t strid,
                  std::uint32_t classId, std::uint32_t offset, std::int32_t size) {
    return Cat({Arr(6), U(format), U(id), U(strid), U(classId), U(offset), I(size)});
}

// Preamble, header and data area.
inline Bytes Bundle(const Bytes& header, const Bytes& data = {}, std::uint8_t format = 1,
                    std::uint32_t version = 7) {
    return Cat({{format}, Le32(version), Le32(std::uint32_t(header.size())), header, data});
}

inline std::unique_ptr<game::BufferStream> Stream(Bytes bytes) {
    return std::make_unique<game::BufferStream>(std::move(bytes));
}

} // namespace bundletest
