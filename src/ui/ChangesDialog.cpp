#include "ChangesDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ListChangesModel.h"

ChangesDialog::ChangesDialog(ListChangesModel& model, const QString& title, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("changesDialog"));
    setWindowTitle(title);
    auto* summary = new QLabel(model.summary(), this);
    summary->setObjectName(QStringLiteral("changesSummary"));
    summary->setTextFormat(Qt::PlainText);
    auto* table = new QTableView(this);
    table->setObjectName(QStringLiteral("changesTable"));
    table->setAccessibleName(title);
    table->setModel(&model);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    // A long list shows at once: no row is measured for its height.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setSectionResizeMode(ListChangesModel::kChange,
                                                    QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(ListChangesModel::kBefore,
                                                    QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(ListChangesModel::kAfter, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("&Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    resize(720, 420);
}
