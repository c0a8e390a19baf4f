#pragma once

#include <QString>
#include <string>
#include <vector>

#include "LoadView.h"
#include "ReadOutcome.h"
#include "TagList.h"

// The editor state a main window owns: the sound path, the tag list and the sound id,
// and the operations that fill them.
class TagEditor {
public:
    enum class LoadResult {
        Replaced,   // the file's tags (or as many as could be read) replaced the list
        Kept,       // nothing could be read; the list and the file it came from stay
        Cancelled,  // the window declined to replace an edited list
    };
    // A file the user picks is a new sound: a sound id given by the caller no longer names
    // it once its tags are shown.
    enum class SoundId { Keep, ClearWhenReplaced };

    explicit TagEditor(LoadView& view) : view_(view) {}

    // Reads the tags of path with the reader its extension names. When anything was read
    // (the whole list, or part of it with the reason on the status line), and the view
    // agrees, it replaces the tag list and path becomes the sound path. When nothing
    // could be read, the status line says why and the list, the sound path and the
    // sound id stay, so that a patch is only ever proposed for the file shown. A failing
    // read raises IoError and changes nothing.
    LoadResult loadTagsFrom(const std::string& path, SoundId soundIdRule = SoundId::Keep);
    // Applies "--import-tag-from FILE" and "--sound-id ID" in order, on the arguments'
    // own bytes; arguments[0] is the program. Every argument is examined, even one just
    // taken as a value. A single argument that is not an option (does not start with
    // "-") is a file to load, as with --import-tag-from.
    void processCommandLine(const std::vector<std::string>& arguments);

    // The patch file name to propose in the save dialog.
    std::string proposedPatchName() const;
    // The question to ask before writing a patch from a list that was not read whole;
    // empty when it was.
    QString partialListWarning() const;
    // The question to ask before writing a patch the sound file could not take back, as
    // its comments would be too large for it; empty when they fit.
    QString commentSizeWarning() const;
    // Writes the tag list as a patch; on failure error names the file and the reason.
    bool writePatch(const std::string& fileName, std::string& error) const;

    const std::string& soundPath() const { return soundPath_; }
    const std::string& soundId() const { return soundId_; }
    TagList& tags() { return tags_; }
    const TagList& tags() const { return tags_; }
    // What the load of the list shown came to.
    const ReadOutcome& lastOutcome() const { return lastOutcome_; }

private:
    LoadView& view_;
    std::string soundPath_;
    TagList tags_;
    std::string soundId_;
    ReadOutcome lastOutcome_;
};
