#include "MainWindow.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "DirectoryWindow.h"
#include "ErrorBoxes.h"
#include "FileNames.h"
#include "Icons.h"
#include "IoError.h"
#include "TagGrid.h"

namespace {
QString FromLocal(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
std::string ToLocal(const QString& text) { return QFile::encodeName(text).toStdString(); }

bool HoldsLineBreak(const std::string& entry) {
    return entry.find_first_of("\r\n") != std::string::npos;
}
}  // namespace

Tfmain::Tfmain(QWidget* parent)
    : QMainWindow(parent),
      editor_(*this),
      model_(editor_.Tags()),
      StringGrid1(new TagGrid(this)),
      statusText_(new QLabel(this)) {
    setObjectName(QStringLiteral("fmain"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(AppIcon());
    move(412, 136);
    resize(555, 471);
    setAcceptDrops(true);

    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setModel(&model_);
    setCentralWidget(StringGrid1);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(true);
    statusText_->setObjectName(QStringLiteral("StatusText"));
    statusBar()->addWidget(statusText_, 1);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateDialogs();
    StringGrid1->SetMenuShortcuts({Open1->shortcut(), Writepatch1->shortcut(), Delete1->shortcut(),
                                   InsertRow1->shortcut(), OpenSound1->shortcuts().value(0),
                                   OpenSound1->shortcuts().value(1)});
    StringGrid1->setFocus();
}

Tfmain::~Tfmain() {
    // The grid goes before the model it shows, while no editor can reach the model.
    delete StringGrid1;
}

void Tfmain::CreateActions() {
    auto action = [this](const QString& name, const QString& caption,
                         const QKeySequence& shortcut) {
        auto* created = new QAction(caption, this);
        created->setObjectName(name);
        created->setShortcut(shortcut);
        return created;
    };
    New1 = action(QStringLiteral("New1"), QStringLiteral("New"), {});
    Open1 = action(QStringLiteral("Open1"), QStringLiteral("Get Tag from"),
                   QKeySequence(Qt::CTRL | Qt::Key_O));
    Writepatch1 = action(QStringLiteral("Writepatch1"), QStringLiteral("Write patch"),
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    OpenSound1 = action(QStringLiteral("OpenSound1"), QStringLiteral("Open Sound"), {});
    OpenSound1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    ViewDirectory1 = action(QStringLiteral("ViewDirectory1"), QStringLiteral("View Directory"), {});
    ViewDirectory1->setEnabled(false);
    Delete1 = action(QStringLiteral("Delete1"), QStringLiteral("Delete Row"),
                     QKeySequence(Qt::CTRL | Qt::Key_Delete));
    InsertRow1 = action(QStringLiteral("InsertRow1"), QStringLiteral("Insert Row"),
                        QKeySequence(Qt::CTRL | Qt::Key_I));

    connect(New1, &QAction::triggered, this, &Tfmain::New1Click);
    connect(Open1, &QAction::triggered, this, &Tfmain::Open1Click);
    connect(Writepatch1, &QAction::triggered, this, &Tfmain::Writepatch1Click);
    connect(OpenSound1, &QAction::triggered, this, &Tfmain::OpenSound1Click);
    connect(ViewDirectory1, &QAction::triggered, this, &Tfmain::ViewDirectory1Click);
    connect(Delete1, &QAction::triggered, this, &Tfmain::Delete1Click);
    connect(InsertRow1, &QAction::triggered, this, &Tfmain::InsertRow1Click);
}

void Tfmain::CreateMenus() {
    File1 = menuBar()->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    File1->addActions({New1, Open1, Writepatch1, OpenSound1});
    File1->addSeparator()->setObjectName(QStringLiteral("N1"));
    File1->addAction(ViewDirectory1);
    connect(File1, &QMenu::aboutToShow, this, &Tfmain::File1Click);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addActions({Delete1, InsertRow1});
}

QToolButton* Tfmain::AddToolButton(const QString& name, const QString& icon, QAction* action) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(ThemeIcon(icon));
    button->setToolTip(action->text());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    findChild<QToolBar*>(QStringLiteral("ToolBar1"))->addWidget(button);
    return button;
}

void Tfmain::CreateToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    // The first two buttons both run Get Tag from.
    AddToolButton(QStringLiteral("ToolButton1"), QStringLiteral("document-new"), Open1);
    AddToolButton(QStringLiteral("ToolButton4"), QStringLiteral("document-open"), Open1);
    AddToolButton(QStringLiteral("ToolButton3"), QStringLiteral("document-save"), Writepatch1);
    bar->addSeparator()->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton5 = AddToolButton(QStringLiteral("ToolButton5"), QStringLiteral("audio-volume-high"),
                                OpenSound1);
    ToolButton5->setEnabled(false);
}

void Tfmain::CreateDialogs() {
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed for a file that does not exist still goes to loading.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setNameFilter(
        QStringLiteral("Ogg & Flac audio files (*.ogg *.flac *.oga *.opus *.spx)"));

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    SaveDialog1->setNameFilter(QStringLiteral("patch vorbis comment (.tag.txt) (*.tag.txt)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("tag.txt"));
}

void Tfmain::ProcessCommandLine(const QStringList& arguments) {
    editor_.ProcessCommandLine(arguments);
    File1Click();
}

void Tfmain::LoadTagsFrom(const std::string& path) {
    try {
        editor_.LoadTagsFrom(path);
    } catch (const EInOutError& error) {
        ShowReadError(this, error);
    }
    File1Click();
}

void Tfmain::SetStatusText(const QString& text) { statusText_->setText(text); }

void Tfmain::EnableOpenSound() { ToolButton5->setEnabled(true); }

void Tfmain::RefreshTable() {
    // A load replaces the list: there are no edits of it yet.
    model_.Refresh();
    model_.ClearModified();
}

void Tfmain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (event->spontaneous()) return;
    StringGrid1->SetColumnWidths(TagTableModel::kFieldWidth, TagTableModel::kValueWidth);
    model_.Refresh();
}

void Tfmain::New1Click() { model_.New(); }

void Tfmain::Delete1Click() { model_.DeleteRow(StringGrid1->CurrentRow()); }

void Tfmain::InsertRow1Click() { model_.InsertRow(StringGrid1->CurrentRow()); }

void Tfmain::File1Click() { ViewDirectory1->setEnabled(!editor_.SoundPath().empty()); }

void Tfmain::Open1Click() {
    if (OpenDialog1->exec() != QDialog::Accepted) return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty()) return;
    editor_.SetSoundId({});
    LoadTagsFrom(ToLocal(chosen.first()));
}

bool Tfmain::ConfirmLineBreaks() {
    const TagList& tags = editor_.Tags();
    const auto broken = std::ranges::count_if(tags, HoldsLineBreak);
    if (broken == 0) return true;
    const QString question =
        tr("%n entries hold a line break. A patch has one line per entry, so each of them would be "
           "written as "
           "several lines. Write the patch anyway?",
           nullptr, static_cast<int>(broken));
    return QMessageBox::warning(this, QStringLiteral("Velmora"), question,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

bool Tfmain::Writepatch1Click() {
    if (!ConfirmLineBreaks()) return false;
    SaveDialog1->selectFile(FromLocal(editor_.ProposedPatchName()));
    if (SaveDialog1->exec() != QDialog::Accepted) return false;
    const QStringList chosen = SaveDialog1->selectedFiles();
    if (chosen.isEmpty()) return false;
    std::string error;
    if (!editor_.WritePatch(ToLocal(chosen.first()), error)) {
        QMessageBox::critical(this, QStringLiteral("Velmora"), FromLocal(error));
        return false;
    }
    model_.ClearModified();
    SetStatusText(QStringLiteral("Patch written to ") + chosen.first());
    return true;
}

void Tfmain::OpenSound1Click() {
    // The desktop picks the handler; no shell sees the path, and a failure is not reported.
    const std::string& path = editor_.SoundPath();
    if (path.empty()) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(FromLocal(path)).absoluteFilePath()));
}

void Tfmain::ViewDirectory1Click() {
    if (fls_) fls_->ShowDirectory(ExtractFilePath(editor_.SoundPath()));
}

void Tfmain::closeEvent(QCloseEvent* event) {
    if (!model_.IsModified()) {
        event->accept();
        return;
    }
    const auto answer = QMessageBox::question(
        this, QStringLiteral("Velmora"),
        QStringLiteral(
            "The tags were edited since a patch was last written. Write a patch before closing?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    const bool close =
        answer == QMessageBox::Discard || (answer == QMessageBox::Save && Writepatch1Click());
    if (close)
        event->accept();
    else
        event->ignore();
}

void Tfmain::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) event->acceptProposedAction();
}

void Tfmain::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    // As Get Tag from: a file chosen by the user has no sound id.
    editor_.SetSoundId({});
    LoadTagsFrom(ToLocal(urls.first().toLocalFile()));
}
