/*
 * Shows two lists compared: a table of rows, and below it the current row's two entries in full
 * with their difference marked. The table's current row drives the rest, since a change of it
 * leads to showCurrent, which refills both panes and sets the take buttons. Takes are only asked
 * for, by signals that others carry out; when a model then resets, the summary, current row and
 * buttons are brought up to date from it. offerTakes and showConflicts add their parts to a dialog
 * already built, and find its button box by object name.
 */
#include "ChangesDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTableView>
#include <QTextCursor>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ConflictsModel.h"
#include "ListChangesModel.h"

namespace {
// Sets up the look that the changes table and the conflicts table share. The caller sets the
// model, and only then may touch the selection model or the header's single columns.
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

// One entry of the current row, whole and wrapped, read only.
QPlainTextEdit* entryPane(QWidget* parent, const QString& name) {
    auto* pane = new QPlainTextEdit(parent);
    pane->setObjectName(name);
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A run without spaces that is wider than the pane still wraps, instead of running out of
    // sight.
    pane->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return pane;
}

// The pane lays a paragraph out whole, in time that grows with the square of its length
// (seconds for 200,000 characters); a longer text goes in as paragraphs of about this
// many characters, each broken after a space where there is one near its end.
constexpr qsizetype kParagraph = 4000;
constexpr qsizetype kSpaceSought = 200;

// A text as the pane holds it: where each paragraph break went in, by the position of
// the character it stands before.
struct PaneText {
    QString text;
    // Ascending, as the binary searches below need; positions count characters of the original
    // text, not of the pane's.
    std::vector<qsizetype> breaks;

    // Where the character at position of the text is in the pane; an end of a span
    // (exclusive) stays before a break at it.
    qsizetype start(qsizetype position) const {
        // Adds one for each break at or before position. With breaks at 4000 and 8000, character
        // 4000 is the first of the second paragraph and stands at 4001 in the pane.
        return position + (std::ranges::upper_bound(breaks, position) - breaks.begin());
    }
    qsizetype end(qsizetype position) const {
        // Counts only breaks before position: with the same breaks, a span ending at 4000 ends at
        // 4000 in the pane, so the mark does not run over the paragraph separator.
        return position + (std::ranges::lower_bound(breaks, position) - breaks.begin());
    }
};

// A text of up to kParagraph characters comes back unchanged, without breaks. One of 9000 without
// a space is cut at 4000 and 8000, and the last 1000 follow the loop, giving 9002 characters in
// the pane.
PaneText paneText(const QString& text) {
    PaneText pane;
    qsizetype from = 0;
    while (text.size() - from > kParagraph) {
        qsizetype cut = from + kParagraph;
        // The search starts at the last character that still fits, so a paragraph never exceeds
        // kParagraph. A space at 3990 moves the first cut from 4000 to 3991, leaving the space at
        // the paragraph's end; one before 3800 is too far back and is passed over.
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '), cut - 1);
        if (space >= cut - kSpaceSought) cut = space + 1;
        // Cutting between the two halves of a surrogate pair would spoil the character, so both go
        // to the next paragraph. The cut stays well past from in either case, so the loop always
        // moves on.
        if (text[cut - 1].isHighSurrogate()) --cut;
        pane.text += QStringView(text).mid(from, cut - from);
        pane.text += QChar(QChar::ParagraphSeparator);
        pane.breaks.push_back(cut);
        from = cut;
    }
    pane.text += QStringView(text).mid(from);
    return pane;
}

// Shows text in pane, the characters from start to end marked.
void showEntry(QPlainTextEdit& pane, const QString& title, const QString& text, int start,
               int end) {
    const PaneText shown = paneText(text);
    pane.setPlainText(shown.text);
    QList<QTextEdit::ExtraSelection> marks;
    // An empty span, where this side has nothing that differs, gets no mark, and the empty list
    // set below also clears the marks of the entry shown before.
    if (end > start) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(pane.document());
        // The first call puts down the cursor's anchor and the second, with KeepAnchor, stretches
        // the selection from it.
        mark.cursor.setPosition(static_cast<int>(shown.start(start)));
        mark.cursor.setPosition(static_cast<int>(shown.end(end)), QTextCursor::KeepAnchor);
        mark.format.setBackground(pane.palette().color(QPalette::Highlight));
        mark.format.setForeground(pane.palette().color(QPalette::HighlightedText));
        marks << mark;
    }
    pane.setExtraSelections(marks);
    pane.setAccessibleName(title);
    // Says in words what the colours show, for a screen reader. The numbers are the text's own,
    // counted from 1 with the last one included: start 4 and end 7 read as 5 to 7.
    pane.setAccessibleDescription(
        end > start ? ChangesDialog::tr("Differs from character %1 to %2").arg(start + 1).arg(end)
                    : QString());
}

