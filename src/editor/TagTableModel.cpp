#include "TagTableModel.h"

#include <QColor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <numeric>
#include <span>
#include <string_view>

#include "BlankEnds.h"
#include "FieldNames.h"
#include "ListChangeCommand.h"
#include "PictureCell.h"
#include "SeparatorSplit.h"
#include "TagText.h"

namespace {
const std::string kSeparator = "=";

enum Column { kField = 0, kValue = 1 };

// At most limit bytes of text, cut back so that no UTF-8 sequence is split.
std::string_view utf8Head(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

QString markLineBreaks(QString text) {
    const QString mark = TagTableModel::lineBreakMark();
    text.replace(QStringLiteral("\r\n"), mark);
    text.replace(QLatin1Char('\n'), mark);
    text.replace(QLatin1Char('\r'), mark);
    return text;
}

QString elided(QString text, bool cut) {
    if (cut) text += QChar(0x2026);
    return markLineBreaks(std::move(text));
}

// A cell as shown: only its first bytes are decoded, however long the entry, by the
// rule that holds for the whole entry.
QString shownBytes(std::string_view piece, TagEncoding encoding) {
    const std::string_view head = encoding == TagEncoding::Utf8
                                      ? utf8Head(piece, TagTableModel::kShownBytes)
                                      : piece.substr(0, TagTableModel::kShownBytes);
    return elided(decodeTagText(trim(head), encoding), head.size() < piece.size());
}

QString shownText(const QString& text) {
    const bool cut = text.size() > TagTableModel::kShownBytes;
    return elided(cut ? text.left(TagTableModel::kShownBytes) : text, cut);
}

// The part of entry a column shows, untrimmed; an entry without "=" is all name.
std::string_view entryPart(std::string_view entry, int column) {
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (column == kField) return halves ? halves->name : entry;
    return halves ? halves->value : std::string_view();
}

// A tooltip shows at most this much of a long text.
constexpr int kToolTipChars = 4000;
// A picture's thumbnail fits the row.
constexpr int kThumbnailHeight = 20;

// The screen's device pixels a logical pixel, or 1 where there is no screen (a program
// without a window, such as a test of the model alone).
qreal screenPixelRatio() {
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return gui ? gui->devicePixelRatio() : 1.0;
}

std::vector<int> entryRowsOf(const std::vector<int>& rows, int entries) {
    std::vector<int> kept;
    for (const int row : rows) {
        if (row >= 0 && row < entries) kept.push_back(row);
    }
    std::ranges::sort(kept);
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

// Whether step, applied in this direction, inserts a row (true), removes one (false), or
// neither (nothing).
std::optional<bool> insertsRow(const ListChange::Step& step, bool forward) {
    if (step.kind != ListChange::Step::Kind::Row || step.inPlace) return std::nullopt;
    const bool from = forward ? step.before.has_value() : step.after.has_value();
    const bool to = forward ? step.after.has_value() : step.before.has_value();
    if (from == to) return std::nullopt;
    return to;
}

// How many steps from n on insert rows at rising positions, or remove rows at falling
// ones, so that each step's row is where it is in the list after the run (inserts) or
// before it (removals), and the run can be applied in one pass over the list.
std::size_t rowRunLength(const std::vector<const ListChange::Step*>& steps, std::size_t n,
                         bool forward) {
    const std::optional<bool> inserts = insertsRow(*steps[n], forward);
    if (!inserts) return 0;
    std::size_t end = n + 1;
    while (
        end < steps.size() && insertsRow(*steps[end], forward) == inserts &&
        (*inserts ? steps[end]->row > steps[end - 1]->row : steps[end]->row < steps[end - 1]->row))
        ++end;
    return end - n;
}
}  // namespace

TagTableModel::TagTableModel(TagList& tags, QObject* parent)
    : QAbstractTableModel(parent), tags_(tags) {
    takeListAsLoaded();
}

void TagTableModel::takeListAsLoaded() {
    forgetEdits();
    origins_.resize(tags_.size());
    std::iota(origins_.begin(), origins_.end(), 0);
    present_ = entryCount();
    loaded_.resetToCurrent();
    saved_.shareWith(loaded_);
}

QString TagTableModel::lineBreakMark() { return QString(QChar(0x21B5)); }

int TagTableModel::entryCount() const { return static_cast<int>(tags_.size()); }

int TagTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : entryCount() + 1;
}

int TagTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

std::pair<QString, QString> TagTableModel::splitCells(int row) const {
    if (!isEntryRow(row)) return {};
    const std::string& entry = tags_[static_cast<std::size_t>(row)];
    const TagEncoding encoding = tagEncodingOf(entry);
    const auto [name, value] = splitPair(kSeparator, entry);
    return {decodeTagText(name, encoding), decodeTagText(value, encoding)};
}

const std::pair<QString, QString>* TagTableModel::typedCells(int row) const {
    const RowEdit* edit = edits_[static_cast<std::size_t>(row)].get();
    return edit && edit->cells ? &*edit->cells : nullptr;
}

std::pair<QString, QString> TagTableModel::cellTexts(int row) const {
    const auto* typed = typedCells(row);
    return typed ? *typed : splitCells(row);
}

TagTableModel::RowEdit& TagTableModel::editOf(int row) {
    auto& edit = edits_[static_cast<std::size_t>(row)];
    if (!edit) {
        edit = std::make_unique<RowEdit>(RowEdit{
            isEntryRow(row) ? std::optional(listRow(row)) : std::nullopt, cellTexts(row), {}});
    }
    return *edit;
}

// Each half of the entry as the user left it: the editor's text in UTF-8 where its cell
// differs from what the row showed before its first edit, otherwise the bytes it had.
std::string TagTableModel::entryOf(const RowEdit& edit, const std::pair<QString, QString>& cells) {
    const std::string_view was = edit.original ? std::string_view(edit.original->entry) : "";
    const std::string name = cells.first == edit.originalCells.first
                                 ? std::string(entryPart(was, kField))
                                 : encodeTagText(cells.first);
    const std::string value = cells.second == edit.originalCells.second
                                  ? std::string(entryPart(was, kValue))
                                  : encodeTagText(cells.second);
    return name + kSeparator + value;
}

ListChange::Step TagTableModel::cellStep(int row, int column, const QString& text) {
    const RowEdit& edit = editOf(row);
    auto cells = cellTexts(row);
    (column == kField ? cells.first : cells.second) = text;
    ListChange::Step step;
    step.row = row;
    if (isEntryRow(row)) step.before = listRow(row);
    step.cellsBefore = edit.cells;
    // An entry typed on the last row goes again when its cells are erased back, unless
    // rows came after it since: then it stays, as the cells show it.
    if (cells == edit.originalCells && (edit.original || row >= entryCount() - 1)) {
        step.after = edit.original;
    } else {
        step.after = ListRow{entryOf(edit, cells), step.before ? step.before->origin : -1};
        step.cellsAfter = std::move(cells);
    }
    return step;
}

ListRow TagTableModel::listRow(int row) const {
    const auto i = static_cast<std::size_t>(row);
    return {tags_[i], origins_[i]};
}

QVariant TagTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index)) return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::EditRole) {
        const auto cells = cellTexts(row);
        return column == kField ? cells.first : cells.second;
    }
    const auto* typed = typedCells(row);
    if (role == LeadingMarksRole || role == TrailingMarksRole) {
        if (typed || !isEntryRow(row)) return QString();
        const BlankEnds ends = blankEndsOf(entryPart(tags_[static_cast<std::size_t>(row)], column));
        return role == LeadingMarksRole ? ends.leadingMarks : ends.trailingMarks;
    }
    const PictureCell* picture = column == kValue && !typed ? pictureCell(row) : nullptr;
    if (picture && picture->error.isEmpty()) {
        if (role == Qt::DisplayRole) return picture->summary;
        if (role == Qt::DecorationRole && !picture->thumbnail.isNull()) return picture->thumbnail;
        if (role == Qt::ToolTipRole && !picture->toolTip.isEmpty()) return picture->toolTip;
    }
    if (role == Qt::ToolTipRole) return cellToolTip(row, column);
    // A screen reader reads a cell on its own: a Value cell says whose value it is, an
    // empty cell what it is for, and a marked row's cells why.
    if (role == Qt::AccessibleTextRole) {
        if (!isEntryRow(row))
            return column == kField ? tr("New entry, field") : tr("New entry, value");
        QString field = data(this->index(row, kField), Qt::DisplayRole).toString();
        if (field.isEmpty()) field = tr("(no name)");
        if (column == kField) return field;
        const QString value = data(index, Qt::DisplayRole).toString();
        return value.isEmpty() ? tr("%1, no value").arg(field) : tr("%1: %2").arg(field, value);
    }
    if (role == Qt::AccessibleDescriptionRole) {
        const QString problem = rowProblem(row);
        return problem.isEmpty() ? QVariant() : QVariant(problem);
    }
    if (role == Qt::ForegroundRole && column == kField && !rowProblem(row).isEmpty())
        return QColor(Qt::red);
    if (role != Qt::DisplayRole) return {};
    if (typed) return shownText(column == kField ? typed->first : typed->second);
    if (!isEntryRow(row)) return QString();
    const std::string& entry = tags_[static_cast<std::size_t>(row)];
    return shownBytes(entryPart(entry, column), tagEncodingOf(entry));
}

