#pragma once

#include <QStringList>
#include <string>

#include "LoadView.h"
#include "ReadOutcome.h"
#include "TagList.h"

// The editor state a main window owns: the sound path, the tag list and the sound id,
// and the operations that fill them.
class TagEditor {
public:
    explicit TagEditor(LoadView& view) : view_(view) {}

    // Reads the tags of path with the reader its extension names. The status line and
    // the sound path name path whatever happens; the tag list changes only when the
    // file was opened and had the right signature. A failing read raises IoError
    // and leaves the tag list as it was.
    void loadTagsFrom(const std::string& path);
    // Applies "--import-tag-from FILE" and "--sound-id ID" in order; arguments[0] is the
    // program. Every argument is examined, even one just taken as a value.
    void processCommandLine(const QStringList& arguments);

    // The patch file name to propose in the save dialog.
    std::string proposedPatchName() const;
    // Writes the tag list as a patch; on failure error names the file and the reason.
    bool writePatch(const std::string& fileName, std::string& error) const;

    const std::string& soundPath() const { return soundPath_; }
    const std::string& soundId() const { return soundId_; }
    void setSoundId(const std::string& id) { soundId_ = id; }
    TagList& tags() { return tags_; }
    const TagList& tags() const { return tags_; }
    // What the last load came to.
    const ReadOutcome& lastOutcome() const { return lastOutcome_; }

private:
    LoadView& view_;
    std::string soundPath_;
    TagList tags_;
    std::string soundId_;
    ReadOutcome lastOutcome_;
};
