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
    // file was opened and had the right signature. A failing read raises EInOutError
    // and leaves the tag list as it was.
    void LoadTagsFrom(const std::string& path);
    // Applies "--import-tag-from FILE" and "--sound-id ID" in order; arguments[0] is the
    // program. Every argument is examined, even one just taken as a value.
    void ProcessCommandLine(const QStringList& arguments);

    // The patch file name to propose in the save dialog.
    std::string ProposedPatchName() const;
    // Writes the tag list as a patch; on failure error names the file and the reason.
    bool WritePatch(const std::string& fileName, std::string& error) const;

    const std::string& SoundPath() const { return FSoundPath; }
    const std::string& SoundId() const { return FSoundId; }
    void SetSoundId(const std::string& id) { FSoundId = id; }
    TagList& Tags() { return FTags; }
    const TagList& Tags() const { return FTags; }
    // What the last load came to.
    const ReadOutcome& LastOutcome() const { return lastOutcome_; }

private:
    void LoadOggTags(const std::string& path);
    void LoadFlacTags(const std::string& path);
    void Accept(const ReadOutcome& outcome, TagList& entries);

    LoadView& view_;
    std::string FSoundPath;
    TagList FTags;
    std::string FSoundId;
    ReadOutcome lastOutcome_;
};
