/*
 * Lists leftover edit journals in a table and lets the user restore one or delete it. refresh()
 * reloads the model, sets the summary text, picks a row and updates the buttons; it runs at the
 * end of construction and again after a delete. Both actions work on the table's current row. A
 * successful restore fills chosen_ and closes the dialog as accepted, while Close rejects it and
 * leaves chosen_ empty.
 */
#include "UnsavedEditsDialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

UnsavedEditsDialog::UnsavedEditsDialog(JournalFolder folder, QWidget* parent)
    : QDialog(parent),
      model_(std::move(folder)),
      summary_(new QLabel(this)),
      table_(new QTableView(this)) {
    setObjectName(QStringLiteral("unsavedEditsDialog"));
    setWindowTitle(tr("Unsaved Edits"));
    summary_->setObjectName(QStringLiteral("unsavedEditsSummary"));
    summary_->setWordWrap(true);
    table_->setObjectName(QStringLiteral("unsavedEditsTable"));
    table_->setAccessibleName(tr("Unsaved edits"));
    table_->setModel(&model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionResizeMode(UnsavedEditsModel::kFile,
                                                     QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(UnsavedEditsModel::kState,
                                                     QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("&Close"));
    restore_ = buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole);
    restore_->setObjectName(QStringLiteral("restoreButton"));
    delete_ = buttons->addButton(tr("&Delete..."), QDialogButtonBox::DestructiveRole);
    delete_->setObjectName(QStringLiteral("deleteButton"));
    restore_->setDefault(true);
    connect(restore_, &QPushButton::clicked, this, &UnsavedEditsDialog::restoreCurrent);
    connect(delete_, &QPushButton::clicked, this, &UnsavedEditsDialog::deleteCurrent);
    // The box's accepted signal is left unconnected: Restore has the accept role, but
    // restoreCurrent() itself calls accept() once the journal is in place, so a failed restore
    // keeps the dialog open.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(760, 360);
    // Comes last because it uses both buttons and the selection model that setModel() created.
    refresh();
}

// Gives -1 when no row is current, as with an empty table.
int UnsavedEditsDialog::currentRow() const {
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void UnsavedEditsDialog::refresh() {
    QString error;
    const bool read = model_.refresh(error);
    const int count = model_.rowCount();
    // A failed read is reported ahead of the row count, so it cannot pass for an empty list.
    summary_->setText(!read        ? tr("The unsaved edits cannot be listed: %1").arg(error)
                      : count == 0 ? tr("No unsaved edits are waiting.")
                                   : tr("Edits that a Velmora window did not write as a patch "
                                        "before it went. Restore one to write it as a patch, "
                                        "even where its file was renamed or deleted."));
    // refresh() runs more than once on the same selection model; the unique connection keeps
    // updateButtons() from being called several times per change.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &UnsavedEditsDialog::updateButtons, Qt::UniqueConnection);
    if (count > 0) table_->setCurrentIndex(model_.index(0, 0));
    table_->setFocus();
    // Needed with no rows, where no current index is set and so no signal may come.
    updateButtons();
}

void UnsavedEditsDialog::updateButtons() {
    const int row = currentRow();
    // canRestore() is also asked about row -1, whereas item() below is reached for a real row
    // alone.
    restore_->setEnabled(model_.canRestore(row));
    delete_->setEnabled(row >= 0 && !model_.item(row).inUse);
}

void UnsavedEditsDialog::restoreCurrent() {
    const int row = currentRow();
    QString error;
    const std::string journal = model_.reinstate(row, error);
    // An empty name means nothing was restored; a message appears if a reason was given.
    if (journal.empty()) {
        if (!error.isEmpty())
            QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), error);
        return;
    }
    chosen_ = model_.item(row);
    // The copied item takes the name reinstate() returned, which is where the journal now is.
    chosen_->name = journal;
    accept();
}

void UnsavedEditsDialog::deleteCurrent() {
    const int row = currentRow();
    if (row < 0) return;
    const QString file = model_.data(model_.index(row, UnsavedEditsModel::kFile)).toString();
    const auto answer = QMessageBox::question(
        this, QGuiApplication::applicationDisplayName(),
        tr("Delete the unsaved edits of %1? They cannot be brought back.").arg(file),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    QString error;
    if (!model_.remove(row, error))
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), error);
    // Reloads after a failed removal too, and moves the selection back to the first row.
    refresh();
}
