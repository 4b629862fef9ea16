#pragma once

// The bundles the configuration benchmarks run on, made once per process.

#include "game/config/bundle/BundleBuilder.h"

#include <cstdint>
#include <vector>

namespace configbench {

// 10 000 records of every type that can stand on its own in a bundle (nested records and lists
// of every kind included), with list lengths drawn from a fixed seed.
struct VariedBundle {
    std::vector<std::uint8_t> mixed; // alternately FMT_BIN and FMT_LZ4
    std::vector<std::uint8_t> lz4;   // every entry FMT_LZ4
    // Per entry: its class id, its record bytes, and the LZ4 form the mixed bundle stores (empty
    // for FMT_BIN entries of the mixed bundle).
    std::vector<std::uint32_t> classIds;
    std::vector<std::vector<std::uint8_t>> records;
    std::vector<std::vector<std::uint8_t>> lz4Blocks; // size prefix, then the block
};

const VariedBundle& Varied();

// A bundle of 100 000 small FMT_BIN entries with hashed ids and strids, as the game's are.
const std::vector<std::uint8_t>& HundredThousand();

} // namespace configbench
