// Runs a fuzz target once on each file named and on each file in the folders named,
// without libFuzzer, so that the tests replay the seed corpus through every target. The
// exit status is 1 when a name is missing or no input was found: a corpus that went
// astray must not pass as one that passed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
namespace fs = std::filesystem;

bool replay(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

// The regular files a name stands for, in name order so that every run is the same.
std::vector<fs::path> filesOf(const fs::path& name) {
    if (!fs::is_directory(name)) return {name};
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(name)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : filesOf(argv[i])) {
            if (!replay(file)) {
                std::cerr << file.string() << ": cannot be read\n";
                return 1;
            }
            ++inputs;
        }
    }
    std::cout << inputs << " inputs replayed\n";
    return inputs == 0 ? 1 : 0;
}
