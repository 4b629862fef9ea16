#pragma once

#include "game/config/bundle/ConfEntry.h"
#include "game/config/sync/IMetaStruct.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace game {

// Writes a packed configuration bundle: the preamble, the header of entry descriptors and the
// entries' bytes one after the other, in the order they were added. The bundle tool packs the
// game's records with it; tests, fuzz seeds and benchmarks make their bundles with it too. The
// same entries always give the same bytes.
class BundleBuilder {
public:
    static constexpr std::uint32_t VERSION = 1;

    // One descriptor and the bytes it points to, exactly as they are stored.
    struct Entry {
        std::uint32_t format = 0;
        std::uint32_t id = 0;
        std::uint32_t strid = 0;
        std::uint32_t classId = 0;
        std::vector<std::uint8_t> bytes;
    };

    // Adds an entry whose bytes are already in their stored form.
    void AddRaw(Entry entry) { _entries.push_back(std::move(entry)); }
    // Adds record bytes as FMT_BIN (stored as they are) or FMT_LZ4 (compressed here); strid is
    // the string id's text, or empty for a record without one. Returns the format.
    ConfFormat AddRecord(std::uint32_t id, std::string_view strid, std::uint32_t classId,
                         std::span<const std::uint8_t> record, ConfFormat format);

    std::size_t size() const { return _entries.size(); }
    const std::vector<Entry>& entries() const { return _entries; }

    // The whole bundle.
    std::vector<std::uint8_t> Build(std::uint32_t version = VERSION) const;

    // The record's MessagePack array, as the container reads it back; throws MetaException when
    // the record cannot be written.
    static std::vector<std::uint8_t> EncodeRecord(IMetaStruct& record);
    // The FMT_LZ4 form of record bytes: little-endian uncompressed size, then one LZ4 block.
    static std::vector<std::uint8_t> CompressLz4(std::span<const std::uint8_t> record);

private:
    std::vector<Entry> _entries;
};

} // namespace game
