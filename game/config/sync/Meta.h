#pragma once

#include "game/config/reader/MetaLog.h"
#include "game/config/sync/IMetaStruct.h"
#include "game/config/sync/MetaException.h"
#include "game/config/sync/MetaSyncContext.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Field synchronisation: one routine per record, syncFields, names the fields in order and calls
// Sync once per field; the context decides whether that reads or writes. Inside one record
// operation every failure is an exception (MetaException, or the reader's MsgPackFormatError);
// SyncSafe is the record boundary that turns them back into a code.
class Meta {
public:
    // The log hooks of record reading (shared with the reader, see MetaLog); they discard the
    // text unless somebody binds them.
    static inline MetaLogHook& LogError = MetaLog::Error;
    static inline MetaLogHook& LogWarn = MetaLog::Warn;
    static inline MetaLogHook& LogDebug = MetaLog::Debug;

    // Raises MetaException(err) unless err is NONE.
    static void ensure(MetaIoError err) {
        if (err != MetaIoError::NONE) [[unlikely]] {
            Raise(err);
        }
    }

    // Scalar fields. The common case, a field without options read by the MessagePack reader,
    // is inline here, so that a record's syncFields reads its fields without a call per field.
    static void Sync(const MetaSyncContext& ctx, std::string& v, MetaSyncFieldOpts opts) {
        if (IsPlainRead(ctx, opts)) {
            ensure(ctx.msgpack_reader->ReadString(v));
        } else {
            SyncField(ctx, v, opts);
        }
    }
    static void Sync(const MetaSyncContext& ctx, std::int32_t& v, MetaSyncFieldOpts opts) {
        if (IsPlainRead(ctx, opts)) {
            ensure(ctx.msgpack_reader->ReadI32(v));
        } else {
            SyncField(ctx, v, opts);
        }
    }
    static void Sync(const MetaSyncContext& ctx, std::uint32_t& v, MetaSyncFieldOpts opts) {
        if (IsPlainRead(ctx, opts)) {
            ensure(ctx.msgpack_reader->ReadU32(v));
        } else {
            SyncField(ctx, v, opts);
        }
    }
    static void Sync(const MetaSyncContext& ctx, bool& v, MetaSyncFieldOpts opts) {
        if (IsPlainRead(ctx, opts)) {
            ensure(ctx.msgpack_reader->ReadBool(v));
        } else {
            SyncField(ctx, v, opts);
        }
    }
    static void Sync(const MetaSyncContext& ctx, float& v, MetaSyncFieldOpts opts) {
        if (IsPlainRead(ctx, opts)) {
            ensure(ctx.msgpack_reader->ReadFloat(v));
        } else {
            SyncField(ctx, v, opts);
        }
    }

    static void Sync(const MetaSyncContext& ctx, std::vector<std::string>& list,
                     MetaSyncFieldOpts opts);
    static void Sync(const MetaSyncContext& ctx, std::vector<std::int32_t>& list,
                     MetaSyncFieldOpts opts);
    static void Sync(const MetaSyncContext& ctx, std::vector<float>& list, MetaSyncFieldOpts opts);
    // A list of records: emptied before reading, each element a new default-made T.
    template <std::derived_from<IMetaStruct> T>
    static void Sync(const MetaSyncContext& ctx, std::vector<T>& list, MetaSyncFieldOpts opts);

    // One nested record, an array of its own. Reading resets it first and passes over the
    // elements it does not consume.
    static void Sync(const MetaSyncContext& ctx, IMetaStruct& record, MetaSyncFieldOpts opts);

    // Synchronises a whole record as Sync does and returns the code of the first failure (GENERIC
    // for malformed data) after logging it through LogError; NONE on success.
    static MetaIoError SyncSafe(const MetaSyncContext& ctx, IMetaStruct& record,
                                MetaSyncFieldOpts opts = MetaSyncFieldOpts::NONE);

    template <class T> static void ClearList(std::vector<T>& list) { list.clear(); }
    static void Reset(IMetaStruct& record) { record.reset(); }

private:
    [[noreturn]] static void Raise(MetaIoError err);
    // Reading a field without options from the MessagePack reader: ensure(read) is all there is.
    static bool IsPlainRead(const MetaSyncContext& ctx, MetaSyncFieldOpts opts) {
        return opts == MetaSyncFieldOpts::NONE && ctx.is_read && ctx.msgpack_reader != nullptr;
    }
    // Every other scalar case: masked-out and optional fields, other readers, writing.
    static void SyncField(const MetaSyncContext& ctx, std::string& v, MetaSyncFieldOpts opts);
    static void SyncField(const MetaSyncContext& ctx, std::int32_t& v, MetaSyncFieldOpts opts);
    static void SyncField(const MetaSyncContext& ctx, std::uint32_t& v, MetaSyncFieldOpts opts);
    static void SyncField(const MetaSyncContext& ctx, bool& v, MetaSyncFieldOpts opts);
    static void SyncField(const MetaSyncContext& ctx, float& v, MetaSyncFieldOpts opts);
    // Opens a list; false when it is skipped (masked out, or optional and absent). Gives the
    // element count read or written.
    static bool BeginList(const MetaSyncContext& ctx, std::size_t writeCount,
                          MetaSyncFieldOpts opts, std::int32_t& count);
    static void EndList(const MetaSyncContext& ctx);
    template <class T>
    static void SyncScalarList(const MetaSyncContext& ctx, std::vector<T>& list,
                               MetaSyncFieldOpts opts);
};

template <std::derived_from<IMetaStruct> T>
void Meta::Sync(const MetaSyncContext& ctx, std::vector<T>& list, MetaSyncFieldOpts opts) {
    std::int32_t count = 0;
    if (!BeginList(ctx, list.size(), opts, count)) {
        return;
    }
    if (ctx.is_read) {
        list.clear();
        list.reserve(std::size_t(count));
        for (std::int32_t i = 0; i < count; ++i) {
            // Read in place; an element that fails to read does not stay in the list.
            T& element = list.emplace_back();
            try {
                Sync(ctx, static_cast<IMetaStruct&>(element), MetaSyncFieldOpts::NONE);
            } catch (...) {
                list.pop_back();
                throw;
            }
        }
    } else {
        for (T& element : list) {
            Sync(ctx, static_cast<IMetaStruct&>(element), MetaSyncFieldOpts::NONE);
        }
    }
    EndList(ctx);
}

} // namespace game
