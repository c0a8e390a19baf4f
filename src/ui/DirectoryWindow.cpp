#include "DirectoryWindow.h"

#include <QFile>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "SoundFileList.h"

namespace {
constexpr int kNameRole = Qt::UserRole;
}

Tfls::Tfls(Loader load, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      load_(std::move(load)),
      ListBox1(new QListWidget(this)) {
    setObjectName(QStringLiteral("fls"));
    setWindowTitle(QStringLiteral("Directory"));
    // Closing only hides it, and it must not keep the program running after the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(205, 437);
    resize(222, 306);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &Tfls::ListBox1Click);
}

void Tfls::ShowDirectory(const std::string& dir) {
    FDirectory = dir;
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        for (const std::string& name : ListSoundFiles(dir)) {
            const QByteArray bytes = QByteArray::fromStdString(name);
            auto* item = new QListWidgetItem(QFile::decodeName(bytes), ListBox1);
            item->setData(kNameRole, bytes);
        }
        ListBox1->setCurrentRow(-1);
    }
    show();
    raise();
    activateWindow();
}

void Tfls::ListBox1Click() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) return;
    load_(FDirectory + selected.first()->data(kNameRole).toByteArray().toStdString());
}
