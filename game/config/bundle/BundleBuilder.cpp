/*
 * Collects entries in memory and serialises them into one bundle byte array. Records are encoded
 * to MessagePack, optionally compressed, and appended to the entry list, whose order fixes both
 * descriptor order and data order. Building only reads that list, writing the descriptors first
 * because the preamble must state their encoded length. Failures surface as exceptions, not as
 * partial bundles.
 */
#include "game/config/bundle/BundleBuilder.h"

#include "game/config/bundle/Configs.h"
#include "game/config/sync/Meta.h"
#include "game/config/sync/MsgPackDataWriter.h"

#include <lz4.h>

#include <stdexcept>

namespace game {

namespace {

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // The lowest byte goes first whatever the host's byte order: 0x1234 is stored as 34 12 00
        // 00.
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

} // namespace

// Adds the record in the asked format; the automatic choice is made by the caller comparing.
ConfFormat BundleBuilder::AddRecord(std::uint32_t id, std::string_view strid, std::uint32_t classId,
                                    std::span<const std::uint8_t> record, ConfFormat format) {
    Entry entry;
    entry.format = std::uint32_t(format);
    entry.id = id;
    // Zero stands for no string id; the loader skips its string index for such entries.
    entry.strid = strid.empty() ? 0 : Configs::StrIdHash(strid);
    entry.classId = classId;
    if (format == ConfFormat::FMT_LZ4) {
        entry.bytes = CompressLz4(record);
    } else {
        entry.bytes.assign(record.begin(), record.end());
    }
    _entries.push_back(std::move(entry));
    return format;
}

// Lays out preamble, header and data; offsets count from the start of the data area.
std::vector<std::uint8_t> BundleBuilder::Build(std::uint32_t version) const {
    MsgPackDataWriter header;
    MetaIoError err = header.BeginContainer(std::int32_t(_entries.size()));
    std::uint64_t offset = 0;
    for (const Entry& entry : _entries) {
        // These limits keep the narrowing casts of offset and size below lossless.
        if (offset > UINT32_MAX || entry.bytes.size() > std::size_t(INT32_MAX)) {
            throw std::length_error("bundle data area exceeds 4 GiB");
        }
        // The loader reads the fields in exactly this order. A braced list evaluates left to
        // right, so the writes happen as listed.
        const MetaIoError writes[] = {
            header.BeginContainer(6),
            header.WriteU32(entry.format),
            header.WriteU32(entry.id),
            header.WriteU32(entry.strid),
            header.WriteU32(entry.classId),
            header.WriteU32(std::uint32_t(offset)),
            header.WriteI32(std::int32_t(entry.bytes.size())),
            header.EndContainer(),
        };
        for (MetaIoError e : writes) {
            if (e != MetaIoError::NONE && err == MetaIoError::NONE) {
                err = e;
            }
        }
        // Entries of 10 and 20 bytes get offsets 0 and 10.
        offset += entry.bytes.size();
    }
    if (header.EndContainer() != MetaIoError::NONE || err != MetaIoError::NONE) {
        throw std::logic_error("bundle header could not be written");
    }

    std::vector<std::uint8_t> out;
    out.reserve(9 + header.bytes().size() + offset);
    out.push_back(std::uint8_t(Configs::BIN_REGULAR));
    PutLe32(out, version);
    // The loader finds the data area at 9 plus this size, so it must be the exact encoded length.
    PutLe32(out, std::uint32_t(header.bytes().size()));
    out.insert(out.end(), header.bytes().begin(), header.bytes().end());
    for (const Entry& entry : _entries) {
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());
    }
    return out;
}

// Writes the record through the writing side of field synchronisation.
std::vector<std::uint8_t> BundleBuilder::EncodeRecord(IMetaStruct& record) {
    MsgPackDataWriter writer;
    Meta::Sync(MetaSyncContext::NewForWrite(writer), record, MetaSyncFieldOpts::NONE);
    return writer.TakeBytes();
}

// Compresses with the default LZ4 level, which is deterministic for the same input.
std::vector<std::uint8_t> BundleBuilder::CompressLz4(std::span<const std::uint8_t> record) {
    // Checked first because the LZ4 calls take the size as an int.
    if (record.size() > std::size_t(LZ4_MAX_INPUT_SIZE)) {
        throw std::length_error("record too large for one LZ4 block");
    }
    std::vector<std::uint8_t> out;
    PutLe32(out, std::uint32_t(record.size()));
    const int bound = LZ4_compressBound(int(record.size()));
    // Worst-case room for the block, after the four size bytes already written.
    out.resize(4 + std::size_t(bound));
    const int written =
        LZ4_compress_default(reinterpret_cast<const char*>(record.data()),
                             reinterpret_cast<char*>(out.data() + 4), int(record.size()), bound);
    if (written <= 0) {
        throw std::runtime_error("LZ4 compression failed");
    }
    // Drops the unused tail, so the descriptor's size covers just the prefix and the block.
    out.resize(4 + std::size_t(written));
    return out;
}

} // namespace game
