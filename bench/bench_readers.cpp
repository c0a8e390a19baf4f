// Loads per second of the files where a careless reader is slow: a picture ahead of the
// comments, a comment packet over many pages, a very long comment list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ByteBuilder.h"
#include "FlacStream.h"
#include "OggStream.h"
#include "ReadSoundTags.h"

namespace {
std::string WriteTemp(const std::string& name, const std::string& bytes) {
    const std::string path = "/tmp/velmora-bench-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::vector<std::string> Entries(std::size_t count, std::size_t valueSize) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back("FIELD" + std::to_string(i) + "=" + std::string(valueSize, 'v'));
    return entries;
}

template <class Stream>
void Load(benchmark::State& state, const std::string& path, std::size_t expected) {
    for (auto _ : state) {
        TagList tags;
        const ReadOutcome outcome = ReadTagsWith<Stream>(path, tags);
        if (!outcome.ReadWhole() || tags.size() != expected) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(tags.data());
    }
    std::remove(path.c_str());
}

void FlacWithLargePicture(benchmark::State& state) {
    using namespace bytes;
    const std::string picture(8 << 20, '\x89');
    const std::string file = "fLaC" + FlacBlock(0, FlacStreamInfo()) + FlacBlock(6, picture) +
                             FlacBlock(4, CommentBlock("bench", Entries(12, 20)), true) +
                             std::string(4096, '\xff');
    Load<TFlacStream>(state, WriteTemp("picture.flac", file), 12);
}

void OggCommentOverTenPages(benchmark::State& state) {
    using namespace bytes;
    // 17 lacing values a page, about 4 KiB, as encoders lay out header pages.
    const std::string packet = VorbisCommentPacket("bench", Entries(1, 43000));
    const std::string file = OggStream(1, {VorbisIdHeader(), packet}, 17);
    Load<TOggStream>(state, WriteTemp("pages.ogg", file), 1);
}

void FlacTenThousandEntries(benchmark::State& state) {
    using namespace bytes;
    const std::string file = "fLaC" + FlacBlock(0, FlacStreamInfo()) +
                             FlacBlock(4, CommentBlock("bench", Entries(10000, 16)), true);
    Load<TFlacStream>(state, WriteTemp("entries.flac", file), 10000);
}
}  // namespace

BENCHMARK(FlacWithLargePicture);
BENCHMARK(OggCommentOverTenPages);
BENCHMARK(FlacTenThousandEntries);
BENCHMARK_MAIN();
