#include "game/config/sync/Meta.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace game {

namespace {

// The readable name of the record's class, which stands in for a stack trace in the error log.
std::string RecordClassName(const IMetaStruct& record) {
    const char* mangled = typeid(record).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

// Runs one reader operation, directly on the MessagePack reader when the context has it.
template <class Op> MetaIoError WithReader(const MetaSyncContext& ctx, Op op) {
    if (ctx.msgpack_reader != nullptr) {
        return op(*ctx.msgpack_reader);
    }
    return op(*ctx.reader);
}

// The reader operation for a field of each kind.
template <class Reader> MetaIoError ReadValue(Reader& reader, std::string& v) {
    return reader.ReadString(v);
}
template <class Reader> MetaIoError ReadValue(Reader& reader, std::int32_t& v) {
    return reader.ReadI32(v);
}
template <class Reader> MetaIoError ReadValue(Reader& reader, float& v) {
    return reader.ReadFloat(v);
}

// Reads one scalar through the reader operation, or writes it; SKIP_NOT_IN_MASK fields take no
// element at all.
template <class T, class ReadOp, class WriteOp>
void SyncScalar(const MetaSyncContext& ctx, T& v, MetaSyncFieldOpts opts, ReadOp read,
                WriteOp write) {
    if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) {
        return;
    }
    if (ctx.is_read) {
        MetaIoError err = WithReader(ctx, [&](auto& reader) { return read(reader, v); });
        if (err != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL)) {
            MetaLog::Emit(Meta::LogWarn, "Skipping optional field");
            return;
        }
        Meta::ensure(err);
    } else {
        Meta::ensure(write(*ctx.writer, v));
    }
}

} // namespace

// Turns a failure code into the exception that ends the record operation.
void Meta::Raise(MetaIoError err) {
    throw MetaException(err);
}

void Meta::SyncField(const MetaSyncContext& ctx, std::string& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](auto& r, std::string& x) { return r.ReadString(x); },
        [](IDataWriter& w, std::string& x) { return w.WriteString(x); });
}

void Meta::SyncField(const MetaSyncContext& ctx, std::int32_t& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](auto& r, std::int32_t& x) { return r.ReadI32(x); },
        [](IDataWriter& w, std::int32_t& x) { return w.WriteI32(x); });
}

void Meta::SyncField(const MetaSyncContext& ctx, std::uint32_t& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](auto& r, std::uint32_t& x) { return r.ReadU32(x); },
        [](IDataWriter& w, std::uint32_t& x) { return w.WriteU32(x); });
}

void Meta::SyncField(const MetaSyncContext& ctx, bool& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](auto& r, bool& x) { return r.ReadBool(x); },
        [](IDataWriter& w, bool& x) { return w.WriteBool(x); });
}

void Meta::SyncField(const MetaSyncContext& ctx, float& v, MetaSyncFieldOpts opts) {
    SyncScalar(
        ctx, v, opts, [](auto& r, float& x) { return r.ReadFloat(x); },
        [](IDataWriter& w, float& x) { return w.WriteFloat(x); });
}

// Opens a list for reading or writing and gives its element count.
bool Meta::BeginList(const MetaSyncContext& ctx, std::size_t writeCount, MetaSyncFieldOpts opts,
                     std::int32_t& count) {
    count = -1;
    if (HasFlag(opts, MetaSyncFieldOpts::SKIP_NOT_IN_MASK)) {
        return false;
    }
    if (ctx.is_read) {
        MetaIoError err = WithReader(ctx, [](auto& reader) { return reader.BeginContainer(); });
        if (err != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL)) {
            MetaLog::Emit(LogWarn, "Skipping optional array field");
            return false;
        }
        ensure(err);
        ensure(WithReader(ctx, [&](auto& reader) { return reader.GetContainerSize(count); }));
        if (count < 0) {
            ensure(MetaIoError::GENERIC); // more elements than a list can hold
        }
    } else {
        if (writeCount > std::size_t(INT32_MAX)) {
            ensure(MetaIoError::GENERIC);
        }
        count = std::int32_t(writeCount);
        ensure(ctx.writer->BeginContainer(count));
    }
    return true;
}

