// The comment-block decoder on any bytes, both as a whole block and as one cut short.
#include <span>

#include "CommentBlockReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool cutShort : {false, true}) {
        TagList list;
        CommentBlockReader tag;
        const ReadOutcome outcome = tag.readComments(std::span(data, size), cutShort, list);
        if (outcome.entries != list.size() && outcome.entries != 0) __builtin_trap();
        if (tag.end() > size) __builtin_trap();
    }
    return 0;
}
