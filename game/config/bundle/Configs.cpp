#include "game/config/bundle/Configs.h"

#include "game/config/bundle/BufferStream.h"
#include "game/config/bundle/FileStream.h"
#include "game/config/bundle/TempBuffer.h"
#include "game/config/reader/MsgPackFormatError.h"
#include "game/config/reader/MsgPackQuickReader.h"
#include "game/config/reader/MsgPackReader.h"
#include "game/config/sync/Meta.h"
#include "game/util/Log.h"

#include <lz4.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <system_error>

namespace game {

namespace {

constexpr std::size_t PREAMBLE_SIZE = 9; // format byte, version, header size

// A file reference larger than this is refused rather than read into memory.
constexpr std::uintmax_t MAX_FILE_REF_SIZE = 64u << 20;

// The text as ASCII: every character outside 0..127 (one UTF-8 sequence, or one stray byte)
// becomes "?", so that the hash of a string id does not depend on how it was spelled in bytes.
std::string ToAscii(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            ascii.push_back(char(byte));
            ++i;
            continue;
        }
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        std::size_t taken = 1;
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            ++taken;
        }
        ascii.push_back('?');
        i += taken;
    }
    return ascii;
}

std::uint32_t Crc32(const void* data, std::size_t size) {
    return std::uint32_t(crc32(0L, static_cast<const Bytef*>(data), uInt(size)));
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Runs one reader operation; a malformed object counts as a failed read of that field.
template <class Op> MetaIoError Guarded(Op&& op) {
    try {
        return op();
    } catch (const MsgPackFormatError&) {
        return MetaIoError::GENERIC;
    }
}

std::atomic<std::uint32_t> lastGenId{Configs::MIN_GEN_ID};

// Reads a MessagePack unsigned integer of up to 32 bits (a positive fixint, UInt8, UInt16 or
// UInt32) at p, as the reader reads it, and moves p past it; false, with p unmoved, for anything
// else or a cut.
inline bool TakeU32(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    if (p >= end) {
        return false;
    }
    const std::uint8_t byte = *p;
    if (byte <= 0x7F) {
        value = byte;
        p += 1;
        return true;
    }
    if (byte == 0xCC && end - p >= 2) {
        value = p[1];
        p += 2;
        return true;
    }
    if (byte == 0xCD && end - p >= 3) {
        value = std::uint32_t(p[1]) << 8 | p[2];
        p += 3;
        return true;
    }
    if (byte == 0xCE && end - p >= 5) {
        value =
            std::uint32_t(p[1]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 8 | p[4];
        p += 5;
        return true;
    }
    return false;
}

} // namespace

// The format's name as the bundle tool prints it.
const char* ConfFormatName(std::uint32_t format) {
    switch (format) {
    case 0:
        return "FMT_BIN";
    case 1:
        return "FMT_LZ4";
    case 2:
        return "FMT_FILE_REF";
    case 3:
        return "FMT_LZ4_REF";
    default:
        return "UNKNOWN";
    }
}

// The record type that the entry's class id names.
const RecordType* ConfEntry::class_type() const {
    return AutogenBundle::id2type(class_id);
}

Configs::Configs() : _entryReader(_entryStream) {}

Configs::~Configs() = default;

// Raises the failure in strict mode, else writes it to the error log.
bool Configs::Fail(const std::string& text) const {
    if (strict_loading_verification) {
        throw ConfigsError(text);
    }
    Log::Error(text);
    return false;
}

// Takes the bundle stream and indexes its header.
bool Configs::Load(std::unique_ptr<ByteStream> source, std::filesystem::path folder) {
    _source = std::move(source);
    _folder = std::move(folder);
    _sourceBytes.reset();
    _sourceLength = _source ? _source->Length() : 0;
    if (const auto* memory = dynamic_cast<const MemoryStream*>(_source.get())) {
        _sourceBytes = memory->Data();
    } else if (const auto* buffer = dynamic_cast<const BufferStream*>(_source.get())) {
        _sourceBytes = buffer->Data();
    }
    // A bundle of no bytes has no entries to read either.
    _sourceData = _sourceBytes ? _sourceBytes->data() : nullptr;
    _entryStream.SetData(nullptr, 0);
    _entryReader.reset(_entryStream);
    // Entries of an earlier bundle stay, and are read from this one from now on.
    for (ConfEntry& entry : _data) {
        entry.in_memory = InMemory(entry);
    }
    if (!_source) {
        return Fail("Header read error: no bundle stream");
    }
    _source->SetPosition(0);
    return LoadHeader();
}

// Opens the bundle file where it lies and indexes it.
bool Configs::LoadFile(const std::filesystem::path& file) {
    std::unique_ptr<FileStream> stream = FileStream::Open(file);
    if (!stream) {
        _source.reset();
        return Fail("Header read error: cannot open " + file.string());
    }
    return Load(std::move(stream), file.parent_path());
}

void Configs::CountFormat(std::uint32_t format) {
    if (format == std::uint32_t(ConfFormat::FMT_LZ4) ||
        format == std::uint32_t(ConfFormat::FMT_LZ4_REF)) {
        ++stats_lz4;
    } else {
        ++stats_bin;
    }
}

// The common shape: a fixarray of exactly six elements, each an unsigned integer of up to 32
// bits, lying whole in the bundle in memory. The stream moves past it only when it is read.
bool Configs::ReadDescriptorInMemory(Descriptor& d) {
    if (_sourceData == nullptr) {
        return false;
    }
    const std::uint64_t position = _source->Position();
    if (position >= _sourceLength) {
        return false;
    }
    const std::uint8_t* p = _sourceData + position;
    const std::uint8_t* end = _sourceData + _sourceLength;
    if (*p != 0x96) {
        return false;
    }
    ++p;
    std::uint32_t size = 0;
    if (!TakeU32(p, end, d.format) || !TakeU32(p, end, d.id) || !TakeU32(p, end, d.strid) ||
        !TakeU32(p, end, d.classId) || !TakeU32(p, end, d.offset) || !TakeU32(p, end, size) ||
        size > std::uint32_t(INT32_MAX)) {
        return false;
    }
    d.size = std::int32_t(size);
    _source->SetPosition(std::uint64_t(p - _sourceData));
    return true;
}

// Reads the preamble and every entry descriptor, adding one entry per descriptor.
bool Configs::LoadHeader() {
    std::array<std::uint8_t, PREAMBLE_SIZE> preamble{};
    const std::size_t got = _source->Read(preamble.data(), preamble.size());
    if (got < preamble.size()) {
        return Fail("Header read error: the bundle ends after " + std::to_string(got) +
                    " bytes, inside its 9-byte preamble");
    }
    const std::uint32_t format = preamble[0];
    const std::uint32_t version = ReadLe32(&preamble[1]);
    const std::uint32_t headerSize = ReadLe32(&preamble[5]);
    Log::Info("Configs format: " + std::to_string(format) + ", version: " +
              std::to_string(version) + ", header size:" + std::to_string(headerSize));
    if (format != BIN_REGULAR) {
        return Fail("Unknown format");
    }

    MsgPackDataReader header(*_source);
    std::int32_t count = 0;
    if (Guarded([&] { return header.BeginContainer(); }) != MetaIoError::NONE ||
        Guarded([&] { return header.GetContainerSize(count); }) != MetaIoError::NONE) {
        return Fail("");
    }
    Log::Info("Loading configs: " + std::to_string(count));
    // Room for the descriptors the bundle can really hold (7 bytes each at the least), never for
    // whatever count the header claims.
    const std::uint64_t room = _source->Remaining() / 7;
    const std::size_t expected =
        std::size_t(std::min<std::uint64_t>(std::uint64_t(std::max(count, 0)), room));
    _data.reserve(_data.size() + expected);
    _ids.Reserve(_ids.Size() + expected);
    _strids.Reserve(_strids.Size() + expected);

    // Entry bytes start after the header, in the unsigned 32-bit arithmetic of the format.
    const std::uint32_t dataStart = std::uint32_t(PREAMBLE_SIZE) + headerSize;
    // Descriptors are read a few ahead of their indexing, and the index slots they will take are
    // prefetched meanwhile: with hashed ids every insert lands on a cache line of its own in
    // tables of megabytes, and waiting for each in turn was most of the time. The pending ones
    // are indexed, in order, before any failure is reported, so that the entries before a failing
    // descriptor stay and a duplicate is reported before a later descriptor's error, as when each
    // was indexed as soon as it was read.
    std::array<Descriptor, INDEX_AHEAD> pending{};
    std::size_t pendingCount = 0;
    std::size_t pendingFirst = 0;
    const auto indexOldest = [&]() -> bool {
        const Descriptor& d = pending[pendingFirst];
        pendingFirst = (pendingFirst + 1) % INDEX_AHEAD;
        --pendingCount;
        ConfEntry entry;
        entry.format = d.format;
        entry.id = d.id;
        entry.class_id = d.classId;
        entry.stream_pos = std::int64_t(std::uint32_t(dataStart + d.offset));
        entry.stream_size = d.size;
        const int added = Add(d.id, std::move(entry), d.strid);
        if (added != 0) {
            return Fail("Duplicate id: " + std::to_string(d.id) + "(" + std::to_string(d.strid) +
                        ") " + std::to_string(added));
        }
        return true;
    };
    const auto fail = [&](const std::string& text) -> bool {
        while (pendingCount > 0) {
            if (!indexOldest()) {
                return false;
            }
        }
        return Fail(text);
    };
    for (std::int32_t i = 0; i < count; ++i) {
        Descriptor d;
        // The descriptor as the bundle tool writes it, read straight from memory; anything else
        // (another shape, a cut, a stream not in memory) goes through the reader, which gives
        // every error its text.
        if (!ReadDescriptorInMemory(d)) {
            if (Guarded([&] { return header.BeginContainer(); }) != MetaIoError::NONE) {
                return fail("bad array");
            }
            if (Guarded([&] { return header.ReadU32(d.format); }) != MetaIoError::NONE) {
                return fail("bad format");
            }
            if (d.format > std::uint32_t(ConfFormat::FMT_LZ4_REF)) {
                return fail("Unknown format: " + std::to_string(d.format));
            }
            CountFormat(d.format);
            if (Guarded([&] { return header.ReadU32(d.id); }) != MetaIoError::NONE) {
                return fail("bad id");
            }
            if (d.id == 0) {
                return fail("0 id");
            }
            if (Guarded([&] { return header.ReadU32(d.strid); }) != MetaIoError::NONE) {
                return fail("bad strid");
            }
            if (Guarded([&] { return header.ReadU32(d.classId); }) != MetaIoError::NONE) {
                return fail("bad classid");
            }
            if (Guarded([&] { return header.ReadU32(d.offset); }) != MetaIoError::NONE) {
                return fail("bad offset");
            }
            if (Guarded([&] { return header.ReadI32(d.size); }) != MetaIoError::NONE) {
                return fail("bad size");
            }
            if (d.size == 0) {
                return fail("0 size for " + std::to_string(d.id));
            }
            // A descriptor's own errors come before its indexing; closing it comes after.
            if (pendingCount == INDEX_AHEAD && !indexOldest()) {
                return false;
            }
            pending[(pendingFirst + pendingCount) % INDEX_AHEAD] = d;
            ++pendingCount;
            if (Guarded([&] { return header.EndContainer(); }) != MetaIoError::NONE) {
                return fail("");
            }
            continue;
        }
        if (d.format > std::uint32_t(ConfFormat::FMT_LZ4_REF)) {
            return fail("Unknown format: " + std::to_string(d.format));
        }
        CountFormat(d.format);
        if (d.id == 0) {
            return fail("0 id");
        }
        if (d.size == 0) {
            return fail("0 size for " + std::to_string(d.id));
        }
        _ids.Prefetch(d.id);
        if (d.strid != 0) {
            _strids.Prefetch(d.strid);
        }
        if (pendingCount == INDEX_AHEAD && !indexOldest()) {
            return false;
        }
        pending[(pendingFirst + pendingCount) % INDEX_AHEAD] = d;
        ++pendingCount;
    }
    while (pendingCount > 0) {
        if (!indexOldest()) {
            return false;
        }
    }
    Log::Info("Loading configs done");
    return true;
}

int Configs::Add(std::uint32_t id, ConfEntry ce, std::uint32_t strid) {
    if (_ids.Contains(id)) {
        return 1;
    }
    const std::size_t index = _data.size();
    if (strid != 0) {
        if (!_strids.Insert(strid, index)) {
            return 2;
        }
    }
    _ids.Insert(id, index);
    ce.in_memory = InMemory(ce);
    _data.push_back(std::move(ce));
    return 0;
}

bool Configs::InMemory(const ConfEntry& entry) const {
    return _sourceData != nullptr && entry.stream_pos >= 0 && entry.stream_size > 0 &&
           std::uint64_t(entry.stream_pos) <= _sourceLength &&
           std::uint64_t(entry.stream_size) <= _sourceLength - std::uint64_t(entry.stream_pos);
}

bool Configs::Replace(std::uint32_t id, ConfEntry ce) {
    const std::size_t found = _ids.Find(id);
    if (found == IdIndex::NONE) {
        return false;
    }
    ConfEntry& slot = _data[found];
    if (slot._conf) {
        --_resolved;
    }
    slot = std::move(ce);
    slot.in_memory = InMemory(slot);
    if (slot._conf) {
        ++_resolved;
    }
    return true;
}

void Configs::Clear() {
    _source.reset();
    _sourceBytes.reset();
    _sourceData = nullptr;
    _sourceLength = 0;
    _folder.clear();
    _entryStream.SetData(nullptr, 0);
    _entryReader.reset(_entryStream);
    _ids.Clear();
    _strids.Clear();
    _data.clear();
    _resolved = 0;
}

ConfEntry* Configs::EntryById(std::uint32_t id) {
    const std::size_t found = _ids.Find(id);
    return found == IdIndex::NONE ? nullptr : &_data[found];
}

ConfEntry* Configs::EntryByStrId(std::string_view strid) {
    const std::size_t found = _strids.Find(StrIdHash(strid));
    return found == IdIndex::NONE ? nullptr : &_data[found];
}

std::uint32_t Configs::ValidID(std::string_view strid) {
    const ConfEntry* entry = EntryByStrId(strid);
    if (entry == nullptr) {
        Fail("Invalid config: " + std::string(strid));
        return 0;
    }
    return entry->id;
}

std::string Configs::StrID(std::uint32_t id) {
    std::shared_ptr<ConfBase> record = Find<ConfBase>(id);
    return record ? record->strid : std::string();
}

bool Configs::EntryExists(std::uint32_t id) const {
    return _ids.Contains(id);
}

const RecordType* Configs::TypeOf(std::uint32_t id) const {
    const std::size_t found = _ids.Find(id);
    return found == IdIndex::NONE ? nullptr : _data[found].class_type();
}

std::shared_ptr<ConfBase> Configs::At(std::int32_t index) {
    return ResolveEntry(_data.at(std::size_t(index)));
}

void Configs::Foreach(const std::function<void(const ConfEntry&)>& callback) const {
    for (const ConfEntry& entry : _data) {
        callback(entry);
    }
}

std::vector<std::string> Configs::GetList() {
    std::vector<std::string> list;
    list.reserve(_data.size());
    for (ConfEntry& entry : _data) {
        std::shared_ptr<ConfBase> record = ResolveEntry(entry);
        list.push_back(record ? record->strid : std::string());
    }
    return list;
}

// Forgets the entry's record so that the next lookup decodes it afresh.
void Configs::ReleaseEntry(ConfEntry& entry) {
    if (!entry._conf) {
        return;
    }
    entry._conf.reset();
    entry.status = ConfEntry::ST_UNRESOLVED;
    --_resolved;
}

void Configs::Release(const ConfBase& record) {
    if (ConfEntry* entry = EntryById(record.id)) {
        ReleaseEntry(*entry);
    }
}

void Configs::MarkReleased(const ConfBase& record) {
    ConfEntry* entry = EntryById(record.id);
    if (entry != nullptr && entry->_conf) {
        entry->status = ConfEntry::ST_MARK_RELEASED;
    }
}

void Configs::PurgeMarkedToRelease() {
    for (ConfEntry& entry : _data) {
        if (entry.status == ConfEntry::ST_MARK_RELEASED) {
            ReleaseEntry(entry);
        }
    }
}

// The entry's stored bytes: where they lie for a bundle in memory, else copied into a scratch
// buffer.
[[gnu::always_inline]] inline std::optional<std::span<const std::uint8_t>>
Configs::ReadSource(std::int64_t pos, std::int32_t size) {
    if (!_source || pos < 0 || size <= 0 || std::uint64_t(pos) > _sourceLength ||
        std::uint64_t(size) > _sourceLength - std::uint64_t(pos)) {
        return std::nullopt;
    }
    if (_sourceBytes) {
        return _sourceBytes->subspan(std::size_t(pos), std::size_t(size));
    }
    std::vector<std::uint8_t>& buffer = TempBuffer::Get(std::size_t(size));
    _source->SetPosition(std::uint64_t(pos));
    if (_source->Read(buffer.data(), std::size_t(size)) != std::size_t(size)) {
        return std::nullopt;
    }
    return std::span<const std::uint8_t>(buffer.data(), std::size_t(size));
}

// The second try of DecodeLz4, with room for the most the block can hold.
std::optional<std::span<const std::uint8_t>>
Configs::DecodeLz4Again(std::span<const std::uint8_t> block, std::uint64_t capacity) {
    if (_inflated.size() < capacity) {
        _inflated.resize(std::size_t(capacity));
    }
    std::vector<std::uint8_t>& out = _inflated;
    const int written =
        LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()),
                            reinterpret_cast<char*>(out.data()), int(block.size()), int(capacity));
    if (written >= 0) {
        return std::span<const std::uint8_t>(out.data(), std::size_t(written));
    }
    return std::nullopt;
}

