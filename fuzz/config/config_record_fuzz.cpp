// Arbitrary bytes through the typed record reader, as one record of every class id.
//
// Input: byte 0 picks the record type (modulo the number of types); byte 1 is the length k of an
// operation script that follows; bytes 2..2+k drive the typed reader directly, one operation per
// byte, over the rest; then the rest is decoded as a record of the picked type. A record that
// reads must write back to bytes that read to the same record again.

#include "game/config/bundle/BundleBuilder.h"
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/reader/MsgPackFormatError.h"
#include "game/config/records/AutogenBundle.h"
#include "game/config/sync/Meta.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void DriveReader(std::span<const std::uint8_t> script, std::span<const std::uint8_t> data) {
    game::MemoryStream stream(data);
    game::MsgPackDataReader reader(stream);
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    float f = 0;
    bool b = false;
    std::string s;
    for (std::uint8_t op : script) {
        try {
            switch (op % 8) {
            case 0:
                reader.ReadI32(i32);
                break;
            case 1:
                reader.ReadU32(u32);
                break;
            case 2:
                reader.ReadFloat(f);
                break;
            case 3:
                reader.ReadBool(b);
                break;
            case 4:
                reader.ReadString(s);
                break;
            case 5:
                reader.BeginContainer();
                break;
            case 6:
                reader.GetContainerSize(i32);
                break;
            case 7:
                if (reader.openArrays() > 0) {
                    reader.EndContainer();
                }
                break;
            }
        } catch (const game::MsgPackFormatError&) {
            return; // malformed data ends the reading, as it does for a record
        }
    }
}

// Decodes bytes as a record of the type; nullptr when they do not read.
std::unique_ptr<game::IMetaStruct> Decode(std::uint32_t classId,
                                          std::span<const std::uint8_t> data) {
    game::MemoryStream stream(data);
    game::MsgPackDataReader reader(stream);
    std::unique_ptr<game::IMetaStruct> record = game::AutogenBundle::createById(classId);
    const auto ctx = game::MetaSyncContext::NewForRead(game::AutogenBundle::Factory(), reader);
    if (game::Meta::SyncSafe(ctx, *record) != game::MetaIoError::NONE) {
        return nullptr;
    }
    return record;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const auto types = game::AutogenBundle::types();
    const game::RecordType& type = *types[data[0] % types.size()];
    const std::size_t scriptLength = std::min<std::size_t>(data[1], size - 2);
    const std::span<const std::uint8_t> script(data + 2, scriptLength);
    const std::span<const std::uint8_t> bytes(data + 2 + scriptLength, size - 2 - scriptLength);

    DriveReader(script, bytes);

    std::unique_ptr<game::IMetaStruct> record = Decode(type.classId, bytes);
    if (!record) {
        return 0;
    }
    const std::vector<std::uint8_t> written = game::BundleBuilder::EncodeRecord(*record);
    std::unique_ptr<game::IMetaStruct> again = Decode(type.classId, written);
    if (!again || game::BundleBuilder::EncodeRecord(*again) != written) {
        std::abort(); // the writer and the reader disagree about this record
    }
    return 0;
}
