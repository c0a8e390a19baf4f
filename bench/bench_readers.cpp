// Loads per second of the files where a careless reader is slow: a picture ahead of the
// comments, a comment packet over many pages, a very long comment list.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "ByteBuilder.h"
#include "FlacReader.h"
#include "OggReader.h"
#include "ReadSoundTags.h"

namespace {
// The process id keeps two runs at once from sharing a file. The stream is a temporary, closed at
// the end of its statement, so the bytes are written out before the path is returned.
std::string writeTemp(const std::string& name, const std::string& bytes) {
    const std::string path = "/tmp/velmora-bench-" + std::to_string(::getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The index makes each name different: a count of 1 and a valueSize of 43000 give one entry,
// "FIELD0=" and 43,000 letters, 43,007 bytes.
std::vector<std::string> makeEntries(std::size_t count, std::size_t valueSize) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < count; ++i)
        entries.push_back("FIELD" + std::to_string(i) + "=" + std::string(valueSize, 'v'));
    return entries;
}

template <class Stream>
void load(benchmark::State& state, const std::string& path, std::size_t expected) {
    // The list is new in each pass, so its size is that of one load and can be held against
    // expected; building and freeing it are timed too.
    for (auto _ : state) {
        TagList tags;
        const ReadOutcome outcome = readTagsWith<Stream>(path, tags);
        if (!outcome.readWhole() || tags.size() != expected) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(tags.data());
    }
    // The file goes once the loop ends, so a benchmark function has to write it again each time it
    // is called.
    std::remove(path.c_str());
}

void flacWithLargePicture(benchmark::State& state) {
    using namespace bytes;
    // 8 MiB fits the 24-bit length of a FLAC block, and the reader has to get past it to reach the
    // comments.
    const std::string picture(8 << 20, '\x89');
    const std::string file = "fLaC" + flacBlock(0, flacStreamInfo()) + flacBlock(6, picture) +
                             flacBlock(4, commentBlock("bench", makeEntries(12, 20)), true) +
                             std::string(4096, '\xff');
    load<FlacReader>(state, writeTemp("picture.flac", file), 12);
}

// A page of 17 full lacing values carries 17 × 255 = 4,335 bytes, so the 43,000-byte value spreads
// over ten pages.
void oggCommentOverTenPages(benchmark::State& state) {
    using namespace bytes;
    // 17 lacing values a page, about 4 KiB, as encoders lay out header pages.
    const std::string file = oggFile(OggCodec::Vorbis, makeEntries(1, 43000), "bench", 17);
    load<OggReader>(state, writeTemp("pages.ogg", file), 1);
}

// Entries run from 23 to 26 bytes, so the work per entry outweighs the copying of long values.
void flacTenThousandEntries(benchmark::State& state) {
    using namespace bytes;
    const std::string file = flacFile(makeEntries(10000, 16), "bench");
    load<FlacReader>(state, writeTemp("entries.flac", file), 10000);
}
}  // namespace

BENCHMARK(flacWithLargePicture);
BENCHMARK(oggCommentOverTenPages);
BENCHMARK(flacTenThousandEntries);
BENCHMARK_MAIN();
