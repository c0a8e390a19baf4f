/*
 * Presents the document's entries as a two-column Qt table with one empty row at the end for new
 * entries. The model keeps no copy of the list: views read through it from the document, edits go
 * to the document, and the change comes back as document signals that are passed on as Qt's model
 * notifications. What it does keep is the pictures decoded so far, by row number, so each signal
 * that shifts or changes rows must drop them before the views read again.
 */
#include "TagTableModel.h"

#include <QColor>
#include <QGuiApplication>
#include <algorithm>
#include <string_view>

#include "BlankEnds.h"
#include "PictureCell.h"
#include "SeparatorSplit.h"
#include "TagDocument.h"
#include "TagText.h"

namespace {
enum Column { kField = TagDocument::kField, kValue = TagDocument::kValue };

// At most limit bytes of text, cut back so that no UTF-8 sequence is split.
std::string_view utf8Head(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Steps back over continuation bytes (10xxxxxx): when the limit falls on the second byte of a
    // two-byte character, the cut moves back by one and the character is left out whole.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

QString elided(QString text, bool cut) {
    // The ellipsis goes on before the line breaks are replaced; it holds none, so it stays as it
    // is.
    if (cut) text += QChar(0x2026);
    return TagTableModel::withLineBreaksMarked(std::move(text));
}

// A cell as shown: only its first bytes are decoded, however long the entry, by the
// rule that holds for the whole entry.
QString shownBytes(std::string_view piece, TagEncoding encoding) {
    const std::string_view head = encoding == TagEncoding::Utf8
                                      ? utf8Head(piece, TagTableModel::kShownBytes)
                                      : piece.substr(0, TagTableModel::kShownBytes);
    // Whether the text was cut is judged on the head before trimming, so that blanks trimmed off
    // its ends don't bring an ellipsis on their own.
    return elided(decodeTagText(trim(head), encoding), head.size() < piece.size());
}

QString shownText(const QString& text) {
    // The same limit counts UTF-16 units here, not bytes, as typed text is already a QString.
    const bool cut = text.size() > TagTableModel::kShownBytes;
    return elided(cut ? text.left(TagTableModel::kShownBytes) : text, cut);
}

// A tooltip shows at most this much of a long text.
constexpr int kToolTipChars = 4000;

// A picture's thumbnail fits a table row.
constexpr int kThumbnailHeight = 20;

// The screen's device pixels a logical pixel, or 1 where there is no screen (a program
// without a window, such as a test of the model alone).
qreal screenPixelRatio() {
    // The cast gives null for a QCoreApplication that has no GUI, and also when there is no
    // application at all.
    const auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return gui ? gui->devicePixelRatio() : 1.0;
}
}  // namespace

TagTableModel::TagTableModel(TagDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    followDocument();
}

void TagTableModel::followDocument() {
    TagDocument* document = &document_;
    // Qt wants each begin call before the rows change and its end call after, so the document's
    // paired signals are passed straight through. The begin calls take the row numbers as they
    // stand before the change.
    connect(document, &TagDocument::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    // The pictures decoded are forgotten once their rows are no longer where they were,
    // before the views hear of it.
    connect(document, &TagDocument::rowsInserted, this, [this] {
        pictures_.clear();
        endInsertRows();
    });
    connect(document, &TagDocument::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(document, &TagDocument::rowsRemoved, this, [this] {
        pictures_.clear();
        endRemoveRows();
    });
    connect(document, &TagDocument::rowAboutToBeMoved, this, [this](int from, int destination) {
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), destination);
    });
    connect(document, &TagDocument::rowMoved, this, [this] {
        pictures_.clear();
        endMoveRows();
    });
    connect(document, &TagDocument::aboutToBeReset, this, [this] { beginResetModel(); });
    connect(document, &TagDocument::reset, this, [this] {
        pictures_.clear();
        endResetModel();
    });
    connect(document, &TagDocument::rowChanged, this, [this](int row) {
        // The other rows keep their numbers here, so their pictures stay.
        pictures_.remove(row);
        emit dataChanged(index(row, kField), index(row, kValue), {Qt::DisplayRole, Qt::EditRole});
    });
    connect(document, &TagDocument::marksChanged, this, [this](int first, int last) {
        // An empty range means no row's mark changed, and Qt's header signal needs a real one.
        if (first <= last) emit headerDataChanged(Qt::Vertical, first, last);
    });
}

const PictureCell* TagTableModel::pictureCell(int row) const {
    if (!document_.isEntryRow(row)) return nullptr;
    // Decodes a row's picture when it is first asked for. A row that holds none is remembered as
    // well, as an empty optional, so that painting it again doesn't examine the entry again. The
    // pointer returned leads into the cache: use it at once, and don't keep it across a change of
    // the document.
    auto cached = pictures_.constFind(row);
    if (cached == pictures_.constEnd())
        cached = pictures_.insert(
            row, PictureCell::of(document_.entry(row), kThumbnailHeight, screenPixelRatio()));
    return cached->has_value() ? &**cached : nullptr;
}

void TagTableModel::startCellSession() { document_.startCellSession(); }

QString TagTableModel::lineBreakMark() { return QString(QChar(0x21B5)); }

QString TagTableModel::withLineBreaksMarked(QString text) {
    const QString mark = lineBreakMark();
    // The pair goes first, so that "a\r\nb" gets one mark; replacing the single characters first
    // would give two.
    text.replace(QStringLiteral("\r\n"), mark);
    text.replace(QLatin1Char('\n'), mark);
    text.replace(QLatin1Char('\r'), mark);
    return text;
}

int TagTableModel::rowCount(const QModelIndex& parent) const {
    // Three entries make four rows, the fourth being the empty one. A valid parent has no rows, as
    // the cells of a table have no children.
    return parent.isValid() ? 0 : document_.entryCount() + 1;
}

int TagTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TagTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index)) return {};
    const int row = index.row();
    const int column = index.column();
    // Typed texts take precedence over the entry: while a row has them, its value is shown as text
    // and no picture is looked up.
    const auto* typed = document_.typedCells(row);
    const PictureCell* picture = column == kValue && !typed ? pictureCell(row) : nullptr;
    const bool shownAsPicture = picture && picture->error.isEmpty();
    // Editing gets the full text, even of a picture cell. Searching gets it too, except where a
    // summary stands in for the picture.
    if (role == Qt::EditRole || (role == SearchTextRole && !shownAsPicture)) {
        const auto cells = document_.cellTexts(row);
        return column == kField ? cells.first : cells.second;
    }
    if (role == LeadingMarksRole || role == TrailingMarksRole) {
        // The marks are worked out from the entry's bytes, so a row showing typed text, or the
        // empty last row, has none.
        if (typed || !document_.isEntryRow(row)) return QString();
        const BlankEnds ends = blankEndsOf(document_.cellBytes(row, column));
        return role == LeadingMarksRole ? ends.leadingMarks : ends.trailingMarks;
    }
    // Roles not answered here go on below: a picture without a tooltip of its own still gets the
    // general one, and the accessible texts are built from the summary.
    if (shownAsPicture) {
        if (role == Qt::DisplayRole || role == SearchTextRole) return picture->summary;
        if (role == Qt::DecorationRole && !picture->thumbnail.isNull()) return picture->thumbnail;
        if (role == Qt::ToolTipRole && !picture->toolTip.isEmpty()) return picture->toolTip;
    }
    if (role == Qt::ToolTipRole) return cellToolTip(row, column);
    // A screen reader reads a cell on its own: a Value cell says whose value it is, an
    // empty cell what it is for, and a marked row's cells why.
    if (role == Qt::AccessibleTextRole) {
        if (!document_.isEntryRow(row))
            return column == kField ? tr("New entry, field") : tr("New entry, value");
        // Taken from the display text, so that what is read aloud is shortened and marked just as
        // the cell is.
        QString field = data(this->index(row, kField), Qt::DisplayRole).toString();
        if (field.isEmpty()) field = tr("(no name)");
        if (column == kField) return field;
        const QString value = data(index, Qt::DisplayRole).toString();
        return value.isEmpty() ? tr("%1, no value").arg(field) : tr("%1: %2").arg(field, value);
    }
    if (role == Qt::AccessibleDescriptionRole) {
        const QString problem = document_.rowProblem(row);
        return problem.isEmpty() ? QVariant() : QVariant(problem);
    }
    if (role == Qt::ForegroundRole && column == kField && !document_.rowProblem(row).isEmpty())
        return QColor(Qt::red);
    if (role != Qt::DisplayRole) return {};
    // Typed text is shown with its outer blanks, while the bytes of an entry are trimmed for
    // display.
    if (typed) return shownText(column == kField ? typed->first : typed->second);
    if (!document_.isEntryRow(row)) return QString();
    // The encoding is decided on the whole entry, so that both of its cells are decoded alike.
    return shownBytes(document_.cellBytes(row, column), tagEncodingOf(document_.entry(row)));
}