QVariant TagTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        if (section == kField) return tr("Field");
        if (section == kValue) return tr("Value");
        return {};
    }
    if (!isEntryRow(section)) {
        if (role == Qt::AccessibleTextRole) return tr("Row %1, for a new entry").arg(section + 1);
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    const RowMark mark = rowMark(section);
    const QString problem = rowProblem(section);
    // The marks spelt out, for a screen reader.
    if (role == Qt::AccessibleTextRole) {
        QStringList parts{tr("Row %1").arg(section + 1)};
        if (mark == RowMark::Added) parts << tr("added");
        if (mark == RowMark::Changed) parts << tr("changed");
        if (!problem.isEmpty()) parts << problem;
        return parts.join(QStringLiteral(", "));
    }
    if (role == Qt::DisplayRole) {
        QString text = QString::number(section + 1);
        if (mark == RowMark::Added) text += QStringLiteral(" +");
        if (mark == RowMark::Changed) text += QStringLiteral(" *");
        if (!problem.isEmpty()) text += QStringLiteral(" !");
        return text;
    }
    if (role != Qt::ToolTipRole) return {};
    QStringList tips;
    if (mark == RowMark::Added) tips << tr("Added since the file was read");
    if (mark == RowMark::Changed) {
        const std::string_view was =
            loaded_.entry(static_cast<std::size_t>(origins_[static_cast<std::size_t>(section)]));
        tips << tr("Changed; as read: %1").arg(decodeTagText(was).left(kToolTipChars));
    }
    if (!problem.isEmpty()) tips << problem;
    return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
}