// Reads the file that an FMT_FILE_REF entry names. The path must be relative and stay inside the
// bundle's folder (also through links), so that a bundle cannot make the game read anything else.
std::optional<std::span<const std::uint8_t>>
Configs::ReadFileRef(std::span<const std::uint8_t> entry) {
    if (_folder.empty()) {
        return std::nullopt;
    }
    const std::string text = DecodeUtf8(entry);
    if (text.empty() || text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const std::filesystem::path relative =
        std::filesystem::path(std::u8string(text.begin(), text.end())).lexically_normal();
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory() ||
        relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::canonical(_folder, ec);
    if (ec) {
        return std::nullopt;
    }
    const std::filesystem::path file = std::filesystem::canonical(folder / relative, ec);
    if (ec) {
        return std::nullopt;
    }
    const std::filesystem::path inside = file.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..") {
        return std::nullopt;
    }
    std::unique_ptr<FileStream> stream = FileStream::Open(file);
    if (!stream || stream->Length() > MAX_FILE_REF_SIZE) {
        return std::nullopt;
    }
    const std::size_t size = std::size_t(stream->Length());
    std::vector<std::uint8_t>& buffer = TempBuffer::Get(size);
    if (stream->Read(buffer.data(), size) != size) {
        return std::nullopt;
    }
    return std::span<const std::uint8_t>(buffer.data(), size);
}

