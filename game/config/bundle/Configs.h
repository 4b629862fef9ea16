#pragma once

#include "game/config/bundle/ConfEntry.h"
#include "game/config/bundle/ConfigsError.h"
#include "game/config/bundle/IdIndex.h"
#include "game/config/bundle/TempBuffer.h"
#include "game/config/reader/ByteStream.h"
#include "game/config/reader/MemoryStream.h"
#include "game/config/reader/MsgPackDataReader.h"
#include "game/config/records/AutogenBundle.h"
#include "game/config/records/ConfBase.h"

#include <lz4.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace game {

// The game's tuning records, indexed from the packed configuration bundle at start-up and decoded
// one by one the first time somebody asks for them, by numeric id or by string id ("@opponents").
//
// Layout of a bundle: format byte (1), version (u32 LE), header size H (u32 LE), a MessagePack
// array of entry descriptors [format, id, strid, classid, offset, size, ...] of H bytes, then the
// entries' bytes; an entry starts at 9 + H + offset.
//
// In strict mode (the game's) every failure raises ConfigsError with its text; otherwise the
// text goes to the error log and the operation fails (false or an empty record). The bundle
// stream stays open while the container lives, since records are read from it lazily. Main thread
// only: lookups share one reader and the scratch ring, so they must not interleave.
class Configs {
    // One LZ4 input byte never yields more than this many output bytes (a match of 255 more bytes
    // per length byte), so a size prefix beyond it is a lie and must not drive the allocation.
    static constexpr std::uint64_t LZ4_MAX_RATIO = 255;
    static constexpr std::uint64_t LZ4_SLACK = 64;

public:
    static constexpr std::uint32_t MIN_GEN_ID = 0x20000000; // above every 28-bit bundle id
    static constexpr std::size_t MAX_STRID_LENGTH = 249;    // what the id scratch area can hash
    static constexpr std::uint32_t BIN_REGULAR = 1;         // the one bundle format we read

    bool strict_loading_verification = true;
    std::int32_t stats_lz4 = 0; // entries of formats FMT_LZ4 and FMT_LZ4_REF
    std::int32_t stats_bin = 0; // entries of formats FMT_BIN and FMT_FILE_REF

    Configs();
    ~Configs();
    Configs(const Configs&) = delete;
    Configs& operator=(const Configs&) = delete;

    // Indexes a bundle without decoding any record. FMT_FILE_REF paths resolve against folder;
    // without a folder they never resolve. Entries indexed before a failure stay, and so do the
    // entries of an earlier bundle (ConfigsExtensions::Load clears them first).
    bool Load(std::unique_ptr<ByteStream> source, std::filesystem::path folder = {});
    // Opens the bundle file and loads it, with its folder for file references. A file that cannot
    // be opened fails as a header that cannot be read.
    bool LoadFile(const std::filesystem::path& file);

    // The record, decoded if needed; "Invalid config: <strid or id>" when there is none or it is
    // not a T (in strict mode raised, otherwise logged and an empty pointer).
    template <class T> std::shared_ptr<T> Get(std::string_view strid);
    template <class T> std::shared_ptr<T> Get(std::uint32_t id);
    // The record if there is one and it is a T (or derives from T); empty otherwise. A record that
    // fails to decode fails as resolving does.
    template <class T> std::shared_ptr<T> Find(std::string_view strid);
    template <class T> std::shared_ptr<T> Find(std::uint32_t id);
    template <class T> std::shared_ptr<T> FindByStrID(std::string_view strid) {
        return Find<T>(strid);
    }
    template <class T> std::shared_ptr<T> FindByID(std::uint32_t id) { return Find<T>(id); }

    // The numeric id of the entry with that string id; "Invalid config: <strid>" when none has it.
    std::uint32_t ValidID(std::string_view strid);
    // The strid text of the record (decodes it); "" when there is no such record.
    std::string StrID(std::uint32_t id);

    bool EntryExists(std::uint32_t id) const;
    // The entry exists and its record type is T, or (exact_type_matching false) derives from T.
    template <class T> bool EntryExists(std::uint32_t id, bool exact_type_matching) const;
    // The record type of the entry; nullptr for no entry or a class id that is not ours.
    const RecordType* TypeOf(std::uint32_t id) const;

    std::int32_t Count() const { return std::int32_t(_data.size()); }
    const ConfEntry& Item(std::int32_t index) const { return _data.at(std::size_t(index)); }
    std::shared_ptr<ConfBase> At(std::int32_t index); // decodes entry index
    std::int32_t Resolved() const { return _resolved; }
    // How large the buffer that LZ4 entries are decompressed into has grown.
    std::size_t InflateBufferSize() const { return _inflated.size(); }

    void Foreach(const std::function<void(const ConfEntry&)>& callback) const;
    // Calls callback for every record that is a T, in header order, decoding each; a callback
    // that returns bool stops the walk at its first false.
    template <class T, class Callback> void Foreach(Callback&& callback);

    // The strid text of every record in header order (decodes every record).
    std::vector<std::string> GetList();