Qt::ItemFlags TagTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TagTableModel::startCellSession() { ++session_; }

bool TagTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index)) return false;
    ListChange::Step step = cellStep(index.row(), index.column(), value.toString());
    if (step.before == step.after && step.cellsBefore == step.cellsAfter) return true;
    step.inPlace = true;
    push(index.column() == kField ? tr("Edit Field") : tr("Edit Value"), {{std::move(step)}},
         session_);
    return true;
}

void TagTableModel::push(const QString& text, ListChange change, int session) {
    undoStack_.push(new ListChangeCommand(*this, text, std::move(change), session));
}

void TagTableModel::apply(const ListChange& change, Direction direction) {
    // The lists compared with are the tag list as it is before this change.
    loaded_.materialize(tags_);
    saved_.materialize(tags_);
    const bool wasModified = isModified();
    const bool wasMarking = loaded_.differs(tags_);
    // The row headers to repaint: the rows set, unless the marks change everywhere.
    int firstRow = entryCount();
    int lastRow = 0;
    bool everyRow = false;
    const bool forward = direction == Direction::Forward;
    std::vector<const ListChange::Step*> steps;
    steps.reserve(change.steps.size());
    for (const auto& step : change.steps) steps.push_back(&step);
    if (!forward) std::ranges::reverse(steps);
    for (std::size_t n = 0; n < steps.size();) {
        const auto& step = *steps[n];
        if (const std::size_t run = rowRunLength(steps, n, forward); run > 0) {
            applyRowRun(std::span(steps).subspan(n, run), forward);
            everyRow = true;
            n += run;
            continue;
        }
        switch (step.kind) {
            case ListChange::Step::Kind::Row:
                applyRow(step, forward);
                firstRow = std::min(firstRow, step.row);
                lastRow = std::max(lastRow, step.row + 1);
                break;
            case ListChange::Step::Kind::Move:
                forward ? applyMove(step.row, step.to) : applyMove(step.to, step.row);
                everyRow = true;
                break;
            case ListChange::Step::Kind::ReplaceAll:
                applyAll(forward ? step.allAfter : step.allBefore);
                everyRow = true;
                break;
        }
        ++n;
    }
    if (isModified() != wasModified) emit modifiedChanged(!wasModified);
    if (everyRow || loaded_.differs(tags_) != wasMarking)
        emit headerDataChanged(Qt::Vertical, 0, entryCount());
    else if (firstRow <= lastRow)
        emit headerDataChanged(Qt::Vertical, firstRow, std::min(lastRow, entryCount()));
    emit marksChanged();
}