std::optional<std::span<const std::uint8_t>> Configs::ReadEntryBytesAny(const ConfEntry& entry) {
    if (entry.format == std::uint32_t(ConfFormat::FMT_LZ4_REF)) {
        return std::nullopt;
    }
    const std::optional<std::span<const std::uint8_t>> stored =
        ReadSource(entry.stream_pos, entry.stream_size);
    if (!stored) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> bytes = *stored;
    switch (ConfFormat(entry.format)) {
    case ConfFormat::FMT_BIN:
        return bytes;
    case ConfFormat::FMT_LZ4:
        return DecodeLz4(bytes);
    case ConfFormat::FMT_FILE_REF:
        return ReadFileRef(bytes);
    default:
        return std::nullopt;
    }
}

// Reads the record with the quick reader; false when it does not take every field or anything
// fails, and the record must then be read in full. On success the entry stream stands after the
// record, as the full reader leaves it.
bool Configs::ReadQuick(std::span<const std::uint8_t> bytes, SchemaRecord& record) {
    try {
        MsgPackQuickReader in(bytes);
        if (!record.ReadQuick(in)) {
            return false;
        }
        _entryStream.SetPosition(in.Consumed());
        return true;
    } catch (...) {
        return false; // the full read meets the same failure and reports it
    }
}