    // 0 added; 1 the id exists already; 2 the strid is non-zero and exists already.
    int Add(std::uint32_t id, ConfEntry ce, std::uint32_t strid);
    bool Replace(std::uint32_t id, ConfEntry ce);
    // Closes the bundle and forgets every entry.
    void Clear();

    // Drops the record of that record's entry; the next lookup decodes a new one.
    void Release(const ConfBase& record);
    void MarkReleased(const ConfBase& record);
    void PurgeMarkedToRelease();

    // The bytes of the entry's record: raw for FMT_BIN, decompressed for FMT_LZ4, the file's for
    // FMT_FILE_REF; nullopt when they cannot be had (outside the bundle, a bad LZ4 block, a
    // refused path, FMT_LZ4_REF). The span lives in the scratch ring: valid until the next call.
    // FMT_BIN and FMT_LZ4 entries of a bundle in memory, nearly every entry, are had inline.
    // LZ4 entries are decompressed into the container's own buffer instead of the ring.
    std::optional<std::span<const std::uint8_t>> ReadEntryBytes(const ConfEntry& entry) {
        // in_memory stands for the bounds checks against the bundle, made once when the entry
        // was added (and again whenever another bundle is loaded under it).
        if (entry.in_memory && entry.format <= std::uint32_t(ConfFormat::FMT_LZ4)) [[likely]] {
            const std::span<const std::uint8_t> stored(_sourceData + entry.stream_pos,
                                                       std::size_t(entry.stream_size));
            if (entry.format == std::uint32_t(ConfFormat::FMT_BIN)) {
                return stored;
            }
            return DecodeLz4(stored);
        }
        return ReadEntryBytesAny(entry);
    }

    // The entries in header order, for walks over all of them.
    std::span<const ConfEntry> Entries() const { return _data; }

    // The numeric id of a string id: CRC-32 of its text without the leading "@" followed by
    // ".conf.js", low 28 bits. Longer than MAX_STRID_LENGTH raises ConfigsError.
    static std::uint32_t ID(std::string_view strid);
    // The descriptor's strid: CRC-32 of the string id's ASCII bytes (other characters as "?").
    static std::uint32_t StrIdHash(std::string_view strid);
    // A process-wide id for records made at run time, from MIN_GEN_ID upwards.
    static std::uint32_t GenId();

    // The game's bundle: the documented single instance that gameplay below the root object
    // (units, weapons) reads its records from, since it may not reach the root object itself. The
    // root object sets it when it has loaded the bundle and clears it when it goes; tests set
    // their own. Null while nobody has set one.
    static Configs* Game() { return s_game.get(); }
    static void SetGame(std::shared_ptr<Configs> configs) { s_game = std::move(configs); }

private:
    // In strict mode raises ConfigsError(text); otherwise logs it as an error. Returns false.
    bool Fail(const std::string& text) const;
    bool LoadHeader();
    // One entry descriptor of the header, as read.
    struct Descriptor {
        std::uint32_t format = 0;
        std::uint32_t id = 0;
        std::uint32_t strid = 0;
        std::uint32_t classId = 0;
        std::uint32_t offset = 0;
        std::int32_t size = 0;
    };
    // How many descriptors are read ahead of their indexing, their slots prefetched meanwhile.
    static constexpr std::size_t INDEX_AHEAD = 16;
    // Reads the next descriptor straight from the bundle in memory when it has the writer's
    // shape; false (nothing read) otherwise, and the reader then takes it.
    bool ReadDescriptorInMemory(Descriptor& d);
    void CountFormat(std::uint32_t format); // stats_lz4 or stats_bin
    // The decoded record of the entry; empty after a failure (already reported).
    std::shared_ptr<ConfBase> ResolveEntry(ConfEntry& entry);
    bool ReadQuick(std::span<const std::uint8_t> bytes, SchemaRecord& record);
    ConfEntry* EntryById(std::uint32_t id);
    ConfEntry* EntryByStrId(std::string_view strid);
    // Whether the entry's bytes lie whole inside the bundle held in memory (ConfEntry::in_memory).
    bool InMemory(const ConfEntry& entry) const;
    // The size bytes at pos of the bundle; nullopt when any of them lies outside it.
    std::optional<std::span<const std::uint8_t>> ReadSource(std::int64_t pos, std::int32_t size);
    // Every case of ReadEntryBytes.
    std::optional<std::span<const std::uint8_t>> ReadEntryBytesAny(const ConfEntry& entry);
    // Decompresses the LZ4 block after the size prefix into the container's inflate buffer
    // (its own rather than the scratch ring's, so that an entry costs no ring bookkeeping; the
    // bytes are valid until the next call, as ReadEntryBytes promises). The prefix sizes
    // the output only as far as LZ4 could produce it from the block; when the block turns out to
    // hold more, DecodeLz4Again decodes it into room for the most it could hold.
    std::optional<std::span<const std::uint8_t>> DecodeLz4(std::span<const std::uint8_t> entry) {
        // An entry's size is an int32, so the block never exceeds what LZ4 can take.
        if (entry.size() < 4) {
            return std::nullopt;
        }
        const std::uint8_t* p = entry.data();
        const std::uint32_t prefix = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                     std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
        const std::span<const std::uint8_t> block = entry.subspan(4);
        const std::uint64_t most =
            std::min<std::uint64_t>(block.size() * LZ4_MAX_RATIO + LZ4_SLACK, INT_MAX);
        const std::uint64_t capacity = std::min<std::uint64_t>(prefix, most);
        if (_inflated.size() < capacity) [[unlikely]] {
            _inflated.resize(std::size_t(capacity));
        }
        const int written = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()),
                                                reinterpret_cast<char*>(_inflated.data()),
                                                int(block.size()), int(capacity));
        if (written >= 0) [[likely]] {
            return std::span<const std::uint8_t>(_inflated.data(), std::size_t(written));
        }
        if (capacity >= most) {
            return std::nullopt;
        }
        return DecodeLz4Again(block, most);
    }
    std::optional<std::span<const std::uint8_t>> DecodeLz4Again(std::span<const std::uint8_t> block,
                                                                std::uint64_t capacity);
    std::optional<std::span<const std::uint8_t>> ReadFileRef(std::span<const std::uint8_t> entry);
    void ReleaseEntry(ConfEntry& entry);
    template <class T> std::shared_ptr<T> FindIn(ConfEntry* entry);
    template <class T> std::shared_ptr<T> GetIn(ConfEntry* entry, std::string_view key);

    std::unique_ptr<ByteStream> _source;
    // The bundle's bytes when the source holds them in memory: entries are then decoded where
    // they lie, without being copied into the scratch ring first.
    std::optional<std::span<const std::uint8_t>> _sourceBytes;
    const std::uint8_t* _sourceData = nullptr; // _sourceBytes' data, nullptr without them
    std::uint64_t _sourceLength = 0;           // the bundle's length, fixed while it is loaded
    std::filesystem::path _folder; // where FMT_FILE_REF paths start; empty: none resolve
    MemoryStream _entryStream;     // the bytes of the record being decoded
    // Where LZ4 entries are decompressed: grown to the largest room an entry needed, never to
    // what a size prefix claims beyond what its block can produce.
    std::vector<std::uint8_t> _inflated = std::vector<std::uint8_t>(TempBuffer::INITIAL_SIZE);
    MsgPackDataReader _entryReader;
    IdIndex _ids;                 // id -> index in _data
    IdIndex _strids;              // non-zero strid -> index in _data
    std::vector<ConfEntry> _data; // in header order
    std::int32_t _resolved = 0;

    static inline std::shared_ptr<Configs> s_game;
};