void TagTableModel::applyRowRun(std::span<const ListChange::Step* const> run, bool forward) {
    const bool inserts = *insertsRow(*run.front(), forward);
    // Rows in rising order, and whether they are one block the view can take as such.
    std::vector<int> rows;
    rows.reserve(run.size());
    for (const auto* step : run) rows.push_back(step->row);
    if (!inserts) std::ranges::reverse(rows);
    const bool block = rows.back() - rows.front() + 1 == static_cast<int>(rows.size());
    if (block && inserts)
        beginInsertRows(QModelIndex(), rows.front(), rows.back());
    else if (block)
        beginRemoveRows(QModelIndex(), rows.front(), rows.back());
    else
        beginResetModel();

    const std::size_t total =
        tags_.size() + (inserts ? rows.size() : 0) - (inserts ? 0 : rows.size());
    TagList tags;
    std::vector<int> origins;
    std::vector<std::unique_ptr<RowEdit>> edits;
    tags.reserve(total);
    origins.reserve(total);
    edits.reserve(total + 1);
    std::size_t next = 0;  // the next of rows
    std::size_t old = 0;   // the next entry of the list as it was
    if (inserts) {
        for (std::size_t i = 0; i < total; ++i) {
            if (next < rows.size() && static_cast<std::size_t>(rows[next]) == i) {
                const auto& step = *run[next++];
                const ListRow& row = forward ? *step.after : *step.before;
                tags.push_back(row.entry);
                origins.push_back(row.origin);
                edits.emplace_back();
            } else {
                tags.push_back(std::move(tags_[old]));
                origins.push_back(origins_[old]);
                edits.push_back(std::move(edits_[old]));
                ++old;
            }
        }
    } else {
        for (; old < tags_.size(); ++old) {
            if (next < rows.size() && static_cast<std::size_t>(rows[next]) == old) {
                ++next;
                continue;
            }
            tags.push_back(std::move(tags_[old]));
            origins.push_back(origins_[old]);
            edits.push_back(std::move(edits_[old]));
        }
    }
    // The empty last row keeps what it holds.
    edits.push_back(std::move(edits_.back()));
    tags_ = std::move(tags);
    origins_ = std::move(origins);
    edits_ = std::move(edits);
    pictures_.clear();
    recountAll();

    if (block && inserts)
        endInsertRows();
    else if (block)
        endRemoveRows();
    else
        endResetModel();
}

