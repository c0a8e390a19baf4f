// The comment-block decoder on any bytes, both as a whole block and as one cut short.
#include <span>

#include "VorbisCommentTag.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool cutShort : {false, true}) {
        TagList list;
        TVorbisCommentTag tag;
        const ReadOutcome outcome = tag.ReadComments(std::span(data, size), cutShort, list);
        if (outcome.entries != list.size() && outcome.entries != 0) __builtin_trap();
        if (tag.End() > size) __builtin_trap();
    }
    return 0;
}
