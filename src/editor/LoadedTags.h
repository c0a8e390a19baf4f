#pragma once

#include <string>

#include "CommentEntries.h"
#include "FlacPictureBlocks.h"
#include "ReadOutcome.h"

// A read of a sound file's tags, before the document takes it.
struct LoadedTags {
    std::string path;
    CommentEntries entries;
    ReadOutcome outcome;
    // A FLAC file's picture blocks, read apart from its comments: whatever becomes of
    // them, the comment list's outcome is its own.
    FlacPictureBlocks pictures;

    // Whether the read gives a list to show: the whole list, or part of it with the
    // reason. A file that could not be opened, has the wrong signature or failed to
    // read gives none.
    bool replacing() const {
        return outcome.status != ReadStatus::CannotOpen &&
               outcome.status != ReadStatus::WrongSignature &&
               outcome.status != ReadStatus::IoFailed;
    }
};