// A button's mnemonic clicks it at once, in the order of the keys, where Qt clicks it a
// tenth of a second later: F8, Alt+T, F8 typed fast takes the row the first F8 went to,
// and a take followed at once by Escape is not lost. The focus stays where it is, so that
// the arrows still move in the table.
class ClickAtOnce : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // An ambiguous shortcut, a mnemonic that several widgets share, goes on to the button's
        // own handling, as a click would settle on one of them.
        if (!button || event->type() != QEvent::Shortcut ||
            static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return QObject::eventFilter(watched, event);
        button->click();
        // The event stops here; passed on, it would make the button click a second time.
        return true;
    }
};

// Turns "&Next Change (%1)" and F8 into "&Next Change (F8)", the key written as the platform
// writes it.
QString withKey(const QString& text, const QKeySequence& key) {
    return text.arg(key.toString(QKeySequence::NativeText));
}
}  // namespace

ChangesDialog::ChangesDialog(ListChangesModel& model, const QString& title, QWidget* parent)
    : QDialog(parent),
      model_(model),
      summary_(new QLabel(this)),
      table_(entryTable(this, QStringLiteral("changesTable"), title)),
      changesOnly_(new QCheckBox(tr("Show changes &only"), this)),
      beforeText_(entryPane(this, QStringLiteral("beforeEntry"))),
      afterText_(entryPane(this, QStringLiteral("afterEntry"))) {
    setObjectName(QStringLiteral("changesDialog"));
    setWindowTitle(title);
    summary_->setObjectName(QStringLiteral("changesSummary"));
    summary_->setTextFormat(Qt::PlainText);
    showSummary();

    const QKeySequence nextKey(Qt::Key_F8);
    const QKeySequence previousKey(Qt::SHIFT | Qt::Key_F8);
    // The actions carry the keys, and the buttons below trigger the actions, so that key and
    // button take the same path.
    auto* next = new QAction(this);
    next->setObjectName(QStringLiteral("nextChangeAction"));
    next->setShortcut(nextKey);
    auto* previous = new QAction(this);
    previous->setObjectName(QStringLiteral("previousChangeAction"));
    previous->setShortcut(previousKey);
    addActions({next, previous});
    connect(next, &QAction::triggered, this, [this] { goToChange(true); });
    connect(previous, &QAction::triggered, this, [this] { goToChange(false); });
    // The keys are written on the buttons, so that the view says how to go through it.
    auto* previousButton = new QPushButton(withKey(tr("&Previous Change (%1)"), previousKey), this);
    previousButton->setObjectName(QStringLiteral("previousChangeButton"));
    auto* nextButton = new QPushButton(withKey(tr("&Next Change (%1)"), nextKey), this);
    nextButton->setObjectName(QStringLiteral("nextChangeButton"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then click
    // one of these.
    for (QPushButton* button : {previousButton, nextButton}) button->setAutoDefault(false);
    clickAtOnce({previousButton, nextButton, changesOnly_});
    connect(previousButton, &QPushButton::clicked, previous, &QAction::trigger);
    connect(nextButton, &QPushButton::clicked, next, &QAction::trigger);
    changesOnly_->setObjectName(QStringLiteral("changesOnlyBox"));
    connect(changesOnly_, &QCheckBox::toggled, this, &ChangesDialog::setChangesOnly);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(previousButton);
    navigation->addWidget(nextButton);
    navigation->addWidget(changesOnly_);
    navigation->addStretch(1);

    // Comes before the lines below: setting a model gives the table a new selection model and its
    // header the columns whose resize modes are set.
    table_->setModel(&model);
    table_->horizontalHeader()->setSectionResizeMode(ListChangesModel::kChange,
                                                     QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(ListChangesModel::kBefore,
                                                     QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(ListChangesModel::kAfter,
                                                     QHeaderView::Stretch);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ChangesDialog::showCurrent);
    // Needed before the reset, while the current row is still valid and its number still means the
    // old rows.
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this,
            &ChangesDialog::rememberCurrent);
    // Connected after setModel, so that the table's own handling of the reset, which drops the
    // current row, has run by the time restoreCurrent sets it again.
    connect(&model_, &QAbstractItemModel::modelReset, this, &ChangesDialog::restoreCurrent);

    auto* beforeLabel = new QLabel(model_.beforeTitle(), this);
    beforeLabel->setBuddy(beforeText_);
    auto* afterLabel = new QLabel(model_.afterTitle(), this);
    afterLabel->setBuddy(afterText_);
    auto* detail = new QGridLayout;
    detail->addWidget(beforeLabel, 0, 0);
    detail->addWidget(afterLabel, 0, 1);
    detail->addWidget(beforeText_, 1, 0);
    detail->addWidget(afterText_, 1, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("changesButtons"));
    buttons->button(QDialogButtonBox::Close)->setText(tr("&Close"));
    clickAtOnce({buttons->button(QDialogButtonBox::Close)});
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addLayout(navigation);
    layout->addWidget(table_, 3);
    layout->addLayout(detail, 1);
    layout->addWidget(buttons);
    resize(760, 560);
    // The view opens at the first change, the pane showing it.
    goToChange(true);
    // With no change to go to, no row becomes current and no signal calls this, yet the panes
    // still need their accessible names and contents.
    showCurrent();
    table_->setFocus();
}

void ChangesDialog::clickAtOnce(std::initializer_list<QAbstractButton*> buttons) {
    // One filter, owned by the dialog, serves all the buttons. Every button with a mnemonic should
    // pass through here, and its letter should be one no other widget of the dialog uses, or the
    // shortcut becomes ambiguous.
    if (!clicks_) clicks_ = new ClickAtOnce(this);
    for (QAbstractButton* button : buttons) button->installEventFilter(clicks_);
}

void ChangesDialog::showSummary() { summary_->setText(model_.summary()); }

void ChangesDialog::goToChange(bool forward) {
    const QModelIndex current = table_->currentIndex();
    // Without a current row the search is given -1 as its starting point, in either direction.
    const int row = model_.nextChange(
        current.isValid() ? current.row() : -1,
        forward ? ListChangesModel::Direction::Forward : ListChangesModel::Direction::Backward);
    // No change that way: the current row stays where it is.
    if (row < 0) return;
    const QModelIndex found = model_.index(row, ListChangesModel::kChange);
    // Making the row current is what refreshes the panes, through currentRowChanged and
    // showCurrent.
    table_->selectionModel()->setCurrentIndex(
        found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(found);
}

void ChangesDialog::showCurrent() {
    const QModelIndex current = table_->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    // Both sides share one start and have an end each. With start 4, beforeEnd 4 and afterEnd 7,
    // the left pane has no mark and the right one marks characters 5 to 7.
    const ListChangesModel::Difference difference = model_.difference(row);
    showEntry(*beforeText_, model_.beforeTitle(), difference.before, difference.start,
              difference.beforeEnd);
    showEntry(*afterText_, model_.afterTitle(), difference.after, difference.start,
              difference.afterEnd);
    // Null until offerTakes has run, so a dialog that only shows changes skips this.
    if (take_) {
        // The row is checked first, as -1 must not reach comparisonRow. Rows that are the same on
        // both sides have nothing to take.
        take_->setEnabled(row >= 0 && model_.comparison().rows[model_.comparisonRow(row)].kind !=
                                          ListComparison::Kind::Same);
        // Depends on the whole comparison, not on the current row, so it may be enabled while Take
        // is not.
        takeAllDifferences_->setEnabled(model_.comparison().changedCount() > 0);
    }
}

void ChangesDialog::setChangesOnly(bool only) { model_.setChangesOnly(only); }

void ChangesDialog::rememberCurrent() {
    const QModelIndex current = table_->currentIndex();
    hadCurrent_ = current.isValid();
    // Kept as a row of the comparison, because a row's number in the table depends on which rows
    // the model shows. hadCurrent_ tells whether the value is from this reset or left over from an
    // earlier one.
    if (hadCurrent_) remembered_ = model_.comparisonRow(current.row());
}

// The row that was current, or the one that now stands where it stood.
void ChangesDialog::restoreCurrent() {
    showSummary();
    const int row = hadCurrent_ ? model_.rowOf(remembered_) : -1;
    if (row >= 0) {
        const QModelIndex index = model_.index(row, ListChangesModel::kChange);
        table_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        table_->scrollTo(index);
    }
    // Called even when no row was restored: a selection model's reset emits no signal, so the
    // panes would go on showing an entry that is gone.
    showCurrent();
}

// To be called once, as each call adds a set of buttons. Undo takes back the latest command in
// history, whether or not it was a take made here.
void ChangesDialog::offerTakes(QUndoStack& history) {
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("changesButtons"));
    take_ = buttons->addButton(tr("&Take"), QDialogButtonBox::ActionRole);
    take_->setObjectName(QStringLiteral("takeButton"));
    take_->setToolTip(tr("Takes the entry on the right into the list on the left"));
    takeAllDifferences_ = buttons->addButton(tr("Take A&ll"), QDialogButtonBox::ActionRole);
    takeAllDifferences_->setObjectName(QStringLiteral("takeAllButton"));
    takeAllDifferences_->setToolTip(tr("Makes the list on the left the list on the right"));
    auto* undo = buttons->addButton(tr("&Undo"), QDialogButtonBox::ActionRole);
    undo->setObjectName(QStringLiteral("undoTakeButton"));
    auto* undoAction = new QAction(this);
    undoAction->setObjectName(QStringLiteral("undoTakeAction"));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    addAction(undoAction);
    for (QPushButton* button : {take_, takeAllDifferences_, undo}) button->setAutoDefault(false);
    clickAtOnce({take_, takeAllDifferences_, undo});
    // canUndoChanged tells only of later changes, so the state at the start is set by hand.
    undo->setEnabled(history.canUndo());
    connect(&history, &QUndoStack::canUndoChanged, undo, &QPushButton::setEnabled);
    connect(undo, &QPushButton::clicked, undoAction, &QAction::trigger);
    // The action stays enabled when the button is not: Ctrl+Z with nothing to undo reaches
    // QUndoStack::undo, which then does nothing.
    connect(undoAction, &QAction::triggered, &history, &QUndoStack::undo);
    connect(take_, &QPushButton::clicked, this, &ChangesDialog::takeCurrent);
    connect(takeAllDifferences_, &QPushButton::clicked, this, &ChangesDialog::takeAllRequested);
    // Now that take_ exists, this gives both take buttons their first enabled state.
    showCurrent();
}

void ChangesDialog::takeCurrent() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    // The signal carries the comparison's row, not the table's, so it means the same entry whether
    // or not only changes are shown.
    const std::size_t row = model_.comparisonRow(current.row());
    if (model_.comparison().rows[row].kind != ListComparison::Kind::Same) emit takeRequested(row);
}

void ChangesDialog::showConflicts(ConflictsModel& conflicts, bool canTake) {
    // Without conflicts nothing is added, neither title nor table. Once added, they stay, and the
    // title changes when the last conflict goes.
    if (conflicts.rowCount() == 0) return;
    // Relies on the constructor having given the dialog a QVBoxLayout whose last item is the
    // button box.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    conflictsTitle_ = new QLabel(this);
    conflictsTitle_->setObjectName(QStringLiteral("conflictsTitle"));
    conflictsTitle_->setWordWrap(true);
    // Holds conflicts by reference, but runs only at the end of this method and on a reset of that
    // same model.
    auto showTitle = [this, &conflicts] {
        const int count = conflicts.rowCount();
        conflictsTitle_->setText(
            count == 0 ? tr("No conflict is left.")
                       : tr("%n entries were changed both here and in the file: the list holds "
                            "the file's versions.",
                            nullptr, count));
        // Exists only when canTake is set.
        if (takeAllMine_) takeAllMine_->setEnabled(count > 0);
    };
    conflicts_ = entryTable(this, QStringLiteral("conflictsTable"), tr("Conflicts"));
    conflicts_->setModel(&conflicts);
    conflicts_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Each insertion goes just above the button box: of five items the box is at 4, so the title
    // takes 4, and the table, with six items by then, takes 5.
    layout->insertWidget(layout->count() - 1, conflictsTitle_);
    layout->insertWidget(layout->count() - 1, conflicts_, 1);
    if (canTake) {
        auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("changesButtons"));
        takeMine_ = buttons->addButton(tr("Take &Mine"), QDialogButtonBox::ActionRole);
        takeMine_->setObjectName(QStringLiteral("takeMineButton"));
        takeAllMine_ = buttons->addButton(tr("Take &All Mine"), QDialogButtonBox::ActionRole);
        takeAllMine_->setObjectName(QStringLiteral("takeAllMineButton"));
        // Nothing is selected yet; the selection's signal enables it later.
        takeMine_->setEnabled(false);
        clickAtOnce({takeMine_, takeAllMine_});
        connect(takeMine_, &QPushButton::clicked, this, &ChangesDialog::takeSelected);
        connect(takeAllMine_, &QPushButton::clicked, this, &ChangesDialog::takeAll);
        connect(conflicts_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this] { takeMine_->setEnabled(conflicts_->selectionModel()->hasSelection()); });
        // A reset empties the selection without selectionChanged, so the button has to be disabled
        // here.
        connect(&conflicts, &QAbstractItemModel::modelReset, this,
                [this] { takeMine_->setEnabled(false); });
    }
    connect(&conflicts, &QAbstractItemModel::modelReset, this, showTitle);
    // Runs after the buttons are made, so that it can set takeAllMine_ as well as the title.
    showTitle();
}

void ChangesDialog::takeSelected() {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : conflicts_->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    // selectedRows promises no order, so the receiver is given the rows ascending.
    std::ranges::sort(rows);
    if (!rows.empty()) emit takeMineRequested(rows);
}

void ChangesDialog::takeAll() {
    std::vector<std::size_t> rows(static_cast<std::size_t>(conflicts_->model()->rowCount()));
    // Takes every conflict through the signal that takeSelected uses: three rows give 0, 1, 2.
    // These are rows of the conflicts model, not of the comparison.
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = row;
    if (!rows.empty()) emit takeMineRequested(rows);
}
