/*
 * Runs the main window around one TagDocument: the grid shows it through model_, and loads,
 * imports, takes and journal restores all change it. What would drop unwritten edits first passes
 * a question from the document to maybeSave(), which may write a patch and tells the caller
 * whether to go on. The document's signals bring the title, pictures, buttons and status bar up to
 * date. The journal is optional: until keepJournals() has run journal_ is null, and code that can
 * be reached without it has to check.
 */
#include "MainWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>

#include "ChangesDialog.h"
#include "ConflictsModel.h"
#include "DialogFocus.h"
#include "DirectoryWindow.h"
#include "ErrorBoxes.h"
#include "FileDialogs.h"
#include "FileNames.h"
#include "FilePicturesPanel.h"
#include "FindBar.h"
#include "HelpDialogs.h"
#include "Icons.h"
#include "JournalKeeper.h"
#include "JournalQuestion.h"
#include "ListChangesModel.h"
#include "ListFromFile.h"
#include "ListTake.h"
#include "LocalNames.h"
#include "PatchWriting.h"
#include "ReadSoundTags.h"
#include "ScreenFit.h"
#include "StatusLine.h"
#include "TableActions.h"
#include "TagGrid.h"
#include "UnsavedEditsDialog.h"

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      model_(document_),
      fileDialogs_(*this),
      grid_(new TagGrid(this)),
      statusText_(new StatusLine(this)),
      deletedText_(new QLabel(this)),
      unprotectedText_(new QLabel(this)) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(document_.windowTitle());
    setWindowIcon(appIcon());
    move(412, 136);
    // Position and size come before fitOnScreen(), which then has the wanted geometry to work
    // from.
    resize(555, 471);
    // Before the window exists, so that the window manager takes the position as the
    // frame's; its frame is not known yet.
    fitOnScreen(*this, expectedFrameMargins(*this));
    setAcceptDrops(true);
    // The filter sees the events of the whole application, not just this window's; as a child of
    // the window it is deleted, and so removed, with it.
    QCoreApplication::instance()->installEventFilter(new DialogFocus(this));

    grid_->setObjectName(QStringLiteral("tagGrid"));
    grid_->setAccessibleName(tr("Tags"));
    grid_->setModel(&model_);
    connect(&document_, &TagDocument::modifiedChanged, this, &QWidget::setWindowModified);
    setCentralWidget(grid_);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(true);
    statusText_->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(statusText_, 1);
    deletedText_->setObjectName(QStringLiteral("deletedText"));
    statusBar()->addPermanentWidget(deletedText_);
    unprotectedText_->setObjectName(QStringLiteral("unprotectedText"));
    unprotectedText_->setVisible(false);
    statusBar()->addPermanentWidget(unprotectedText_);
    connect(&document_, &TagDocument::marksChanged, this, &MainWindow::showDeletedCount);
    connect(&document_, &TagDocument::statusMessage, this, &MainWindow::setStatusText);
    connect(grid_, &TagGrid::hint, this,
            [this](const QString& text) { statusBar()->showMessage(text, kHintTime); });

    createActions();
    createMenus();
    createToolBar();
    connect(&document_, &TagDocument::soundChanged, this, &MainWindow::showSound);
    // The shortcuts are handed over as values, so an action whose shortcut changes later needs
    // this call again.
    grid_->setMenuShortcuts(
        QList<QKeySequence>{getTagAction_->shortcut(), writePatchAction_->shortcut()} +
        openSoundAction_->shortcuts() + tableActions_->shortcutsOverEditors());
    grid_->setFocus();
}

// Members such as model_ are destroyed before QMainWindow deletes its child widgets, so without
// the explicit delete the grid would outlive its model.
MainWindow::~MainWindow() {
    // The grid goes before the model it shows, while no editor can reach the model.
    delete grid_;
}

