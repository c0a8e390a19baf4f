/*
 * Loads a sound file's tags into the list the window shows, and draws from that state the patch's
 * name, the warnings to ask before writing and the patch itself. A load reads into a local list
 * and touches the members only once something was read and the view has agreed, so that path, list
 * and outcome change together. The name and the warnings therefore speak of the file whose tags
 * are shown, not of the last one tried.
 */
#include "TagEditor.h"

#include <QCoreApplication>

#include "CommentSizeWarning.h"
#include "LineFile.h"
#include "LocalNames.h"
#include "PatchName.h"
#include "ReadSoundTags.h"

namespace {
QString reasonSuffix(const ReadOutcome& outcome) {
    return QStringLiteral(" \u2014 ") + QString::fromStdString(outcome.describe());
}

// Only these two statuses keep the old list; any other outcome, a partial read included, goes on
// to replace it.
bool readsNothing(const ReadOutcome& outcome) {
    return outcome.status == ReadStatus::CannotOpen || outcome.status == ReadStatus::WrongSignature;
}
}  // namespace

TagEditor::LoadResult TagEditor::loadTagsFrom(const std::string& path, SoundId soundIdRule) {
    TagList entries;
    const ReadOutcome outcome = readSoundTags(soundFormatOf(path), path, entries);
    QString status =
        QCoreApplication::translate("TagEditor", "Tag from %1").arg(localNameText(path));
    if (readsNothing(outcome)) {
        status += reasonSuffix(outcome);
        // Left out when the file shown is itself the one that failed to load again.
        if (!soundPath_.empty() && soundPath_ != path) {
            status +=
                QCoreApplication::translate("TagEditor", "; the tags shown are still those of %1")
                    .arg(localNameText(soundPath_));
        }
        view_.setStatusText(status);
        view_.enableOpenSound();
        return LoadResult::Kept;
    }
    // Asked only after the read, so that a file that gives nothing raises no question; declining
    // leaves the status line and the members as they were.
    if (!view_.confirmReplace()) return LoadResult::Cancelled;
    // A load that did not read the whole list must never pass for one that did.
    if (!outcome.readWhole()) status += reasonSuffix(outcome);
    if (outcome.readWhole() && !outcome.vendor)
        status += QStringLiteral(" \u2014 ") +
                  QCoreApplication::translate("TagEditor", "no comment block");
    view_.setStatusText(status);
    soundPath_ = path;
    if (soundIdRule == SoundId::ClearWhenReplaced) soundId_.clear();
    lastOutcome_ = outcome;
    // The old list leaves with the local one; the view is refreshed only after this, when all
    // members agree.
    tags_.swap(entries);
    view_.enableOpenSound();
    view_.refreshTable();
    return LoadResult::Replaced;
}

void TagEditor::processCommandLine(const std::vector<std::string>& arguments) {
    // "velmora FILE" opens FILE, as desktops and other editors start a program; only
    // alone, so that a caller's options keep their meaning whatever follows them.
    if (arguments.size() == 2 && !arguments[1].empty() && arguments[1].front() != '-') {
        loadTagsFrom(arguments[1]);
        return;
    }
    // Steps by one, not past the value: "--sound-id --import-tag-from a.flac" makes
    // "--import-tag-from" the sound id and then also loads a.flac. An option at the end gets an
    // empty value, and of two sound ids the later stays.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
        if (argument == "--import-tag-from") loadTagsFrom(value);
        if (argument == "--sound-id") soundId_ = value;
    }
}

std::string TagEditor::proposedPatchName() const {
    return ::proposedPatchName(soundPath_, soundId_);
}

QString TagEditor::partialListWarning() const {
    if (lastOutcome_.readWhole()) return {};
    const int shown = static_cast<int>(tags_.size());
    const QString reason = QString::fromStdString(lastOutcome_.describe());
    // One entry has a sentence of its own, as %n alone gives "1 entries" where no translation is
    // loaded.
    const QString entries =
        shown == 1
            ? QCoreApplication::translate("TagEditor", "the 1 entry shown")
            : QCoreApplication::translate("TagEditor", "the %n entries shown", nullptr, shown);
    return QCoreApplication::translate("TagEditor",
                                       "The tags of %1 were not read whole (%2). The patch will "
                                       "hold only %3. Write the patch anyway?")
        .arg(localNameText(soundPath_), reason, entries);
}

QString TagEditor::commentSizeWarning() const {
    return ::commentSizeWarning(soundFormatOf(soundPath_), lastOutcome_.vendor.value_or(""), tags_);
}

bool TagEditor::writePatch(const std::string& fileName, std::string& error) const {
    return saveLinesToFile(fileName, tags_, error);
}