// Decodes the entry's record on first use. Bytes that cannot be had (outside the bundle, a broken
// LZ4 block, a refused file) leave the reader nothing, so the record fails as "Bad config read
// <id> FAIL_READ".
std::shared_ptr<ConfBase> Configs::ResolveEntry(ConfEntry& entry) {
    if (entry._conf) {
        return entry._conf;
    }
    const std::optional<std::span<const std::uint8_t>> bytes = ReadEntryBytes(entry);
    if (bytes) {
        _entryStream.SetData(*bytes);
    } else {
        _entryStream.SetData(nullptr, 0);
    }

    // AutogenBundle::createById, with the record and its shared owner made in one allocation.
    const RecordType* type = AutogenBundle::id2type(entry.class_id);
    if (type == nullptr) {
        Fail("");
        return nullptr;
    }
    std::shared_ptr<SchemaRecord> created = type->createShared();
    // Nearly every record has the shapes that the quick reader takes; any other is read again
    // in full, which reports what is wrong with it.
    if (!bytes || !ReadQuick(*bytes, *created)) {
        _entryReader.setPos(0);
        const MetaSyncContext ctx =
            MetaSyncContext::NewForRead(AutogenBundle::Factory(), _entryReader);
        const MetaIoError err = Meta::SyncSafe(ctx, *created);
        if (err != MetaIoError::NONE) {
            Fail("Bad config read " + std::to_string(entry.id) + " " +
                 std::string(MetaIoErrorName(err)));
            return nullptr;
        }
    }
    // The record types mirror the classes, so a type that is a ConfBase is one.
    if (!type->IsA(ConfBase::StaticType())) {
        Fail("Bad config cast " + std::to_string(entry.id));
        return nullptr;
    }
    std::shared_ptr<ConfBase> record = std::static_pointer_cast<ConfBase>(std::move(created));
    record->id = entry.id;
    entry._conf = record;
    entry.status = ConfEntry::ST_RESOLVED;
    ++_resolved;
    return record;
}

std::uint32_t Configs::StrIdHash(std::string_view strid) {
    const std::string ascii = ToAscii(strid);
    return Crc32(ascii.data(), ascii.size());
}

std::uint32_t Configs::ID(std::string_view strid) {
    static constexpr std::string_view SUFFIX = ".conf.js";
    const std::string ascii = ToAscii(strid);
    if (ascii.size() > MAX_STRID_LENGTH) {
        throw ConfigsError("String id too long: " + std::to_string(ascii.size()) +
                           " characters, at most " + std::to_string(MAX_STRID_LENGTH));
    }
    // The hashed text always fits the 256-byte scratch area: at most 248 + 8 bytes.
    std::array<char, 256> scratch{};
    const std::size_t nameLength = ascii.empty() ? 0 : ascii.size() - 1;
    std::memcpy(scratch.data(), ascii.data() + (ascii.empty() ? 0 : 1), nameLength);
    std::memcpy(scratch.data() + nameLength, SUFFIX.data(), SUFFIX.size());
    return Crc32(scratch.data(), nameLength + SUFFIX.size()) & 0x0FFFFFFFu;
}

std::uint32_t Configs::GenId() {
    return lastGenId.fetch_add(1);
}

} // namespace game
