#pragma once

#include "game/config/reader/ByteStream.h"
#include "game/config/reader/IDataReader.h"
#include "game/config/reader/MsgPackReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// One open array of the typed reader.
struct ContainerPosition {
    std::int32_t max = -1; // element count - 1
    std::int32_t curr = 0; // elements consumed so far
};

// The typed reader of record fields over MessagePack data. It keeps count of the elements of each
// open array, refuses reads past an array's end (DATA_MISSING) and skips what a record leaves
// unread when the array is closed, which is what lets older records read newer data.
//
// A read of the wrong type gives TYPE_DONT_MATCH after "Got type: <name>" went to the warning
// hook; the object still counts as consumed. Only malformed data throws (MsgPackFormatError).
class MsgPackDataReader final : public IDataReader {
public:
    // Arrays nested deeper than this are refused (GENERIC), so that hostile data cannot make the
    // records nest without bound.
    static constexpr std::size_t MAX_OPEN_ARRAYS = 64;

    MsgPackDataReader() = default;
    explicit MsgPackDataReader(ByteStream& stream) { reset(stream); }

    // Reads from a new stream (from its current position), with no array open.
    void reset(ByteStream& stream);
    // Moves the stream to pos and forgets every open array.
    void setPos(std::uint64_t pos);

    MetaIoError ReadI32(std::int32_t& value) override;
    MetaIoError ReadU32(std::uint32_t& value) override;
    MetaIoError ReadFloat(float& value) override;
    MetaIoError ReadBool(bool& value) override;
    MetaIoError ReadString(std::string& value) override;
    MetaIoError BeginContainer() override;
    MetaIoError GetContainerSize(std::int32_t& size) override;
    // ARRAY_STACK_IS_EMPTY when no array is open.
    MetaIoError EndContainer() override;

    std::size_t openArrays() const { return _stack.size(); }

private:
    // Elements left in the innermost open array, minus one; always 0 at the top level.
    std::int64_t LeftInArray() const;
    void Advance();
    // Reads the next object and checks that the open array still has room for it.
    MetaIoError ReadObject();
    // Hands "Got type: <name>" to the warning hook and gives TYPE_DONT_MATCH.
    MetaIoError Mismatch();
    // Passes over one whole object, arrays and maps with everything inside them. Iterative, so
    // deep nesting cannot exhaust the call stack; stops at the end of the data.
    void SkipObject();
    // Passes over the payload or the elements of the object just read.
    void SkipContents();

    ByteStream* _stream = nullptr;
    std::optional<MsgPackReader> _io;
    std::vector<ContainerPosition> _stack; // innermost on top
};

} // namespace game
