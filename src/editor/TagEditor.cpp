#include "TagEditor.h"

#include <QFile>

#include "FileNames.h"
#include "FlacReader.h"
#include "LineFile.h"
#include "OggReader.h"
#include "PatchName.h"
#include "ReadSoundTags.h"

namespace {
const QString kStatusPrefix = QStringLiteral("Tag from ");

std::string local8Bit(const QString& argument) { return QFile::encodeName(argument).toStdString(); }
}  // namespace

void TagEditor::loadTagsFrom(const std::string& path) {
    const SoundFormat format = soundFormatForExtension(lowerCaseAscii(extensionOf(path)));
    const QString status = kStatusPrefix + QFile::decodeName(QByteArray::fromStdString(path));
    view_.setStatusText(status);
    soundPath_ = path;
    view_.enableOpenSound();
    lastOutcome_ = {ReadStatus::WrongSignature, 0, "not an Ogg or FLAC file name"};
    if (format == SoundFormat::Ogg) LoadOggTags(path);
    if (format == SoundFormat::Flac) LoadFlacTags(path);
    if (format != SoundFormat::Unknown && !lastOutcome_.readWhole()) {
        // A load that did not read the whole list must never pass for one that did.
        view_.setStatusText(status + QStringLiteral(" \u2014 ") +
                            QString::fromStdString(lastOutcome_.describe()));
    }
}

void TagEditor::LoadOggTags(const std::string& path) {
    TagList entries;
    accept(readTagsWith<OggReader>(path, entries), entries);
}

void TagEditor::LoadFlacTags(const std::string& path) {
    TagList entries;
    accept(readTagsWith<FlacReader>(path, entries), entries);
}

void TagEditor::accept(const ReadOutcome& outcome, TagList& entries) {
    lastOutcome_ = outcome;
    if (outcome.status == ReadStatus::CannotOpen || outcome.status == ReadStatus::WrongSignature)
        return;
    tags_.swap(entries);
    view_.refreshTable();
}

void TagEditor::processCommandLine(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const std::string value =
            i + 1 < arguments.size() ? local8Bit(arguments[i + 1]) : std::string();
        if (argument == QLatin1String("--import-tag-from")) loadTagsFrom(value);
        if (argument == QLatin1String("--sound-id")) soundId_ = value;
    }
}

std::string TagEditor::proposedPatchName() const {
    return ::proposedPatchName(soundPath_, soundId_);
}

bool TagEditor::writePatch(const std::string& fileName, std::string& error) const {
    return saveLinesToFile(fileName, tags_, error);
}
