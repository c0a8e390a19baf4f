// Bytes per second of the page checksum, each way of computing it, over one large page.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "OggCrc.h"

namespace {
// The function is a template argument, so each variant gets a benchmark of its own that calls it
// directly.
template <std::uint32_t (*crcOf)(std::uint32_t, std::span<const std::uint8_t>)>
void checksum(benchmark::State& state) {
    // 65,307 bytes is the largest page Ogg allows: a 27-byte header, 255 lacing values and 255 ×
    // 255 bytes of body.
    const std::vector<std::uint8_t> page(65307, 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(crcOf(0, page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// Goes through oggPageCrc with the same page as the variants, so its rate can be set against
// theirs.
void pageChecksum(benchmark::State& state) {
    const std::vector<std::uint8_t> page(65307, 0x5A);
    for (auto _ : state) benchmark::DoNotOptimize(oggPageCrc(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
}  // namespace

BENCHMARK(checksum<oggCrcBytewise>)->Name("bytewise");
BENCHMARK(checksum<oggCrcSliced>)->Name("sliced by 16");
BENCHMARK(checksum<oggCrcFolded>)->Name("carry-less multiply");
BENCHMARK(checksum<oggCrcFoldedWide>)->Name("carry-less multiply, 512-bit");
BENCHMARK(pageChecksum)->Name("oggPageCrc (chosen at run time)");
BENCHMARK_MAIN();
