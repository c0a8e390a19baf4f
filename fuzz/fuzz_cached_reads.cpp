// Reads from memory alone (CachedReadsOnly) of a file on a disk's file system, some of it
// out of memory: a read raises WouldWait, and is asked again until the bytes have come,
// however far it had got; once it gets through it gives what a read that may wait gives.
//
// The input is the sound file: FLAC when it starts with "fLaC" or an ID3v2 tag, Ogg
// otherwise. When its last byte has the top bit set, the file's pages from page N on (N
// its low seven bits) are taken out of memory before the read.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "CachedReadsOnly.h"
#include "InputFile.h"
#include "ReadSoundTags.h"

namespace {
bool sameEntries(const CommentEntries& a, const CommentEntries& b) {
    if (a.size() != b.size()) return false;
    auto other = b.begin();
    for (const std::string_view entry : a) {
        if (entry != *other) return false;
        ++other;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputFile file(data, size, InputFile::Where::Disk);
    if (!file.valid()) return 0;
    if (size > 0 && (data[size - 1] & 0x80) != 0)
        file.evictFrom(static_cast<off_t>(data[size - 1] & 0x7F) * 4096);
    const bool flac =
        size >= 4 && (std::memcmp(data, "fLaC", 4) == 0 || std::memcmp(data, "ID3", 3) == 0);
    const SoundFormat format = flac ? SoundFormat::Flac : SoundFormat::Ogg;

    CommentEntries fromMemory;
    ReadOutcome cached;
    bool read = false;
    // Each refusal has asked for the bytes; they come within milliseconds from a local disk.
    for (int tries = 0; !read && tries < 200; ++tries) {
        try {
            const CachedReadsOnly inMemory;
            cached = readSoundComments(format, file.path(), fromMemory);
            read = true;
        } catch (const WouldWait&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (!read) return 0;
    CommentEntries waited;
    const ReadOutcome expected = readSoundComments(format, file.path(), waited);
    if (cached.status != expected.status || cached.detail != expected.detail ||
        cached.vendor != expected.vendor || cached.audioIdentity != expected.audioIdentity ||
        !sameEntries(fromMemory, waited)) {
        __builtin_trap();
    }
    return 0;
}
