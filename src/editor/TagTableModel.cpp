#include "TagTableModel.h"

#include <string_view>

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

// The part of entry a column shows, untrimmed: the name before the first "=" and the
// value after it, as SplitPair cuts it.
std::string_view entryPart(std::string_view entry, int column) {
    const std::size_t at = entry.find(kSeparator);
    if (column == kField) return entry.substr(0, at);
    return at == std::string_view::npos ? std::string_view() : entry.substr(at + kSeparator.size());
}
}  // namespace

TagTableModel::TagTableModel(TagList& tags, QObject* parent)
    : QAbstractTableModel(parent), tags_(tags), saved_(tags) {}

QString TagTableModel::lineBreakMark() { return QString(QChar(0x21B5)); }

int TagTableModel::entryCount() const { return static_cast<int>(tags_.size()); }

int TagTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : entryCount() + 1;
}

int TagTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

std::pair<QString, QString> TagTableModel::cellTexts(int row) const {
    const auto edited = editedCells_.constFind(row);
    if (edited != editedCells_.constEnd()) return *edited;
    if (!isEntryRow(row)) return {};
    const std::string& entry = tags_[static_cast<std::size_t>(row)];
    const TagEncoding encoding = tagEncodingOf(entry);
    const auto [name, value] = splitPair(kSeparator, entry);
    return {decodeTagText(name, encoding), decodeTagText(value, encoding)};
}

QVariant TagTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !checkIndex(index)) return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::EditRole) {
        const auto cells = cellTexts(row);
        return column == kField ? cells.first : cells.second;
    }
    if (role != Qt::DisplayRole) return {};
    const auto edited = editedCells_.constFind(row);
    if (edited != editedCells_.constEnd())
        return shownText(column == kField ? edited->first : edited->second);
    if (!isEntryRow(row)) return QString();
    const std::string& entry = tags_[static_cast<std::size_t>(row)];
    return shownBytes(entryPart(entry, column), tagEncodingOf(entry));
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
    const bool wasModified = isModified();
    if (!originals_.contains(row)) {
        Original original{std::nullopt, cellTexts(row)};
        if (isEntryRow(row)) original.entry = tags_[static_cast<std::size_t>(row)];
        originals_.insert(row, std::move(original));
    }
    const Original& original = originals_[row];
    auto cells = cellTexts(row);
    (index.column() == kField ? cells.first : cells.second) = value.toString();
    const auto i = static_cast<std::size_t>(row);
    if (cells == original.cells) {
        const std::optional<std::string> entry = original.entry;
        editedCells_.remove(row);
        originals_.remove(row);
        if (entry) {
            recount(i, -1);
            tags_[i] = *entry;
            recount(i, +1);
        } else if (isEntryRow(row)) {
            takeBackAppendedEntry(row);
            announceModified(wasModified);
            return true;
        }
    } else {
        if (row == entryCount()) appendEntry(row);
        recount(i, -1);
        tags_[i] = encodeTagText(cells.first) + kSeparator + encodeTagText(cells.second);
        recount(i, +1);
        editedCells_.insert(row, std::move(cells));
    }
    emit dataChanged(this->index(row, kField), this->index(row, kValue),
                     {Qt::DisplayRole, Qt::EditRole});
    announceModified(wasModified);
    return true;
}

void TagTableModel::appendEntry(int row) {
    beginInsertRows(QModelIndex(), row + 1, row + 1);
    tags_.emplace_back();
    endInsertRows();
    recount(static_cast<std::size_t>(row), +1);
}

// The appended entry goes again. When it is the last one, the empty row after it is the
// one removed, so that an editor open on it stays where it is.
void TagTableModel::takeBackAppendedEntry(int row) {
    if (row != entryCount() - 1) {
        rebuild([this, row] { tags_.erase(tags_.begin() + row); });
        return;
    }
    recount(static_cast<std::size_t>(row), -1);
    beginRemoveRows(QModelIndex(), row + 1, row + 1);
    tags_.pop_back();
    endRemoveRows();
    emit dataChanged(index(row, kField), index(row, kValue), {Qt::DisplayRole, Qt::EditRole});
}

template <class Change>
void TagTableModel::rebuild(Change change) {
    const bool wasModified = isModified();
    beginResetModel();
    change();
    editedCells_.clear();
    originals_.clear();
    recountAll();
    endResetModel();
    announceModified(wasModified);
}

void TagTableModel::refresh() {
    rebuild([] {});
}

void TagTableModel::clearEntries() {
    rebuild([this] { tags_.clear(); });
}

void TagTableModel::insertEmptyEntry(int row) {
    if (!isEntryRow(row)) return;
    rebuild([this, row] { tags_.insert(tags_.begin() + row, std::string()); });
}

void TagTableModel::deleteEntry(int row) {
    if (!isEntryRow(row)) return;
    rebuild([this, row] { tags_.erase(tags_.begin() + row); });
}

bool TagTableModel::isModified() const { return differing_ > 0 || tags_.size() != saved_.size(); }

void TagTableModel::setUnmodified() {
    const bool wasModified = isModified();
    saved_ = tags_;
    differing_ = 0;
    announceModified(wasModified);
}

void TagTableModel::recount(std::size_t i, int sign) {
    if (i >= tags_.size() || i >= saved_.size() || tags_[i] == saved_[i]) return;
    differing_ = sign > 0 ? differing_ + 1 : differing_ - 1;
}

void TagTableModel::recountAll() {
    differing_ = 0;
    for (std::size_t i = 0; i < tags_.size() && i < saved_.size(); ++i) {
        if (tags_[i] != saved_[i]) ++differing_;
    }
}

void TagTableModel::announceModified(bool before) {
    if (isModified() != before) emit modifiedChanged(!before);
}