// Starts journal keeping in folder. Expired journals are removed before the keeper takes the
// folder over, so that it does not start with them. The keeper's signals are connected here
// because it does not exist earlier, and a value still being edited is passed on to it until that
// edit ends.
void MainWindow::keepJournals(const QString& folder, int updateDelayMs) {
    JournalFolder journals(folder);
    journals.removeExpired(QDateTime::currentDateTime());
    journal_ = std::make_unique<JournalKeeper>(document_, std::move(journals), updateDelayMs);
    connect(journal_.get(), &JournalKeeper::notice, this,
            [this](const QString& text) { statusBar()->showMessage(text, kJournalNoticeTime); });
    connect(journal_.get(), &JournalKeeper::protectionChanged, this, &MainWindow::showProtection);
    // Asked once the write that found it is over.
    connect(journal_.get(), &JournalKeeper::leftJournalFound, this, &MainWindow::offerLeftJournal,
            Qt::QueuedConnection);
    connect(tableActions_, &TableActions::valueEdited, journal_.get(),
            &JournalKeeper::setPendingValue);
    connect(tableActions_, &TableActions::valueEditEnded, journal_.get(),
            &JournalKeeper::clearPendingValue);
    unsavedEditsAction_->setEnabled(true);
}

// An empty reason means that edits are protected, and hides the warning; any other text is shown
// in the tool tip and given to screen readers as the description.
void MainWindow::showProtection(const QString& reason) {
    unprotectedText_->setVisible(!reason.isEmpty());
    if (reason.isEmpty()) return;
    // Short, so that the status line never cuts it; the reason is a hover away.
    unprotectedText_->setText(tr("Edits not protected"));
    const QString whole = tr("Unsaved edits are kept in no journal: %1.").arg(reason);
    unprotectedText_->setToolTip(whole);
    unprotectedText_->setAccessibleName(tr("Edits not protected"));
    unprotectedText_->setAccessibleDescription(whole);
}

std::optional<IoProblem> MainWindow::processCommandLine(const std::vector<std::string>& arguments) {
    return document_.processCommandLine(arguments);
}

// Returns false only when the user cancels the question about unwritten edits; a failed read is
// reported here and counts as handled, so it gives true. The file is read before the question is
// asked, so a file that cannot be read costs the user neither a question nor the current list.
bool MainWindow::loadTagsFrom(const std::string& path, TagDocument::SoundIdRule soundIdRule) {
    LoadedTags loaded = document_.read(path);
    if (loaded.outcome.status == ReadStatus::IoFailed) {
        showReadError(dialogParent(this), *loaded.outcome.io);
        return true;
    }
    if (!maybeSave(document_.replaceQuestion(loaded))) return false;
    // Asked before the move, after which loaded no longer holds the answer.
    const bool replacing = loaded.replacing();
    document_.take(std::move(loaded), soundIdRule);
    if (replacing) offerLeftJournal();
    return true;
}

void MainWindow::offerLeftJournal() {
    // One question at a time: the one asked at start may still wait while a load asks.
    if (!journal_ || askingAboutJournal_) return;
    // From here on the journal is taken up: every path below has to end in restoreJournal() or
    // discard().
    const std::optional<JournalOffer> offer = journal_->takeUpLeftJournal();
    if (!offer) return;
    // The question runs its own event loop, in which a queued leftJournalFound can arrive; the
    // flag turns that call away and is reset on leaving, whichever way.
    const QScopedValueRollback asking(askingAboutJournal_, true);
    const QString file = localNameText(document_.soundPath());
    if (askAboutJournal(dialogParent(this), *offer, file) == JournalAnswer::Restore)
        restoreJournal(*offer);
    else
        journal_->discard();
}

void MainWindow::showChanges() {
    // Builds the list anew at each call, since the loaded list is asked for again after every
    // take.
    const auto loaded = [this] {
        const std::vector<std::string_view> views = document_.loadedEntryViews();
        return TagList(views.begin(), views.end());
    };
    ListChangesModel changes(loaded(), document_.entries(), tr("As loaded"), tr("As it stands"));
    ConflictsModel conflicts(journal_ ? journal_->openConflicts()
                                      : std::vector<ListMerge::Conflict>());
    ChangesDialog dialog(changes, tr("Changes"), dialogParent(this));
    dialog.showConflicts(conflicts, true);
    // The lambda uses this method's locals by reference, which holds because the dialog is
    // declared after both models and goes before them. Taking rows changes the document and the
    // conflicts, so both models are set again.
    connect(&dialog, &ChangesDialog::takeMineRequested, this,
            [&](const std::vector<std::size_t>& rows) {
                journal_->takeMine(rows);
                changes.setLists(loaded(), document_.entries());
                conflicts.setConflicts(journal_->openConflicts());
            });
    dialog.exec();
}