QVariant TagTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
        if (section == kField) return tr("Field");
        if (section == kValue) return tr("Value");
        return {};
    }
    // The empty last row has a number only for a screen reader; on screen its header stays blank.
    if (!document_.isEntryRow(section)) {
        if (role == Qt::AccessibleTextRole) return tr("Row %1, for a new entry").arg(section + 1);
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    const TagDocument::RowMark mark = document_.rowMark(section);
    const QString problem = document_.rowProblem(section);
    // The marks spelt out, for a screen reader.
    if (role == Qt::AccessibleTextRole) {
        QStringList parts{tr("Row %1").arg(section + 1)};
        if (mark == TagDocument::RowMark::Added) parts << tr("added");
        if (mark == TagDocument::RowMark::Changed) parts << tr("changed");
        if (mark == TagDocument::RowMark::Moved) parts << tr("moved");
        if (!problem.isEmpty()) parts << problem;
        return parts.join(QStringLiteral(", "));
    }
    if (role == Qt::DisplayRole) {
        // A third row that was changed and has a problem reads "3 * !".
        QString text = QString::number(section + 1);
        if (mark == TagDocument::RowMark::Added) text += QStringLiteral(" +");
        if (mark == TagDocument::RowMark::Changed) text += QStringLiteral(" *");
        if (mark == TagDocument::RowMark::Moved) text += QStringLiteral(" \u2195");
        if (!problem.isEmpty()) text += QStringLiteral(" !");
        return text;
    }
    if (role != Qt::ToolTipRole) return {};
    QStringList tips;
    if (mark == TagDocument::RowMark::Added) tips << tr("Added since the file was read");
    // Positions are counted from 0 and shown from 1: an entry read at position 4 was in row 5.
    if (mark == TagDocument::RowMark::Moved)
        tips << tr("Moved from row %1 as read").arg(document_.loadedPositionOf(section) + 1);
    if (mark == TagDocument::RowMark::Changed) {
        // This is the whole entry as read, field included, since either part may be what changed.
        const std::string_view was = document_.loadedEntryOf(section);
        tips << tr("Changed; as read: %1").arg(decodeTagText(was).left(kToolTipChars));
    }
    if (!problem.isEmpty()) tips << problem;
    return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
}

