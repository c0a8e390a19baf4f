/*
 * Compares two tag lists and serves the result as a read-only table of three columns, with
 * navigation between changes and the differing span of a row's two texts. A view row is first
 * turned into a row of comparison_, whose before and after are positions in the two lists,
 * negative where an entry is absent. changed_ is derived from comparison_, so it must be rebuilt
 * whenever that is replaced, and both happen inside one model reset. The changes-only filter and
 * the searches for a change rely on its rising order.
 */
#include "ListChangesModel.h"

#include <QFont>
#include <algorithm>
#include <optional>

#include "BlankEnds.h"
#include "SeparatorSplit.h"
#include "TagTableModel.h"
#include "TagText.h"

namespace {
using Kind = ListComparison::Kind;

// Without the cast, bytes from 0x80 up would be negative where char is signed, and parts of UTF-8
// letters would count as blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The piece without the blank bytes at its ends, which the marks stand for.
std::string_view trimmed(std::string_view piece) {
    std::size_t start = 0;
    while (start < piece.size() && isBlank(piece[start])) ++start;
    // The end never passes start, so a piece of blanks alone gives an empty view.
    std::size_t end = piece.size();
    while (end > start && isBlank(piece[end - 1])) --end;
    return piece.substr(start, end - start);
}

// A name or a value as a cell shows it; at most limit characters of its text when limit
// is not negative. Only a head of a long piece is decoded.
QString partText(std::string_view piece, TagEncoding encoding, int limit) {
    const BlankEnds ends = blankEndsOf(piece);
    const std::string_view inner = trimmed(piece);
    // UTF-8 needs at most three bytes for each UTF-16 unit, so four per unit leave text enough to
    // fill the limit: 1200 bytes for 300. A character broken at the end of such a head falls past
    // the limit and is truncated away.
    const std::string_view head =
        limit < 0 ? inner : inner.substr(0, 4 * static_cast<std::size_t>(limit));
    QString text = decodeTagText(head, encoding);
    bool cut = head.size() < inner.size();
    if (limit >= 0 && text.size() > limit) {
        // A character of two UTF-16 units is not cut in half.
        text.truncate(text[limit - 1].isHighSurrogate() ? limit - 1 : limit);
        cut = true;
    }
    // Done after the cut, so the limit is measured on the decoded text before any marks are put
    // in.
    text = TagTableModel::withLineBreaksMarked(std::move(text));
    // The ellipsis takes the place of the trailing marks, since the end they describe is not
    // shown.
    return ends.leadingMarks + text + (cut ? QString(QChar(0x2026)) : ends.trailingMarks);
}

QString entryTextUpTo(std::string_view entry, int limit) {
    // Taken from the whole entry, so that both halves are decoded alike.
    const TagEncoding encoding = tagEncodingOf(entry);
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (!halves) return partText(entry, encoding, limit);
    return partText(halves->name, encoding, limit) + QLatin1Char('=') +
           partText(halves->value, encoding, limit);
}

// How many units the texts share at their start and, after that, at their end, never
// splitting a character of two units.
std::pair<int, int> commonEnds(const QString& a, const QString& b) {
    const int shorter = static_cast<int>(std::min(a.size(), b.size()));
    int start = 0;
    while (start < shorter && a[start] == b[start]) ++start;
    // Two characters can share a high surrogate and differ in the low one; stepping back puts the
    // whole character in the differing part.
    if (start > 0 && start < shorter && a[start - 1].isHighSurrogate()) --start;
    // The shared end may not reach into the shared start. For "aa" and "aaa" start is 2 and end
    // stays 0, which leaves one added letter.
    int end = 0;
    while (end < shorter - start && a[a.size() - 1 - end] == b[b.size() - 1 - end]) ++end;
    // The mirror case: a shared end that begins with a low surrogate gives it up, as the high ones
    // before it differ.
    if (end > 0 && end < shorter - start && a[a.size() - end].isLowSurrogate()) --end;
    return {start, end};
}
}  // namespace

QString shownEntryText(std::string_view entry) {
    return entryTextUpTo(entry, ListChangesModel::kShownCharacters);
}