void TagTableModel::countRow(std::size_t i, int sign) {
    if (sign < 0) {
        loaded_.forget(tags_, i);
        saved_.forget(tags_, i);
        if (i < origins_.size() && origins_[i] >= 0) --present_;
    } else {
        loaded_.count(tags_, i);
        saved_.count(tags_, i);
        if (i < origins_.size() && origins_[i] >= 0) ++present_;
    }
}

void TagTableModel::setRow(std::size_t i, const ListRow& row) {
    countRow(i, -1);
    tags_[i] = row.entry;
    origins_[i] = row.origin;
    countRow(i, +1);
}

void TagTableModel::recountAll() {
    loaded_.recount(tags_);
    saved_.recount(tags_);
    present_ = static_cast<int>(std::ranges::count_if(origins_, [](int o) { return o >= 0; }));
}

void TagTableModel::applyRow(const ListChange::Step& step, bool forward) {
    const int row = step.row;
    const auto i = static_cast<std::size_t>(row);
    const auto& from = forward ? step.before : step.after;
    const auto& to = forward ? step.after : step.before;
    const auto& cells = forward ? step.cellsAfter : step.cellsBefore;
    const bool atEnd = step.inPlace && row == (from ? entryCount() - 1 : entryCount());
    if (from && !to && atEnd) {
        // The entry shows empty first, so that it can go as the empty row after it.
        editOf(row).cells = std::pair<QString, QString>();
        emit dataChanged(index(row, kField), index(row, kValue), {Qt::DisplayRole, Qt::EditRole});
        countRow(i, -1);
        beginRemoveRows(QModelIndex(), row + 1, row + 1);
        tags_.pop_back();
        origins_.pop_back();
        edits_.pop_back();
        endRemoveRows();
        editOf(row).cells.reset();
        pictures_.remove(row);
        return;
    }
    if (!from && to && atEnd) {
        beginInsertRows(QModelIndex(), row + 1, row + 1);
        tags_.emplace_back();
        origins_.push_back(-1);
        edits_.emplace_back();
        endInsertRows();
        countRow(i, +1);
    }
    // What the row held before this change is its original if it has none yet.
    RowEdit& edit = editOf(row);
    setRow(i, *to);
    pictures_.remove(row);
    edit.cells = cells;
    emit dataChanged(index(row, kField), index(row, kValue), {Qt::DisplayRole, Qt::EditRole});
}

void TagTableModel::forgetEdits() {
    edits_.clear();
    edits_.resize(tags_.size() + 1);
    pictures_.clear();
}

void TagTableModel::applyMove(int from, int to) {
    const int low = std::min(from, to);
    const int high = std::max(from, to);
    for (int r = low; r <= high; ++r) countRow(static_cast<std::size_t>(r), -1);
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    auto rotate = [from, to, low, high](auto& list) {
        if (from < to)
            std::rotate(list.begin() + low, list.begin() + low + 1, list.begin() + high + 1);
        else
            std::rotate(list.begin() + low, list.begin() + high, list.begin() + high + 1);
    };
    rotate(tags_);
    rotate(origins_);
    // What a row was typed and held before its edit go with it.
    rotate(edits_);
    pictures_.clear();
    endMoveRows();
    for (int r = low; r <= high; ++r) countRow(static_cast<std::size_t>(r), +1);
}

void TagTableModel::applyAll(const std::vector<ListRow>& rows) {
    beginResetModel();
    tags_.clear();
    origins_.clear();
    for (const ListRow& row : rows) {
        tags_.push_back(row.entry);
        origins_.push_back(row.origin);
    }
    forgetEdits();
    recountAll();
    endResetModel();
}