void Meta::EndList(const MetaSyncContext& ctx) {
    ensure(ctx.is_read ? WithReader(ctx, [](auto& reader) { return reader.EndContainer(); })
                       : ctx.writer->EndContainer());
}

// Reads a list of scalars, appending each element, or writes one.
template <class T>
void Meta::SyncScalarList(const MetaSyncContext& ctx, std::vector<T>& list,
                          MetaSyncFieldOpts opts) {
    std::int32_t count = 0;
    if (!BeginList(ctx, list.size(), opts, count)) {
        return;
    }
    if (ctx.is_read) {
        if (list.capacity() < std::size_t(count)) {
            list.reserve(std::size_t(count));
        }
        // Each element as Sync with no options reads it, in place; an element that fails to
        // read does not stay in the list.
        WithReader(ctx, [&](auto& reader) {
            for (std::int32_t i = 0; i < count; ++i) {
                T& element = list.emplace_back();
                if (const MetaIoError err = ReadValue(reader, element); err != MetaIoError::NONE) {
                    list.pop_back();
                    ensure(err);
                }
            }
            return MetaIoError::NONE;
        });
    } else {
        for (T& element : list) {
            Sync(ctx, element, MetaSyncFieldOpts::NONE);
        }
    }
    EndList(ctx);
}

void Meta::Sync(const MetaSyncContext& ctx, std::vector<std::string>& list,
                MetaSyncFieldOpts opts) {
    SyncScalarList(ctx, list, opts);
}

void Meta::Sync(const MetaSyncContext& ctx, std::vector<std::int32_t>& list,
                MetaSyncFieldOpts opts) {
    SyncScalarList(ctx, list, opts);
}

void Meta::Sync(const MetaSyncContext& ctx, std::vector<float>& list, MetaSyncFieldOpts opts) {
    SyncScalarList(ctx, list, opts);
}

// Reads a nested record from its own array (reset first), or writes it as one.
void Meta::Sync(const MetaSyncContext& ctx, IMetaStruct& record, MetaSyncFieldOpts opts) {
    if (ctx.CanReadField(opts)) {
        MetaIoError err = WithReader(ctx, [](auto& reader) { return reader.BeginContainer(); });
        if (err != MetaIoError::NONE && HasFlag(opts, MetaSyncFieldOpts::SKIP_OPTIONAL)) {
            MetaLog::Emit(LogWarn, "Skipping optional struct field");
            return;
        }
        ensure(err);
        record.reset();
        record.syncFields(ctx);
        ensure(WithReader(ctx, [](auto& reader) { return reader.EndContainer(); }));
    } else if (ctx.CanWriteField(opts)) {
        ensure(ctx.writer->BeginContainer(ctx.IsMaskUsed() ? record.getWritableFieldsCount()
                                                           : record.getFieldsCount()));
        record.syncFields(ctx);
        ensure(ctx.writer->EndContainer());
    }
}

// The record boundary: every failure inside becomes a logged code.
MetaIoError Meta::SyncSafe(const MetaSyncContext& ctx, IMetaStruct& record,
                           MetaSyncFieldOpts opts) {
    try {
        Sync(ctx, record, opts);
    } catch (const MetaException& e) {
        MetaLog::Emit(LogError, std::string(e.what()) + " in " + RecordClassName(record));
        return e.err;
    } catch (const std::exception& e) {
        MetaLog::Emit(LogError, std::string(e.what()) + " in " + RecordClassName(record));
        return MetaIoError::GENERIC;
    } catch (...) {
        MetaLog::Emit(LogError, "Unknown failure in " + RecordClassName(record));
        return MetaIoError::GENERIC;
    }
    return MetaIoError::NONE;
}

} // namespace game