// Loading into a container that may hold an earlier bundle.
struct ConfigsExtensions {
    // Forgets the earlier bundle and its entries, then loads this one.
    static bool Load(Configs& configs, std::unique_ptr<ByteStream> source,
                     std::filesystem::path folder = {}) {
        configs.Clear();
        return configs.Load(std::move(source), std::move(folder));
    }
};

template <class T> std::shared_ptr<T> Configs::FindIn(ConfEntry* entry) {
    if (entry == nullptr) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<T>(ResolveEntry(*entry));
}

template <class T> std::shared_ptr<T> Configs::GetIn(ConfEntry* entry, std::string_view key) {
    std::shared_ptr<T> record = FindIn<T>(entry);
    if (!record) {
        Fail("Invalid config: " + std::string(key));
    }
    return record;
}

template <class T> std::shared_ptr<T> Configs::Get(std::string_view strid) {
    return GetIn<T>(EntryByStrId(strid), strid);
}

template <class T> std::shared_ptr<T> Configs::Get(std::uint32_t id) {
    return GetIn<T>(EntryById(id), std::to_string(id));
}

template <class T> std::shared_ptr<T> Configs::Find(std::string_view strid) {
    return FindIn<T>(EntryByStrId(strid));
}

template <class T> std::shared_ptr<T> Configs::Find(std::uint32_t id) {
    return FindIn<T>(EntryById(id));
}

template <class T> bool Configs::EntryExists(std::uint32_t id, bool exact_type_matching) const {
    const RecordType* type = TypeOf(id);
    if (type == nullptr) {
        return false;
    }
    return exact_type_matching ? type == &T::StaticType() : type->IsA(T::StaticType());
}

template <class T, class Callback> void Configs::Foreach(Callback&& callback) {
    // Index-based: a callback may look up other records, which never adds entries.
    for (std::size_t i = 0; i < _data.size(); ++i) {
        const RecordType* type = _data[i].class_type();
        if (type == nullptr || !type->IsA(T::StaticType())) {
            continue;
        }
        std::shared_ptr<T> record = Find<T>(_data[i].id);
        if (!record) {
            continue;
        }
        if constexpr (std::is_same_v<std::invoke_result_t<Callback, T&>, bool>) {
            if (!callback(*record)) {
                return;
            }
        } else {
            callback(*record);
        }
    }
}

} // namespace game
