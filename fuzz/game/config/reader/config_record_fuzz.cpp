// Arbitrary bytes through the typed record reader, as one record of every class id.
//
// Input: byte 0 picks the record type (modulo the number of types); byte 1 is the length k of an
// operation script that follows; bytes 2..2+k drive the typed reader directly, one operation per
// byte, over the rest; then the rest is decoded as a record of the picked type. A record that
// reads must write back to bytes that read to the same record again. The container's quick
// reader must give the same record and end position as the full reader, or decline; a record it
// declined halfway must then read in full as a new one does.

#include "game/config/bundle/BundleBuilder.h"
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/reader/MsgPackFormatError.h"
#include "game/config/reader/MsgPackQuickReader.h"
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

// Reads bytes into the record with the full reader; the end position of the read, or -1 when
// the bytes do not read.
std::int64_t ReadFull(std::span<const std::uint8_t> data, game::IMetaStruct& record) {
    game::MemoryStream stream(data);
    game::MsgPackDataReader reader(stream);
    const auto ctx = game::MetaSyncContext::NewForRead(game::AutogenBundle::Factory(), reader);
    if (game::Meta::SyncSafe(ctx, record) != game::MetaIoError::NONE) {
        return -1;
    }
    return static_cast<std::int64_t>(stream.Position());
}

// Decodes bytes as a record of the type; nullptr when they do not read.
std::unique_ptr<game::IMetaStruct> Decode(std::uint32_t classId, std::span<const std::uint8_t> data,
                                          std::int64_t* end = nullptr) {
    std::unique_ptr<game::IMetaStruct> record = game::AutogenBundle::createById(classId);
    const std::int64_t read = ReadFull(data, *record);
    if (end) {
        *end = read;
    }
    return read < 0 ? nullptr : std::move(record);
}

// The quick reader against the full one over the same bytes.
void CompareQuickRead(const game::RecordType& type, std::span<const std::uint8_t> bytes,
                      game::IMetaStruct* full, std::int64_t fullEnd) {
    std::unique_ptr<game::SchemaRecord> quick = type.create();
    game::MsgPackQuickReader in(bytes);
    if (quick->ReadQuick(in)) {
        if (!full || static_cast<std::int64_t>(in.Consumed()) != fullEnd ||
            game::BundleBuilder::EncodeRecord(*quick) != game::BundleBuilder::EncodeRecord(*full)) {
            std::abort(); // the quick reader took bytes the full reader reads otherwise
        }
        return;
    }
    if (full &&
        (ReadFull(bytes, *quick) != fullEnd ||
         game::BundleBuilder::EncodeRecord(*quick) != game::BundleBuilder::EncodeRecord(*full))) {
        std::abort(); // a record left halfway by the quick reader reads differently in full
    }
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

    std::int64_t end = -1;
    std::unique_ptr<game::IMetaStruct> record = Decode(type.classId, bytes, &end);
    CompareQuickRead(type, bytes, record.get(), end);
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