void MainWindow::compareWith() {
    const QString patterns = FileDialogs::soundPatterns() + QStringLiteral(" *.tag.txt");
    const std::optional<std::string> path = fileDialogs_.chooseList(
        QStringLiteral("compareWithDialog"), tr("Compare With"),
        {tr("Sound files and patches (%1)").arg(patterns), tr("All files (*)")},
        document_.soundPath());
    if (!path) return;
    const ListFromFile other = readListFrom(*path);
    // A list read only in part would show its missing entries as differences, so nothing is
    // compared.
    if (!other.readWhole()) {
        QMessageBox::critical(
            dialogParent(this), QGuiApplication::applicationDisplayName(),
            tr("Cannot compare with %1: %2").arg(localNameText(*path), other.problem));
        return;
    }
    // Each side by its file's name, or by its path where the names are the same.
    const std::string& sound = document_.soundPath();
    // With /a/song.ogg shown and /b/song.ogg chosen, both sides are named by their paths; with
    // /a/one.ogg and /b/two.ogg they are "one.ogg" and "two.ogg". Without a sound file the left
    // side is "The list".
    const bool sameName = fileNameOf(sound) == fileNameOf(*path);
    const QString mine = sound.empty() ? tr("The list")
                         : sameName    ? localNameText(sound)
                                       : localNameText(fileNameOf(sound));
    const QString theirs = localNameText(sameName ? *path : fileNameOf(*path));
    ListChangesModel changes(document_.entries(), other.entries, mine, theirs);
    // Declared after changes, so it is destroyed first. The listChanged connection below has the
    // dialog as its receiver and ends with it, so no later edit reaches a model that is gone.
    ChangesDialog dialog(changes, tr("Compare %1 with %2").arg(mine, theirs), dialogParent(this));
    dialog.offerTakes(document_.undoStack());
    // The row counts in the comparison as it stands now. The new list goes into the document, not
    // the model; listChanged then brings the model up to date.
    connect(&dialog, &ChangesDialog::takeRequested, this, [this, &changes](std::size_t row) {
        document_.replaceList(withRowTaken(viewsOf(changes.before()), viewsOf(changes.after()),
                                           changes.comparison(), row),
                              tr("Take Entry"));
    });
    connect(&dialog, &ChangesDialog::takeAllRequested, this,
            [this, &changes] { document_.replaceList(changes.after(), tr("Take All")); });
    // A take, or its undo, shows the lists compared anew.
    connect(&document_, &TagDocument::listChanged, &dialog,
            [this, &changes] { changes.setLists(document_.entries(), changes.after()); });
    dialog.exec();
}

// Replaces the list with a patch file's entries. There is no question about unwritten edits here,
// unlike loadTagsFrom(); the change goes through replaceList() under its own name. A patch that
// cannot be read whole changes nothing.
void MainWindow::importPatch() {
    const std::optional<std::string> path = fileDialogs_.chooseList(
        QStringLiteral("importPatchDialog"), tr("Import Patch"),
        {tr("patch vorbis comment (.tag.txt) (*.tag.txt)"), tr("All files (*)")},
        document_.soundPath());
    if (!path) return;
    ListFromFile patch = readPatchList(*path);
    const QString file = localNameText(*path);
    if (!patch.readWhole()) {
        QMessageBox::critical(dialogParent(this), QGuiApplication::applicationDisplayName(),
                              tr("Cannot import %1: %2").arg(file, patch.problem));
        return;
    }
    // Counted before the entries are moved away, as the message below needs the number.
    const int count = static_cast<int>(patch.entries.size());
    document_.replaceList(std::move(patch.entries), tr("Import Patch"));
    // Without a translation loaded, Qt puts the number in for %n but picks no singular, which
    // would give "1 entries"; hence the text of its own for one.
    setStatusText(count == 1 ? tr("1 entry imported from %1").arg(file)
                             : tr("%n entries imported from %1", nullptr, count).arg(file));
}

