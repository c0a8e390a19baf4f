#include "ChangesDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ConflictsModel.h"
#include "ListChangesModel.h"

namespace {
QTableView* entryTable(QWidget* parent, const QString& name, const QString& title) {
    auto* table = new QTableView(parent);
    table->setObjectName(name);
    table->setAccessibleName(title);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(false);
    // A long list shows at once: no row is measured for its height.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return table;
}
}  // namespace

ChangesDialog::ChangesDialog(ListChangesModel& model, const QString& title, QWidget* parent)
    : QDialog(parent), model_(model), summary_(new QLabel(this)) {
    setObjectName(QStringLiteral("changesDialog"));
    setWindowTitle(title);
    summary_->setObjectName(QStringLiteral("changesSummary"));
    summary_->setTextFormat(Qt::PlainText);
    showSummary();
    connect(&model_, &QAbstractItemModel::modelReset, this, &ChangesDialog::showSummary);
    QTableView* table = entryTable(this, QStringLiteral("changesTable"), title);
    table->setModel(&model);
    table->horizontalHeader()->setSectionResizeMode(ListChangesModel::kChange,
                                                    QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(ListChangesModel::kBefore,
                                                    QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(ListChangesModel::kAfter, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("changesButtons"));
    buttons->button(QDialogButtonBox::Close)->setText(tr("&Close"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table, 1);
    layout->addWidget(buttons);
    resize(720, 420);
}

void ChangesDialog::showSummary() { summary_->setText(model_.summary()); }

void ChangesDialog::showConflicts(ConflictsModel& conflicts, bool canTake) {
    if (conflicts.rowCount() == 0) return;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    conflictsTitle_ = new QLabel(this);
    conflictsTitle_->setObjectName(QStringLiteral("conflictsTitle"));
    conflictsTitle_->setWordWrap(true);
    auto showTitle = [this, &conflicts] {
        const int count = conflicts.rowCount();
        conflictsTitle_->setText(
            count == 0 ? tr("No conflict is left.")
                       : tr("%n entries were changed both here and in the file: the list holds "
                            "the file's versions.",
                            nullptr, count));
        if (takeAllMine_) takeAllMine_->setEnabled(count > 0);
    };
    conflicts_ = entryTable(this, QStringLiteral("conflictsTable"), tr("Conflicts"));
    conflicts_->setModel(&conflicts);
    conflicts_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->insertWidget(layout->count() - 1, conflictsTitle_);
    layout->insertWidget(layout->count() - 1, conflicts_, 1);
    if (canTake) {
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("changesButtons"));
        takeMine_ = buttons->addButton(tr("Take &Mine"), QDialogButtonBox::ActionRole);
        takeMine_->setObjectName(QStringLiteral("takeMineButton"));
        takeAllMine_ = buttons->addButton(tr("Take &All Mine"), QDialogButtonBox::ActionRole);
        takeAllMine_->setObjectName(QStringLiteral("takeAllMineButton"));
        takeMine_->setEnabled(false);
        connect(takeMine_, &QPushButton::clicked, this, &ChangesDialog::takeSelected);
        connect(takeAllMine_, &QPushButton::clicked, this, &ChangesDialog::takeAll);
        connect(conflicts_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { takeMine_->setEnabled(conflicts_->selectionModel()->hasSelection()); });
        connect(&conflicts, &QAbstractItemModel::modelReset, this,
                [this] { takeMine_->setEnabled(false); });
    }
    connect(&conflicts, &QAbstractItemModel::modelReset, this, showTitle);
    showTitle();
}

void ChangesDialog::takeSelected() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : conflicts_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    std::ranges::sort(rows);
    if (!rows.empty()) emit takeMineRequested(rows);
}

void ChangesDialog::takeAll() {
    std::vector<std::size_t> rows(static_cast<std::size_t>(conflicts_->model()->rowCount()));
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = row;
    if (!rows.empty()) emit takeMineRequested(rows);
}
