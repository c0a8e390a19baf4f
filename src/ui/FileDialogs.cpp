#include "FileDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "LocalNames.h"
#include "ReadSoundTags.h"

QString FileDialogs::soundPatterns() {
    QStringList patterns;
    for (const auto& known : kSoundExtensions)
        patterns << QLatin1Char('*') + QString::fromLatin1(known.extension.data(),
                                                           qsizetype(known.extension.size()));
    return patterns.join(QLatin1Char(' '));
}

std::optional<std::string> FileDialogs::chooseSound() {
    QFileDialog* dialog = openDialog();
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!chosenSound_.isEmpty()) dialog->selectFile(chosenSound_);
    if (name) name->selectAll();
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // A list of names left up would float over the table and take the next click.
    if (name && name->completer()) name->completer()->popup()->hide();
    if (!accepted) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    chosenSound_ = chosen.first();
    return localNameBytes(chosenSound_);
}

std::optional<QString> FileDialogs::choosePatch(const QString& proposedName, QWidget* over) {
    QFileDialog* dialog = saveDialog(proposedName, over);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    const QStringList chosen = dialog->selectedFiles();
    if (!accepted || chosen.isEmpty()) return std::nullopt;
    patchFolder_ = dialog->directory().absolutePath();
    return chosen.first();
}

std::optional<std::string> FileDialogs::chooseList(const QString& name, const QString& title,
                                                   const QStringList& filters,
                                                   const std::string& soundPath) {
    QFileDialog dialog(&window_);
    dialog.setObjectName(name);
    dialog.setWindowTitle(title);
    // Qt's own dialog, as for Get Tag from, so that it behaves alike on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (!listFolder_.isEmpty())
        dialog.setDirectory(listFolder_);
    else if (!soundPath.empty())
        dialog.setDirectory(QFileInfo(localNameText(soundPath)).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    listFolder_ = dialog.directory().absolutePath();
    return localNameBytes(dialog.selectedFiles().first());
}

// The dialogs are built when first used: they cost more to build than the rest of the
// window, and many sessions never open one.
QFileDialog* FileDialogs::openDialog() {
    if (openDialog_) return openDialog_;
    openDialog_ = new QFileDialog(&window_);
    openDialog_->setObjectName(QStringLiteral("openDialog"));
    // Qt's own dialog on every desktop: it reopens at the name last chosen, selected so
    // that typing replaces it, which a desktop's native dialog does not promise.
    openDialog_->setOption(QFileDialog::DontUseNativeDialog);
    // The filter reads as its name alone, without the patterns Qt would add to it.
    openDialog_->setOption(QFileDialog::HideNameFilterDetails);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed for a file that does not exist still goes to loading.
    openDialog_->setFileMode(QFileDialog::AnyFile);
    openDialog_->setNameFilter(
        QCoreApplication::translate("MainWindow", "Ogg & Flac audio files (%1)")
            .arg(soundPatterns()));
    return openDialog_;
}

// A fresh dialog each time, so that it shows exactly the name proposed (an empty one
// included), in the folder last written to.
QFileDialog* FileDialogs::saveDialog(const QString& proposedName, QWidget* over) {
    // Over the window the user works in (the Directory window's question may have asked
    // for it), which has the keyboard again once the dialog closes; never over the dialog
    // it replaces.
    if (!over || (saveDialog_ && (over == saveDialog_ || saveDialog_->isAncestorOf(over))))
        over = &window_;
    delete saveDialog_;
    saveDialog_ = new QFileDialog(over);
    saveDialog_->setObjectName(QStringLiteral("saveDialog"));
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    // The dialog would ask about a patch too, which is replaced without a question; the
    // window asks about any other file once it is chosen.
    saveDialog_->setOption(QFileDialog::DontConfirmOverwrite);
    saveDialog_->setOption(QFileDialog::HideNameFilterDetails);
    saveDialog_->setNameFilter(
        QCoreApplication::translate("MainWindow", "patch vorbis comment (.tag.txt) (*.tag.txt)"));
    saveDialog_->setDefaultSuffix(QStringLiteral("tag.txt"));
    if (!patchFolder_.isEmpty()) saveDialog_->setDirectory(patchFolder_);
    if (!proposedName.isEmpty()) saveDialog_->selectFile(proposedName);
    return saveDialog_;
}
