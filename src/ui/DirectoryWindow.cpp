#include "DirectoryWindow.h"

#include <QFile>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "SoundFileList.h"

namespace {
constexpr int kNameRole = Qt::UserRole;
}

DirectoryWindow::DirectoryWindow(Loader load, ShownPath shownPath, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      load_(std::move(load)),
      shownPath_(std::move(shownPath)),
      fileList_(new QListWidget(this)) {
    setObjectName(QStringLiteral("directoryWindow"));
    setWindowTitle(QStringLiteral("Directory"));
    // Closing only hides it, and it must not keep the program running after the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(205, 437);
    resize(222, 306);
    fileList_->setObjectName(QStringLiteral("fileList"));
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fileList_);
    connect(fileList_, &QListWidget::itemSelectionChanged, this,
            &DirectoryWindow::loadSelectedFile);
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
        fileList_->setCurrentRow(-1);
    }
    show();
    raise();
    activateWindow();
}

void DirectoryWindow::loadSelectedFile() {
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
