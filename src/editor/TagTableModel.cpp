#include "TagTableModel.h"

#include <string_view>

#include "Basic.h"
#include "TagText.h"

namespace {
const std::string kSeparator = "=";

enum Column { kField = 0, kValue = 1 };

// At most limit bytes of text, cut back so that no UTF-8 sequence is split.
std::string_view Utf8Head(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

QString MarkLineBreaks(QString text) {
    const QString mark = TagTableModel::LineBreakMark();
    text.replace(QStringLiteral("\r\n"), mark);
    text.replace(QLatin1Char('\n'), mark);
    text.replace(QLatin1Char('\r'), mark);
    return text;
}

QString Elided(QString text, bool cut) {
    if (cut) text += QChar(0x2026);
    return MarkLineBreaks(std::move(text));
}

// A cell as shown: only its first bytes are decoded, however long the entry.
QString ShownBytes(std::string_view piece) {
    const std::string_view head = Utf8Head(piece, TagTableModel::kShownBytes);
    return Elided(DecodeTagText(Trim(head)), head.size() < piece.size());
}

QString ShownText(const QString& text) {
    const bool cut = text.size() > TagTableModel::kShownBytes;
    return Elided(cut ? text.left(TagTableModel::kShownBytes) : text, cut);
}

// The part of entry a column shows, untrimmed: the name before the first "=" and the
// value after it, as SplitPair cuts it.
std::string_view EntryPart(std::string_view entry, int column) {
    const std::size_t at = entry.find(kSeparator);
    if (column == kField) return entry.substr(0, at);
    return at == std::string_view::npos ? std::string_view() : entry.substr(at + kSeparator.size());
}
}  // namespace

TagTableModel::TagTableModel(TagList& tags, QObject* parent)
    : QAbstractTableModel(parent), tags_(tags) {}

QString TagTableModel::LineBreakMark() { return QString(QChar(0x21B5)); }

int TagTableModel::EntryCount() const { return static_cast<int>(tags_.size()); }

int TagTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : EntryCount() + 1;
}

int TagTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

std::pair<QString, QString> TagTableModel::Cells(int row) const {
    const auto edited = editedCells_.constFind(row);
    if (edited != editedCells_.constEnd()) return *edited;
    if (!IsEntryRow(row)) return {};
    const auto [name, value] = SplitPair(kSeparator, tags_[static_cast<std::size_t>(row)]);
    return {DecodeTagText(name), DecodeTagText(value)};
}

QVariant TagTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index)) return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::EditRole) {
        const auto cells = Cells(row);
        return column == kField ? cells.first : cells.second;
    }
    if (role != Qt::DisplayRole) return {};
    const auto edited = editedCells_.constFind(row);
    if (edited != editedCells_.constEnd())
        return ShownText(column == kField ? edited->first : edited->second);
    if (!IsEntryRow(row)) return QString();
    return ShownBytes(EntryPart(tags_[static_cast<std::size_t>(row)], column));
}

QVariant TagTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == kField) return QStringLiteral("Field");
        if (section == kValue) return QStringLiteral("Value");
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TagTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TagTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index)) return false;
    const int row = index.row();
    if (row == EntryCount()) {
        beginInsertRows(QModelIndex(), row + 1, row + 1);
        tags_.emplace_back();
        endInsertRows();
    }
    auto cells = Cells(row);
    (index.column() == kField ? cells.first : cells.second) = value.toString();
    tags_[static_cast<std::size_t>(row)] =
        EncodeTagText(cells.first) + kSeparator + EncodeTagText(cells.second);
    editedCells_.insert(row, std::move(cells));
    modified_ = true;
    emit dataChanged(this->index(row, kField), this->index(row, kValue),
                     {Qt::DisplayRole, Qt::EditRole});
    return true;
}

template <class Change>
void TagTableModel::Rebuild(Change change) {
    beginResetModel();
    change();
    editedCells_.clear();
    endResetModel();
}

void TagTableModel::Refresh() {
    Rebuild([] {});
}

void TagTableModel::New() {
    Rebuild([this] { tags_.clear(); });
    modified_ = true;
}

void TagTableModel::InsertRow(int row) {
    if (!IsEntryRow(row)) return;
    Rebuild([this, row] { tags_.insert(tags_.begin() + row, std::string()); });
    modified_ = true;
}

void TagTableModel::DeleteRow(int row) {
    if (!IsEntryRow(row)) return;
    Rebuild([this, row] { tags_.erase(tags_.begin() + row); });
    modified_ = true;
}
