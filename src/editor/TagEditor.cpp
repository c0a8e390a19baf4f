#include "TagEditor.h"

#include <QFile>

#include "LineFile.h"
#include "PatchName.h"
#include "ReadSoundTags.h"

namespace {
const QString kStatusPrefix = QStringLiteral("Tag from ");

std::string local8Bit(const QString& argument) { return QFile::encodeName(argument).toStdString(); }
}  // namespace

void TagEditor::loadTagsFrom(const std::string& path) {
    const SoundFormat format = soundFormatOf(path);
    const QString status = kStatusPrefix + QFile::decodeName(QByteArray::fromStdString(path));
    view_.setStatusText(status);
    soundPath_ = path;
    view_.enableOpenSound();
    TagList entries;
    lastOutcome_ = readSoundTags(format, path, entries);
    if (format == SoundFormat::Unknown) return;
    if (!lastOutcome_.readWhole()) {
        // A load that did not read the whole list must never pass for one that did.
        view_.setStatusText(status + QStringLiteral(" \u2014 ") +
                            QString::fromStdString(lastOutcome_.describe()));
    }
    if (lastOutcome_.status == ReadStatus::CannotOpen ||
        lastOutcome_.status == ReadStatus::WrongSignature)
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
