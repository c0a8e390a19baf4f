#include "TagEditor.h"

#include <QFile>

#include "FileNames.h"
#include "FlacStream.h"
#include "LineFile.h"
#include "OggStream.h"
#include "PatchName.h"
#include "ReadSoundTags.h"

namespace {
const QString kStatusPrefix = QStringLiteral("Tag from ");

std::string Local8Bit(const QString& argument) { return QFile::encodeName(argument).toStdString(); }
}  // namespace

void TagEditor::LoadTagsFrom(const std::string& path) {
    const SoundFormat format = SoundFormatForExtension(LowerCaseAscii(ExtractFileExt(path)));
    const QString status = kStatusPrefix + QFile::decodeName(QByteArray::fromStdString(path));
    view_.SetStatusText(status);
    FSoundPath = path;
    view_.EnableOpenSound();
    lastOutcome_ = {ReadStatus::WrongSignature, 0, "not an Ogg or FLAC file name"};
    if (format == SoundFormat::Ogg) LoadOggTags(path);
    if (format == SoundFormat::Flac) LoadFlacTags(path);
    if (format != SoundFormat::Unknown && !lastOutcome_.ReadWhole()) {
        // A load that did not read the whole list must never pass for one that did.
        view_.SetStatusText(status + QStringLiteral(" \u2014 ") +
                            QString::fromStdString(lastOutcome_.Describe()));
    }
}

void TagEditor::LoadOggTags(const std::string& path) {
    TagList entries;
    Accept(ReadTagsWith<TOggStream>(path, entries), entries);
}

void TagEditor::LoadFlacTags(const std::string& path) {
    TagList entries;
    Accept(ReadTagsWith<TFlacStream>(path, entries), entries);
}

void TagEditor::Accept(const ReadOutcome& outcome, TagList& entries) {
    lastOutcome_ = outcome;
    if (outcome.status == ReadStatus::CannotOpen || outcome.status == ReadStatus::WrongSignature)
        return;
    FTags.swap(entries);
    view_.RefreshTable();
}

void TagEditor::ProcessCommandLine(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const std::string value =
            i + 1 < arguments.size() ? Local8Bit(arguments[i + 1]) : std::string();
        if (argument == QLatin1String("--import-tag-from")) LoadTagsFrom(value);
        if (argument == QLatin1String("--sound-id")) FSoundId = value;
    }
}

std::string TagEditor::ProposedPatchName() const {
    return ::ProposedPatchName(FSoundPath, FSoundId);
}

bool TagEditor::WritePatch(const std::string& fileName, std::string& error) const {
    return SaveLinesToFile(fileName, FTags, error);
}