QString wholeEntryText(std::string_view entry) { return entryTextUpTo(entry, -1); }

// The lists are copied into the other constructor, not moved: arguments are evaluated in no fixed
// order, and a move could empty a list before compareLists reads it.
ListChangesModel::ListChangesModel(TagList before, TagList after, QString beforeTitle,
                                   QString afterTitle, QObject* parent)
    : ListChangesModel(before, after, compareLists(viewsOf(before), viewsOf(after)),
                       std::move(beforeTitle), std::move(afterTitle), parent) {}

// The comparison must be of these very lists, because its positions are used on them without a
// check.
ListChangesModel::ListChangesModel(TagList before, TagList after, ListComparison comparison,
                                   QString beforeTitle, QString afterTitle, QObject* parent)
    : QAbstractTableModel(parent),
      before_(std::move(before)),
      after_(std::move(after)),
      beforeTitle_(std::move(beforeTitle)),
      afterTitle_(std::move(afterTitle)),
      comparison_(std::move(comparison)) {
    listChanges();
}

void ListChangesModel::listChanges() {
    changed_.clear();
    for (std::size_t i = 0; i < comparison_.rows.size(); ++i) {
        if (comparison_.rows[i].kind != Kind::Same) changed_.push_back(i);
    }
}

QString ListChangesModel::summary() const {
    const int changed = comparison_.changedCount();
    if (changed == 0) return tr("No entry changed.");
    const QString how = tr("%1 added, %2 changed, %3 moved, %4 removed")
                            .arg(comparison_.count(Kind::Added))
                            .arg(comparison_.count(Kind::Changed))
                            .arg(comparison_.count(Kind::Moved))
                            .arg(comparison_.count(Kind::Removed));
    // One change has its own wording because, without a translation loaded, %n puts in the number
    // but does not choose a singular form.
    return changed == 1 ? tr("1 changed entry: %1.").arg(how)
                        : tr("%n changed entries: %1.", nullptr, changed).arg(how);
}

void ListChangesModel::setChangesOnly(bool only) {
    // A reset makes views drop their selection and current row, so none is sent when nothing
    // changes.
    if (only == changesOnly_) return;
    beginResetModel();
    changesOnly_ = only;
    endResetModel();
}

// The row must be one the model shows; it is not checked here. With changed_ holding 2 and 5, row
// 1 stands for 5 when filtered and for 1 otherwise.
std::size_t ListChangesModel::comparisonRow(int row) const {
    return changesOnly_ ? changed_[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
}

int ListChangesModel::rowOf(std::size_t index) const {
    const int rows = rowCount();
    if (rows == 0) return -1;
    if (!changesOnly_) return std::min(static_cast<int>(index), rows - 1);
    // With changed_ holding 2, 5 and 9, index 6 gives row 2, and index 10 is past them all and is
    // held to row 2 as well.
    const auto found = std::ranges::lower_bound(changed_, index);
    return std::min(static_cast<int>(found - changed_.begin()), rows - 1);
}

int ListChangesModel::nextChange(int row, Direction direction) const {
    if (changed_.empty()) return -1;
    const bool forward = direction == Direction::Forward;
    if (changesOnly_) {
        const int count = static_cast<int>(changed_.size());
        if (row < 0) return forward ? 0 : count - 1;
        // Each filtered row is a change, so a step is plain counting. Adding count first keeps the
        // remainder from going negative: back from row 0 of 3 gives 2.
        return forward ? (row + 1) % count : (row - 1 + count) % count;
    }
    if (forward) {
        // Unfiltered, a view row equals its comparison index. With changes at 2, 5 and 9, forward
        // from 5 gives 9, and from 9 it wraps to 2.
        const auto next = row < 0
                              ? changed_.begin()
                              : std::ranges::upper_bound(changed_, static_cast<std::size_t>(row));
        return static_cast<int>(next == changed_.end() ? changed_.front() : *next);
    }
    // The search finds the first change not before row, so the one in front of it lies strictly
    // earlier: back from 5 gives 2, and from 2 it wraps to 9.
    const auto next = row < 0 ? changed_.end()
                              : std::ranges::lower_bound(changed_, static_cast<std::size_t>(row));
    return static_cast<int>(next == changed_.begin() ? changed_.back() : *(next - 1));
}

ListChangesModel::Difference ListChangesModel::difference(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    const ListComparison::Row& shown = comparison_.rows[comparisonRow(row)];
    auto whole = [](const TagList& list, int at) {
        return at < 0 ? QString() : wholeEntryText(list[static_cast<std::size_t>(at)]);
    };
    Difference difference{whole(before_, shown.before), whole(after_, shown.after)};
    // For "a=cat" and "a=cart" start is 4 and end is 1, so beforeEnd is 4 and afterEnd 5: nothing
    // in the first, "r" in the second. An absent entry has an empty text, so the span covers the
    // other text whole.
    const auto [start, end] = commonEnds(difference.before, difference.after);
    difference.start = start;
    difference.beforeEnd = static_cast<int>(difference.before.size()) - end;
    difference.afterEnd = static_cast<int>(difference.after.size()) - end;
    return difference;
}

int ListChangesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(changesOnly_ ? changed_.size() : comparison_.rows.size());
}

int ListChangesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QString ListChangesModel::changeText(const ListComparison::Row& row) const {
    switch (row.kind) {
        case Kind::Same:
            return {};
        case Kind::Changed:
            return tr("changed");
        case Kind::Moved:
            return tr("moved from row %1").arg(row.before + 1);
        case Kind::Added:
            return tr("added");
        case Kind::Removed:
            return tr("removed");
    }
    return {};
}

QString ListChangesModel::rowSentence(const ListComparison::Row& row) const {
    auto side = [](const TagList& list, int at) {
        return at < 0 ? tr("none") : entryText(list, at);
    };
    const QString change = row.kind == Kind::Same ? tr("unchanged") : changeText(row);
    // One arg call fills in all the markers together, so a "%2" inside an entry or a title is not
    // taken for a marker.
    return tr("%1; %2: %3; %4: %5")
        .arg(change, beforeTitle_, side(before_, row.before), afterTitle_, side(after_, row.after));
}

void ListChangesModel::setLists(TagList before, TagList after) {
    beginResetModel();
    // Compared before the moves below, since the views read from these two lists.
    comparison_ = compareLists(viewsOf(before), viewsOf(after));
    before_ = std::move(before);
    after_ = std::move(after);
    listChanges();
    endResetModel();
}

QString ListChangesModel::entryText(const TagList& list, int at) {
    return at < 0 ? QString() : shownEntryText(list[static_cast<std::size_t>(at)]);
}

QVariant ListChangesModel::data(const QModelIndex& index, int role) const {
    // An index kept from before a filter or list change could point past changed_, which
    // comparisonRow would read unchecked.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const ListComparison::Row& row = comparison_.rows[comparisonRow(index.row())];
    if (role == Qt::FontRole && row.kind != Kind::Same) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::AccessibleTextRole) return rowSentence(row);
    // The tooltip gives the same shortened text as the cell.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
        case kChange:
            return changeText(row);
        case kBefore:
            return entryText(before_, row.before);
        case kAfter:
            return entryText(after_, row.after);
    }
    return {};
}

QVariant ListChangesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)) {
        if (section < 0 || section >= rowCount()) return {};
        // The number is the entry's place in the later list, not the view row, so filtered rows
        // can be numbered 3, 8, 12.
        const int after = comparison_.rows[comparisonRow(section)].after;
        // An entry removed has no number; a screen reader is told so.
        if (role == Qt::AccessibleTextRole)
            return after < 0 ? tr("Not in %1").arg(afterTitle_)
                             : tr("Entry %1 in %2").arg(after + 1).arg(afterTitle_);
        return after < 0 ? QString() : QString::number(after + 1);
    }
    // A vertical header gets here only with roles not answered above, and so gets nothing.
    if (role != Qt::DisplayRole) return {};
    switch (section) {
        case kChange:
            return tr("Change");
        case kBefore:
            return beforeTitle_;
        case kAfter:
            return afterTitle_;
    }
    return {};
}
