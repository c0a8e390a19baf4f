#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

// The main window's file dialogs, and what they start from the next time: the sound file
// last chosen, the folder a patch was last written to, the folder a list was last read
// from. Their texts are the main window's, and translated as such.
class FileDialogs {
public:
    explicit FileDialogs(QWidget& window) : window_(window) {}

    // Get Tag from: the sound file to read; none when the user cancels.
    std::optional<std::string> chooseSound();
    // Write Patch: the patch file to write, proposedName proposed, in a dialog over the
    // window over; none when the user cancels.
    std::optional<QString> choosePatch(const QString& proposedName, QWidget* over);
    // Compare With and Import Patch: the file to read a list from, in a fresh dialog named
    // name and titled title, starting where a list was last read from, else beside the
    // sound file shown (soundPath); none when the user cancels.
    std::optional<std::string> chooseList(const QString& name, const QString& title,
                                          const QStringList& filters, const std::string& soundPath);
    // The file patterns of the sound files the editor reads: "*.ogg *.oga …".
    static QString soundPatterns();

private:
    QFileDialog* openDialog();
    QFileDialog* saveDialog(const QString& proposedName, QWidget* over);

    QWidget& window_;
    QFileDialog* openDialog_ = nullptr;
    // The sound file last chosen in the open dialog, which reopens at it.
    QString chosenSound_;
    // Deleted with the window it stands over, which may be the Directory window.
    QPointer<QFileDialog> saveDialog_;
    QString patchFolder_;
    // The folder a list was last read from for Compare With or Import Patch.
    QString listFolder_;
};
