// The configuration container against plain peers, in the same run:
//  - indexing a bundle of 100 000 descriptors;
//  - decoding every record of 10 000 varied records (half FMT_BIN, half FMT_LZ4) with the
//    container, beside msgpack-c unpacking the same record bytes (after the same LZ4 decoding)
//    into equivalent structs;
//  - the container's LZ4 entries beside liblz4 alone on the same blocks.
// Each pair's ratio is printed after the table.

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
        for (std::int32_t i = 0; i < configs.Count(); ++i) {
            total += configs.ReadEntryBytes(configs.Item(i))->size();
        }
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * configs.Count());
}
BENCHMARK(BM_Lz4Ours)->Unit(benchmark::kMicrosecond);

void BM_Lz4Alone(benchmark::State& state) {
    const configbench::VariedBundle& varied = configbench::Varied();
    std::vector<std::vector<std::uint8_t>> blocks;
    for (const auto& record : varied.records) {
        blocks.push_back(game::BundleBuilder::CompressLz4(record));
    }
    std::vector<std::uint8_t> out(1 << 16);
    std::size_t total = 0;
    for (auto _ : state) {
        for (const auto& block : blocks) {
            std::uint32_t size = 0;
            std::memcpy(&size, block.data(), 4);
            total += std::size_t(LZ4_decompress_safe(
                reinterpret_cast<const char*>(block.data() + 4),
                reinterpret_cast<char*>(out.data()), int(block.size() - 4), int(size)));
        }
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
        std::printf("decode: msgpack-c time over ours: %.2f (target at least 1.50)\n",
                    ratio("BM_DecodeMsgpack", "BM_DecodeOurs"));
    }
    if (reporter.times.contains("BM_Lz4Ours") && reporter.times.contains("BM_Lz4Alone")) {
        std::printf("lz4: our entries' time over liblz4 alone: %.2f (target at most 1.10)\n",
                    ratio("BM_Lz4Ours", "BM_Lz4Alone"));
    }
    benchmark::Shutdown();
    return 0;
}