void MainWindow::showUnsavedEdits() {
    if (!journal_) return;
    UnsavedEditsDialog dialog(JournalFolder(journal_->folderPath()), dialogParent(this));
    // Both checks are needed, as the choice is dereferenced below.
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen()) return;
    restoreUnsavedEdits(*dialog.chosen());
}

// Brings the document to the sound file the journal belongs to, then restores the journal over it.
// A file that is there is read again; for a missing one the journal itself supplies the loaded
// list and the audio identity. Failures before the document takes anything leave the list as it
// was.
void MainWindow::restoreUnsavedEdits(const UnsavedEditsModel::Item& item) {
    if (!maybeSave(document_.unwrittenQuestion(TagDocument::Unwritten::Replaced))) return;
    if (item.fileThere) {
        LoadedTags loaded = document_.read(item.soundPath);
        if (loaded.outcome.status == ReadStatus::IoFailed) {
            showReadError(dialogParent(this), *loaded.outcome.io);
            return;
        }
        // This read would not replace the list, so there is nothing to restore the journal onto:
        // the document takes the outcome and the journal is not taken up.
        if (!loaded.replacing()) {
            document_.take(std::move(loaded));
            return;
        }
        document_.takeAs(std::move(loaded), item.soundId);
    } else {
        // Read before the document changes, so a journal that cannot be decoded leaves the present
        // list in place. A journal without a loaded list counts as starting from an empty one.
        const JournalDecode journal = journal_->readJournal(item.name);
        if (!journal.ok()) return;
        document_.takeListOfMissingFile(item.soundPath, item.soundId,
                                        journal.loaded.value_or(TagList()),
                                        journal.header.audioIdentity);
    }
    // Restore was asked for already, in the dialog.
    const QScopedValueRollback asking(askingAboutJournal_, true);
    // Comes after the document has taken the sound and its id; when no journal is offered, the
    // list stays as just taken.
    if (const std::optional<JournalOffer> offer = journal_->takeUpLeftJournal())
        restoreJournal(*offer);
}

void MainWindow::restoreJournal(const JournalOffer& offer) {
    journal_->restore(offer);
    // The user lands on the first entry the journal changed.
    grid_->showRow(document_.lastChangedRow());
}