void TagTableModel::loadReplaced() {
    const bool wasModified = isModified();
    beginResetModel();
    takeListAsLoaded();
    endResetModel();
    undoStack_.clear();
    if (wasModified) emit modifiedChanged(false);
    emit marksChanged();
}

void TagTableModel::refresh() {
    beginResetModel();
    forgetEdits();
    endResetModel();
}

void TagTableModel::clearEntries() {
    if (tags_.empty()) return;
    std::vector<ListRow> before;
    for (int r = 0; r < entryCount(); ++r) before.push_back(listRow(r));
    push(tr("New"), {{ListChange::replaceAll(std::move(before), {})}});
}

void TagTableModel::insertEmptyEntry(int row) {
    if (!isEntryRow(row)) return;
    push(tr("Insert Row"), {{ListChange::insert(row, ListRow{})}});
}

void TagTableModel::deleteEntries(const std::vector<int>& rows, const QString& name) {
    ListChange change;
    const std::vector<int> kept = entryRowsOf(rows, entryCount());
    for (auto r = kept.rbegin(); r != kept.rend(); ++r)
        change.steps.push_back(ListChange::remove(*r, listRow(*r)));
    if (!change.steps.empty()) push(name, std::move(change));
}

std::vector<int> TagTableModel::moveEntries(const std::vector<int>& rows, int delta) {
    std::vector<int> kept = entryRowsOf(rows, entryCount());
    std::vector<int> after;
    ListChange change;
    if (delta < 0) {
        int limit = 0;
        for (const int r : kept) {
            const bool moves = r > limit;
            if (moves) change.steps.push_back(ListChange::move(r, r - 1));
            after.push_back(moves ? r - 1 : r);
            limit = moves ? r : r + 1;
        }
    } else {
        int limit = entryCount() - 1;
        for (auto r = kept.rbegin(); r != kept.rend(); ++r) {
            const bool moves = *r < limit;
            if (moves) change.steps.push_back(ListChange::move(*r, *r + 1));
            after.push_back(moves ? *r + 1 : *r);
            limit = moves ? *r : *r - 1;
        }
    }
    if (!change.steps.empty())
        push(delta < 0 ? tr("Move Row Up") : tr("Move Row Down"), std::move(change));
    return after;
}

int TagTableModel::pasteLines(int row, const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    TagList entries;
    for (const QString& line : text.split(lineEnd, Qt::SkipEmptyParts))
        entries.push_back(encodeTagText(line));
    return pasteEntries(row, std::move(entries));
}

int TagTableModel::pasteEntries(int row, TagList entries) {
    int at = std::clamp(row, 0, entryCount());
    ListChange change;
    change.steps.reserve(entries.size());
    // Rising rows, so that the whole paste is applied in one pass.
    for (std::string& entry : entries)
        change.steps.push_back(ListChange::insert(at++, ListRow{std::move(entry), -1}));
    const int count = static_cast<int>(change.steps.size());
    if (count > 0) push(tr("Paste"), std::move(change));
    return count;
}

void TagTableModel::setEntryValue(int row, const QString& value) {
    if (!isEntryRow(row) || cellTexts(row).second == value) return;
    ListChange::Step step = cellStep(row, kValue, value);
    if (step.before == step.after && step.cellsBefore == step.cellsAfter) return;
    push(tr("Edit Value"), {{std::move(step)}});
}

void TagTableModel::appendEntry(const std::string& entry, const QString& name) {
    push(name, {{ListChange::insert(entryCount(), ListRow{entry, -1})}});
}

