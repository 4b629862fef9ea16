// The configuration container against plain peers, in the same run:
//  - indexing a bundle of 100 000 descriptors with hashed ids, as the game's (a figure of its
//    own: descriptors a second);
//  - decoding every record of 10 000 varied records (half FMT_BIN, half FMT_LZ4) with the
//    container, beside msgpack-c unpacking the same record bytes (after the same LZ4 decoding)
//    into equivalent structs, in its zero-copy mode;
//  - the container's LZ4 entries beside liblz4 alone on the same blocks where they lie.
// Each pair's ratio is printed after the table.

#include "bench/common/Goals.h"
#include "bench/common/TimesReporter.h"
#include "bench/config/BundleRecords.h"
#include "bench/config/MsgpackPeer.h"
#include "game/config/bundle/Configs.h"
#include "game/config/reader/MemoryStream.h"

#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

std::unique_ptr<game::ByteStream> Over(const std::vector<std::uint8_t>& bytes) {
    return std::make_unique<game::MemoryStream>(bytes.data(), bytes.size());
}

void BM_IndexHundredThousand(benchmark::State& state) {
    const std::vector<std::uint8_t>& bundle = configbench::HundredThousand();
    for (auto _ : state) {
        game::Configs configs;
        configs.Load(Over(bundle));
        benchmark::DoNotOptimize(configs.Count());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_IndexHundredThousand)->Unit(benchmark::kMillisecond);

// Resolves and releases every record, so that each iteration decodes all 10 000 again.
void BM_DecodeOurs(benchmark::State& state) {
    game::Configs configs;
    configs.Load(Over(configbench::Varied().mixed));
    for (auto _ : state) {
        for (std::int32_t i = 0; i < configs.Count(); ++i) {
            std::shared_ptr<game::ConfBase> record = configs.At(i);
            benchmark::DoNotOptimize(record->id);
            configs.Release(*record);
        }
    }
    state.SetItemsProcessed(state.iterations() * configs.Count());
}
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMillisecond);

// The peer at its best: msgpack-c unpacking into a zone kept across records (cleared, not
// freed) in its zero-copy mode (MsgpackPeer.cpp: a reference function, so that no text is copied
// into the zone before the struct takes it), then converting into structs of the same fields as
// ours (std::string and std::vector, as the game's records hold them). Checked by stepping
// through one record with the reference function in place: unpack allocates nothing for the
// texts, and the one copy of each is the struct's own, as ours makes.
void BM_DecodeMsgpack(benchmark::State& state) {
    const configbench::VariedBundle& varied = configbench::Varied();
    std::vector<std::uint8_t> out(1 << 16);
    msgpack::zone zone;
    for (auto _ : state) {
        for (std::size_t i = 0; i < varied.records.size(); ++i) {
            std::span<const std::uint8_t> bytes = varied.records[i];
            const std::vector<std::uint8_t>& block = varied.lz4Blocks[i];
            if (!block.empty()) {
                std::uint32_t size = 0;
                std::memcpy(&size, block.data(), 4);
                if (out.size() < size) {
                    out.resize(size);
                }
                const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data() + 4),
                                                  reinterpret_cast<char*>(out.data()),
                                                  int(block.size() - 4), int(out.size()));
                bytes = std::span<const std::uint8_t>(out.data(), std::size_t(n));
            }
            benchmark::DoNotOptimize(configbench::peer::Decode(zone, varied.classIds[i], bytes));
            zone.clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(varied.records.size()));
}
BENCHMARK(BM_DecodeMsgpack)->Unit(benchmark::kMillisecond);

// The bytes of every LZ4 entry as the container gets them: from the bundle, decompressed.
void BM_Lz4Ours(benchmark::State& state) {
    game::Configs configs;
    configs.Load(Over(configbench::Varied().lz4));
    std::size_t total = 0;
    for (auto _ : state) {
        for (const game::ConfEntry& entry : configs.Entries()) {
            total += configs.ReadEntryBytes(entry)->size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * configs.Count());
}
BENCHMARK(BM_Lz4Ours)->Unit(benchmark::kMicrosecond);

// The peer: liblz4 alone on the very blocks of the container's bundle, where they lie in it (the
// entries' places are taken from the container once, before the measurement), into one output
// buffer, as the container decodes them. Checked against BM_Lz4Ours: both walk the same 10 000
// blocks of the same bytes in the same order and produce the same total of bytes (an assert
// below); an earlier peer decoded separately allocated copies of the blocks, which put each one
// in a cache line of its own and handicapped liblz4.
void BM_Lz4Alone(benchmark::State& state) {
    const std::vector<std::uint8_t>& bundle = configbench::Varied().lz4;
    struct Block {
        std::int64_t pos;
        std::int32_t size;
    };
    std::vector<Block> blocks;
    std::size_t expected = 0;
    {
        game::Configs configs;
        configs.Load(Over(bundle));
        for (std::int32_t i = 0; i < configs.Count(); ++i) {
            const game::ConfEntry& entry = configs.Item(i);
            blocks.push_back({entry.stream_pos, entry.stream_size});
            expected += configs.ReadEntryBytes(entry)->size();
        }
    }
    std::vector<std::uint8_t> out(1 << 16);
    std::size_t total = 0;
    std::size_t pass = 0;
    for (auto _ : state) {
        pass = 0;
        for (const Block& block : blocks) {
            const std::uint8_t* p = bundle.data() + block.pos;
            std::uint32_t size = 0;
            std::memcpy(&size, p, 4);
            pass += std::size_t(LZ4_decompress_safe(reinterpret_cast<const char*>(p + 4),
                                                    reinterpret_cast<char*>(out.data()),
                                                    block.size - 4, int(size)));
        }
        total += pass;
    }
    if (pass != expected) {
        state.SkipWithError("liblz4 produced other bytes than the container");
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * std::int64_t(blocks.size()));
}
BENCHMARK(BM_Lz4Alone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ::bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* slow, const char* fast) {
        const auto a = reporter.times.find(slow);
        const auto b = reporter.times.find(fast);
        return a == reporter.times.end() || b == reporter.times.end() || b->second <= 0
                   ? 0.0
                   : a->second / b->second;
    };
    if (reporter.times.contains("BM_DecodeOurs") && reporter.times.contains("BM_DecodeMsgpack")) {
        const double r = ratio("BM_DecodeMsgpack", "BM_DecodeOurs");
        std::printf("decode: msgpack-c time over ours: %.2f (target at least 1.50)\n", r);
        ::bench::PrintRatio("decode_msgpack_zero_copy_over_ours", r, ::bench::Goal::AtLeast, 1.5);
    }
    if (reporter.times.contains("BM_Lz4Ours") && reporter.times.contains("BM_Lz4Alone")) {
        const double r = ratio("BM_Lz4Ours", "BM_Lz4Alone");
        std::printf("lz4: our entries' time over liblz4 alone: %.2f (target at most 1.10)\n", r);
        ::bench::PrintRatio("lz4_entries_over_liblz4_in_place", r, ::bench::Goal::AtMost, 1.1);
    }
    if (const auto index = reporter.times.find("BM_IndexHundredThousand");
        index != reporter.times.end() && index->second > 0) {
        // The reporter's times are in the benchmark's unit, milliseconds here.
        const double perSecond = 100000.0 / (index->second * 1e-3);
        std::printf("index: %.2f million descriptors a second (target at least 10)\n",
                    perSecond * 1e-6);
        ::bench::PrintFigure("index_million_descriptors_per_s", perSecond * 1e-6,
                             ::bench::Goal::AtLeast, 10.0);
    }
    benchmark::Shutdown();
    return 0;
}