// Tells the caller whether it may go on and drop the list. No question means nothing to lose, so
// true. Discard gives true, Cancel or Escape false, and Write patch only what writePatchOver()
// gives: a user who picks it and then cancels the file dialog keeps the list, and the load or
// close is called off.
bool MainWindow::maybeSave(const std::optional<QString>& question) {
    if (!question) return true;
    // The buttons say what they do in the menu's words, not Qt's "Save".
    // The question and the patch's dialogs stand over the window the user works in.
    QWidget* over = dialogParent(this);
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), *question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, over);
    box.button(QMessageBox::Save)->setText(tr("&Write patch"));
    box.button(QMessageBox::Discard)->setText(tr("&Discard"));
    box.button(QMessageBox::Cancel)->setText(tr("&Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    const int answer = box.exec();
    return answer == QMessageBox::Discard || (answer == QMessageBox::Save && writePatchOver(over));
}

void MainWindow::setStatusText(const QString& text, const QStringList& paths) {
    statusText_->setMessage(text, paths);
}

// Run on soundChanged, so that what depends on the sound file changes together; a list without a
// sound path has no directory to view.
void MainWindow::showSound() {
    setWindowTitle(document_.windowTitle());
    filePictures_.setPictures(document_.filePictures());
    openSoundButton_->setEnabled(document_.canOpenSound());
    viewDirectoryAction_->setEnabled(!document_.soundPath().empty());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // resetting the column widths then would undo the user's own.
    if (event->spontaneous()) return;
    grid_->applyStartWidths();
    document_.forgetTypedTexts();
}

void MainWindow::newList() {
    if (!maybeSave(document_.unwrittenQuestion(TagDocument::Unwritten::Emptied))) return;
    document_.clearEntries();
}

// No deleted entries leave the text empty, 1 takes the singular text, and 3 gives "3 entries
// deleted".
void MainWindow::showDeletedCount() {
    const int deleted = document_.deletedCount();
    deletedText_->setText(deleted == 0   ? QString()
                          : deleted == 1 ? tr("1 entry deleted")
                                         : tr("%n entries deleted", nullptr, deleted));
}

void MainWindow::getTagFrom() {
    // The result is not needed: on a cancelled question the list simply stays.
    if (const std::optional<std::string> chosen = fileDialogs_.chooseSound())
        loadTagsFrom(*chosen, TagDocument::SoundIdRule::ClearWhenReplaced);
}

bool MainWindow::writePatch() { return writePatchOver(dialogParent(this)); }

// Drives PatchWriting until it is finished, as it holds the steps and this method only the
// dialogs. Each round either answers its question or gives it a file name, and then looks at the
// state again, so a question may follow the choice of a file. Returns true only when the patch was
// written, which maybeSave() relies on. The boxes stand over the window given.
bool MainWindow::writePatchOver(QWidget* over) {
    PatchWriting writing(document_);
    QString patchFile;
    while (!writing.finished()) {
        if (writing.state() == PatchWriting::State::Asking) {
            // No is the default, and closing the box counts as No too, so only a deliberate Yes
            // goes ahead.
            writing.answer(QMessageBox::warning(over, QGuiApplication::applicationDisplayName(),
                                                writing.question().text,
                                                QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::No) == QMessageBox::Yes);
            continue;
        }
        const std::optional<QString> chosen =
            fileDialogs_.choosePatch(localNameText(writing.proposedName()), over);
        // Cancelling is told to writing rather than returned at once, so that its final state and
        // message are handled below with the others.
        if (!chosen) {
            writing.cancel();
            continue;
        }
        patchFile = *chosen;
        writing.chooseFile(patchFile);
    }
    // A patch not written gets a passing message in the status bar, while a refusal or a failure
    // gets a box that the user has to close.
    switch (writing.state()) {
        case PatchWriting::State::Written:
            setStatusText(writing.message(), {patchFile});
            return true;
        case PatchWriting::State::NotWritten:
            statusBar()->showMessage(writing.message(), kNotWrittenMessageTime);
            return false;
        case PatchWriting::State::Refused:
        case PatchWriting::State::Failed:
            QMessageBox::critical(over, QGuiApplication::applicationDisplayName(),
                                  writing.message());
            return false;
        default:
            return false;
    }
}

void MainWindow::openSound() {
    // The desktop picks the handler; no shell sees the path.
    const std::string& path = document_.soundPath();
    if (path.empty()) return;
    // A relative path, as a command line may give, is made absolute, since a file URL has no
    // working directory to start from.
    const QString file = QFileInfo(localNameText(path)).absoluteFilePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
        setStatusText(
            tr("Cannot open %1: no application is set to open this kind of file").arg(file),
            {file});
    }
}

void MainWindow::viewDirectory() {
    // Without a directory window this does nothing.
    if (directoryWindow_) directoryWindow_->showDirectory(directoryOf(document_.soundPath()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Cancel, or a patch that was not written, keeps the window open and its journal going.
    if (!maybeSave(document_.unwrittenQuestion(TagDocument::Unwritten::Closed))) {
        event->ignore();
        return;
    }
    // Only once the close is certain: the journal must not be ended as a normal close while the
    // user can still call it off.
    if (journal_) journal_->closeNormally();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first item counts: with three files dragged, the first decides whether the drop is
    // accepted and is the one loaded.
    if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Checked again here, because first() must not be called on an empty list.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // As Get Tag from: a file chosen by the user has no sound id.
    loadTagsFrom(localNameBytes(urls.first().toLocalFile()),
                 TagDocument::SoundIdRule::ClearWhenReplaced);
}
