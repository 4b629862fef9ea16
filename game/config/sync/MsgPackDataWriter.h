#pragma once

#include "game/config/sync/IDataWriter.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

// Writes record fields as MessagePack in its first published form (fixnums, the integer and
// float families, fixraw/raw16/raw32, arrays; never str8, bin or ext), the form MsgPackDataReader
// reads. Each integer takes its smallest encoding, so the same record always gives the same bytes.
// Writing at the top level is unbounded; inside an array the announced count is enforced.
class MsgPackDataWriter final : public IDataWriter {
public:
    MetaIoError WriteI32(std::int32_t value) override;
    MetaIoError WriteU32(std::uint32_t value) override;
    MetaIoError WriteFloat(float value) override;
    MetaIoError WriteBool(bool value) override;
    MetaIoError WriteString(const std::string& value) override;
    // GENERIC for a negative length.
    MetaIoError BeginContainer(std::int32_t length) override;
    MetaIoError EndContainer() override;

    std::span<const std::uint8_t> bytes() const { return _bytes; }
    std::vector<std::uint8_t> TakeBytes(); // hands the bytes over and starts afresh
    void Clear();                          // forgets the bytes and every open array
    std::size_t openArrays() const { return _stack.size(); }

private:
    struct OpenArray {
        std::uint32_t announced;
        std::uint32_t written;
    };

    // Claims one element of the innermost open array; NO_SPACE_LEFT_IN_ARRAY when it is full.
    MetaIoError Claim();
    void Put(std::uint8_t byte) { _bytes.push_back(byte); }
    void PutBigEndian(std::uint64_t value, int byteCount);

    std::vector<std::uint8_t> _bytes;
    std::vector<OpenArray> _stack; // innermost on top
};

} // namespace game