Qt::ItemFlags TagTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index)) return Qt::NoItemFlags;
    // The empty last row is editable like the others, as typing there is what appends an entry.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TagTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index)) return false;
    // No dataChanged is emitted here: it follows from the document's rowChanged signal, as it does
    // for undo and redo.
    document_.setCellText(index.row(), index.column(), value.toString());
    return true;
}

QString TagTableModel::copyText(const std::vector<int>& rows) const {
    QStringList lines;
    // Unlike the cells, the copied lines are neither trimmed nor shortened, and they come in list
    // order whatever the order of rows.
    for (const std::string& entry : document_.entriesOf(rows)) lines << decodeTagText(entry);
    return lines.join(QLatin1Char('\n'));
}

// A cell's whole text when the cell shows it shortened or on one line; why the row is
// marked, on its Field cell.
QVariant TagTableModel::cellToolTip(int row, int column) const {
    QStringList tips;
    const QString problem = document_.rowProblem(row);
    if (column == kField && !problem.isEmpty()) tips << problem;
    // Blanks at the ends are described only while the cell shows its entry; with typed text the
    // bytes are not what the user sees.
    if (document_.isEntryRow(row) && !document_.typedCells(row)) {
        if (QString hidden = blankEndsOf(document_.cellBytes(row, column)).description;
            !hidden.isEmpty())
            tips << std::move(hidden);
    }
    const auto cells = document_.cellTexts(row);
    const QString& text = column == kField ? cells.first : cells.second;
    // Comparing with the display text covers every way the two can differ: trimmed, cut, line
    // breaks marked or a picture summed up. A cell shown in full adds nothing. Asking for
    // DisplayRole doesn't lead back to this method.
    const QString shown = data(index(row, column), Qt::DisplayRole).toString();
    if (shown != text)
        tips << text.left(kToolTipChars) +
                    (text.size() > kToolTipChars ? QString(QChar(0x2026)) : QString());
    return tips.isEmpty() ? QVariant() : QVariant(tips.join(QLatin1Char('\n')));
}
