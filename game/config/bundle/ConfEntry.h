#pragma once

#include "game/config/records/ConfBase.h"
#include "game/config/records/RecordType.h"

#include <cstdint>
#include <memory>

namespace game {

// How an entry's bytes hold its record.
enum class ConfFormat : std::uint32_t {
    FMT_BIN = 0,      // the record's MessagePack array as it stands
    FMT_LZ4 = 1,      // 4-byte little-endian uncompressed size, then one raw LZ4 block
    FMT_FILE_REF = 2, // a UTF-8 path, relative to the bundle's folder, of a file holding the record
    FMT_LZ4_REF = 3,  // accepted in the header; produces no bytes, so its record never reads
};

// The name of a format as the tool prints it ("FMT_LZ4"); "UNKNOWN" for other values.
const char* ConfFormatName(std::uint32_t format);

// One record of the bundle as the header describes it, and its decoded record once somebody has
// asked for it.
struct ConfEntry {
    static constexpr std::uint8_t ST_UNRESOLVED = 0;
    static constexpr std::uint8_t ST_RESOLVED = 1;
    static constexpr std::uint8_t ST_MARK_RELEASED = 2; // resolved, dropped by the next purge

    // The fields are ordered so that an entry takes 48 bytes: decoding walks the entries in
    // header order, and a denser table leaves more of the cache to the records' bytes.
    std::uint32_t format = 0; // a ConfFormat value
    std::uint32_t id = 0;     // numeric id; never 0 in a loaded bundle
    std::uint32_t class_id = 0;
    std::int32_t stream_size = 0;    // how many bytes it has; a negative size never resolves
    std::int64_t stream_pos = 0;     // where the entry's bytes start in the bundle
    std::shared_ptr<ConfBase> _conf; // the decoded record, empty until resolved
    std::uint8_t status = ST_UNRESOLVED;
    // Set by the container: the entry's bytes lie whole inside the bundle it holds in memory, so
    // that reading them needs no bounds check of its own (kept in what was padding).
    bool in_memory = false;

    // The record type of class_id; nullptr when the class id is not one of ours.
    const RecordType* class_type() const;
};

} // namespace game
