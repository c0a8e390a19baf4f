#include "DirectoryWindow.h"

#include <QAccessibleWidget>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "LocalNames.h"
#include "ScreenFit.h"
#include "SoundFileList.h"
#include "WindowPlacement.h"

namespace {
constexpr int kNameRole = Qt::UserRole;

// The folder as the user reads it: without the trailing "/" (the root keeps its own),
// and the current directory by its absolute path.
QString folderName(const std::string& dir) {
    const std::size_t end = dir.find_last_not_of('/');
    if (end == std::string::npos) return dir.empty() ? QDir::currentPath() : QStringLiteral("/");
    const std::string folder = dir.substr(0, end + 1);
    return folder == "." ? QDir::currentPath() : localNameText(folder);
}
}  // namespace

// To assistive technology the directory window is a window of its own, as it is on the
// screen, not a part of another.
QAccessibleInterface* accessibleDirectoryWindow(const QString& className, QObject* object) {
    if (className != QLatin1String("DirectoryWindow") || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

DirectoryWindow::DirectoryWindow(Loader load, ShownPath shownPath, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      load_(std::move(load)),
      shownPath_(std::move(shownPath)),
      fileList_(new QListWidget(this)) {
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleDirectoryWindow);
        return true;
    }();
    (void)accessible;
    setObjectName(QStringLiteral("directoryWindow"));
    setWindowTitle(tr("Directory"));
    // Closing only hides it, and it must not keep the program running after the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(205, 437);
    resize(222, 306);
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setAccessibleName(tr("Sound files"));
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fileList_);
    connect(fileList_, &QListWidget::itemSelectionChanged, this,
            &DirectoryWindow::loadSelectedFileLater);
}

void DirectoryWindow::showDirectory(const std::string& dir) {
    directory_ = dir;
    {
        const QSignalBlocker quiet(fileList_);
        fileList_->clear();
        for (const std::string& name : listSoundFiles(dir)) {
            const QByteArray bytes = QByteArray::fromStdString(name);
            auto* item = new QListWidgetItem(QFile::decodeName(bytes), fileList_);
            item->setData(kNameRole, bytes);
        }
    }
    selectShownFile();
    // The caption stays "Directory", short enough for the window's width; which folder
    // is listed is a hover away, and said to a screen reader.
    const QString folder = folderName(dir);
    fileList_->setToolTip(folder);
    fileList_->setAccessibleDescription(tr("In %1").arg(folder));
    setAccessibleDescription(folder);
    placeBesideNeighbour();
    show();
    raise();
    activateWindow();
}

void DirectoryWindow::loadSelectedFileLater() {
    if (loadPending_) return;
    loadPending_ = true;
    QMetaObject::invokeMethod(this, &DirectoryWindow::loadSelectedFile, Qt::QueuedConnection);
}

void DirectoryWindow::loadSelectedFile() {
    loadPending_ = false;
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    if (selected.isEmpty()) return;
    if (!load_(directory_ + selected.first()->data(kNameRole).toByteArray().toStdString()))
        selectShownFile();
}

void DirectoryWindow::selectShownFile() {
    const QSignalBlocker quiet(fileList_);
    fileList_->setCurrentRow(-1);
    const std::string shown = shownPath_();
    for (int row = 0; row < fileList_->count(); ++row) {
        const std::string name = fileList_->item(row)->data(kNameRole).toByteArray().toStdString();
        if (directory_ + name == shown) fileList_->setCurrentRow(row);
    }
}

void DirectoryWindow::placeBesideNeighbour() {
    if (placed_ || !neighbour_) return;
    placed_ = true;
    // A window's frame is known only once it is shown; the neighbour's, drawn by the same
    // window manager, stands in for it.
    const QRect other = neighbour_->frameGeometry();
    const QMargins frameMargins = frameMarginsOf(*neighbour_);
    const QRect area = neighbour_->screen()->availableGeometry();
    // Shrunk first when the screen is too small for it, then placed with its real size.
    const QRect frame = fittedFrame(QRect(pos(), size().grownBy(frameMargins)), area);
    resize(frame.size().shrunkBy(frameMargins));
    move(besidePosition(frame, other, area));
}

void DirectoryWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        hide();
    else
        QWidget::keyPressEvent(event);
}
