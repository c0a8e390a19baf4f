// Reads the Vorbis comments of each file named with TagLib, audio properties left
// unread, and touches every field: the comparison for velmora-tags.
#include <taglib/flacfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {
// The extension is matched by case, and any other name, or one without a dot, is opened as Ogg
// Vorbis.
std::unique_ptr<TagLib::File> open(const std::string& path) {
    const auto dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
    if (extension == ".flac") return std::make_unique<TagLib::FLAC::File>(path.c_str(), false);
    if (extension == ".opus") return std::make_unique<TagLib::Ogg::Opus::File>(path.c_str(), false);
    return std::make_unique<TagLib::Ogg::Vorbis::File>(path.c_str(), false);
}

// A FLAC file can carry ID3 tags as well, so its tag() is a combined one and the cast below would
// give null; xiphComment() is asked instead, and is null when the file has no comment block.
TagLib::Ogg::XiphComment* commentsOf(TagLib::File& file) {
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(&file)) return flac->xiphComment();
    return dynamic_cast<TagLib::Ogg::XiphComment*>(file.tag());
}
}  // namespace

int main(int argc, char** argv) {
    unsigned long long bytes = 0;
    for (int i = 1; i < argc; ++i) {
        const auto file = open(argv[i]);
        const auto* comments = file->isValid() ? commentsOf(*file) : nullptr;
        if (!comments) continue;
        // A field name counts once for each of its values: ARTIST with "A" and "BC" adds (6 + 1) +
        // (6 + 2) = 15.
        for (const auto& [field, values] : comments->fieldListMap()) {
            for (const auto& value : values) bytes += field.size() + value.size();
        }
    }
    std::printf("%llu\n", bytes);
    return 0;
}
