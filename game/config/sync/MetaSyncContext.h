#pragma once

#include "game/config/reader/IDataReader.h"
#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/sync/IDataWriter.h"
#include "game/config/sync/IMetaStruct.h"
#include "game/config/sync/MetaSyncOpts.h"

#include <cstdint>
#include <memory>

namespace game {

// Makes a new, reset record for a class id; empty for an unknown id. A plain function, so that
// the context stays cheap to copy into every nested record's syncFields.
using MetaFactory = std::unique_ptr<IMetaStruct> (*)(std::uint32_t classId);

// What one record operation does: read from reader or write to writer. A small value, copied
// into every call; the reader and writer are borrowed and must outlive the operation.
struct MetaSyncContext {
    bool is_read = false;
    IDataReader* reader = nullptr;
    IDataWriter* writer = nullptr;
    MetaFactory factory =
        nullptr; // carried along for records that make records; Meta does not call it
    MetaSyncContextOpts opts = MetaSyncContextOpts::NONE;
    // The reader again when it is the MessagePack one, so that field reads call it directly
    // (inlined) instead of through IDataReader; set by NewForRead.
    MsgPackDataReader* msgpack_reader = nullptr;

    bool CanReadField(MetaSyncFieldOpts fieldOpts) const {
        return is_read && !HasFlag(fieldOpts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK);
    }
    bool CanWriteField(MetaSyncFieldOpts fieldOpts) const {
        return !is_read && !HasFlag(fieldOpts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK);
    }
    bool IsMaskUsed() const { return HasFlag(opts, MetaSyncContextOpts::USE_MASK); }

    static MetaSyncContext NewForRead(MetaFactory factory, IDataReader& reader,
                                      MetaSyncContextOpts opts = MetaSyncContextOpts::NONE) {
        return MetaSyncContext{true,    &reader, nullptr,
                               factory, opts,    dynamic_cast<MsgPackDataReader*>(&reader)};
    }
    // The same for the MessagePack reader, known without asking its type.
    static MetaSyncContext NewForRead(MetaFactory factory, MsgPackDataReader& reader,
                                      MetaSyncContextOpts opts = MetaSyncContextOpts::NONE) {
        return MetaSyncContext{true, &reader, nullptr, factory, opts, &reader};
    }
    static MetaSyncContext NewForWrite(IDataWriter& writer,
                                       MetaSyncContextOpts opts = MetaSyncContextOpts::NONE) {
        return MetaSyncContext{false, nullptr, &writer, nullptr, opts};
    }
};

} // namespace game