void TagTableModel::revertToLoaded() {
    loaded_.materialize(tags_);
    std::vector<ListRow> before;
    for (int r = 0; r < entryCount(); ++r) before.push_back(listRow(r));
    std::vector<ListRow> after;
    for (std::size_t i = 0; i < loaded_.size(); ++i)
        after.push_back({std::string(loaded_.entry(i)), static_cast<int>(i)});
    const bool typed =
        std::ranges::any_of(edits_, [](const auto& edit) { return edit && edit->cells; });
    if (before == after && !typed) return;
    push(tr("Revert to File"), {{ListChange::replaceAll(std::move(before), std::move(after))}});
}

QString TagTableModel::copyText(const std::vector<int>& rows) const {
    QStringList lines;
    for (const int row : entryRowsOf(rows, entryCount()))
        lines << decodeTagText(tags_[static_cast<std::size_t>(row)]);
    return lines.join(QLatin1Char('\n'));
}

TagList TagTableModel::entriesOf(const std::vector<int>& rows) const {
    TagList entries;
    for (const int row : entryRowsOf(rows, entryCount()))
        entries.push_back(tags_[static_cast<std::size_t>(row)]);
    return entries;
}

const PictureCell* TagTableModel::pictureCell(int row) const {
    if (!isEntryRow(row)) return nullptr;
    auto cached = pictures_.constFind(row);
    if (cached == pictures_.constEnd())
        cached = pictures_.insert(row, PictureCell::of(tags_[static_cast<std::size_t>(row)],
                                                       kThumbnailHeight, screenPixelRatio()));
    return cached->has_value() ? &**cached : nullptr;
}

QString TagTableModel::rowProblem(int row) const {
    if (!isEntryRow(row)) return {};
    const QString problem = entryProblem(tags_[static_cast<std::size_t>(row)]);
    if (!problem.isEmpty()) return problem;
    const PictureCell* picture = pictureCell(row);
    return picture ? picture->error : QString();
}

// A cell's whole text when the cell shows it shortened or on one line; why the row is
// marked, on its Field cell.
QVariant TagTableModel::cellToolTip(int row, int column) const {
    QStringList tips;
    if (column == kField && !rowProblem(row).isEmpty()) tips << rowProblem(row);
    if (isEntryRow(row) && !typedCells(row)) {
        const std::string_view piece = entryPart(tags_[static_cast<std::size_t>(row)], column);
        if (QString hidden = blankEndsOf(piece).description; !hidden.isEmpty())
            tips << std::move(hidden);
    }
    const auto cells = cellTexts(row);
    const QString& text = column == kField ? cells.first : cells.second;
    const QString shown = data(index(row, column), Qt::DisplayRole).toString();
    if (shown != text)
        tips << text.left(kToolTipChars) +
                    (text.size() > kToolTipChars ? QString(QChar(0x2026)) : QString());
    return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
}

QStringList TagTableModel::fieldCompletions() const { return fieldNameCompletions(tags_); }

bool TagTableModel::isModified() const { return saved_.differs(tags_); }

void TagTableModel::setUnmodified() {
    const bool wasModified = isModified();
    loaded_.materialize(tags_);
    saved_.resetToCurrent();
    if (wasModified) emit modifiedChanged(false);
}

QList<RowProblem> TagTableModel::editedRowProblems() const {
    QList<RowProblem> problems;
    for (int row = 0; row < entryCount(); ++row) {
        if (rowMark(row) == RowMark::None) continue;
        if (QString problem = rowProblem(row); !problem.isEmpty())
            problems.append({row, std::move(problem)});
    }
    return problems;
}

TagTableModel::RowMark TagTableModel::rowMark(int row) const {
    if (!isEntryRow(row) || !loaded_.differs(tags_)) return RowMark::None;
    const int origin = origins_[static_cast<std::size_t>(row)];
    if (origin < 0) return RowMark::Added;
    return tags_[static_cast<std::size_t>(row)] == loaded_.entry(static_cast<std::size_t>(origin))
               ? RowMark::None
               : RowMark::Changed;
}

int TagTableModel::deletedCount() const {
    if (!loaded_.differs(tags_)) return 0;
    return static_cast<int>(loaded_.size()) - present_;
}
