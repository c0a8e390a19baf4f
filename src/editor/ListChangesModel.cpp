#include "ListChangesModel.h"

#include <QFont>

#include "TagTableModel.h"
#include "TagText.h"

namespace {
using Kind = ListComparison::Kind;
}  // namespace

ListChangesModel::ListChangesModel(TagList before, TagList after, QString beforeTitle,
                                   QString afterTitle, QObject* parent)
    : ListChangesModel(before, after, compareLists(viewsOf(before), viewsOf(after)),
                       std::move(beforeTitle), std::move(afterTitle), parent) {}

ListChangesModel::ListChangesModel(TagList before, TagList after, ListComparison comparison,
                                   QString beforeTitle, QString afterTitle, QObject* parent)
    : QAbstractTableModel(parent),
      before_(std::move(before)),
      after_(std::move(after)),
      beforeTitle_(std::move(beforeTitle)),
      afterTitle_(std::move(afterTitle)),
      comparison_(std::move(comparison)) {}

QString ListChangesModel::summary() const {
    const int changed = comparison_.changedCount();
    if (changed == 0) return tr("No entry changed.");
    const QString how = tr("%1 added, %2 changed, %3 moved, %4 removed")
                            .arg(comparison_.count(Kind::Added))
                            .arg(comparison_.count(Kind::Changed))
                            .arg(comparison_.count(Kind::Moved))
                            .arg(comparison_.count(Kind::Removed));
    return changed == 1 ? tr("1 changed entry: %1.").arg(how)
                        : tr("%n changed entries: %1.", nullptr, changed).arg(how);
}

int ListChangesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(comparison_.rows.size());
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

QString shownEntryText(std::string_view entry) {
    constexpr int kShown = ListChangesModel::kShownCharacters;
    // Decoded as the whole entry calls for, whatever part of it is shown.
    QString text = decodeTagText(entry.substr(0, 4 * kShown), tagEncodingOf(entry));
    const bool cut = text.size() > kShown || entry.size() > 4 * kShown;
    if (text.size() > kShown) text.truncate(kShown);
    const QString mark = TagTableModel::lineBreakMark();
    text.replace(QStringLiteral("\r\n"), mark);
    text.replace(QLatin1Char('\n'), mark);
    text.replace(QLatin1Char('\r'), mark);
    return cut ? text + QChar(0x2026) : text;
}

void ListChangesModel::setLists(TagList before, TagList after) {
    beginResetModel();
    comparison_ = compareLists(viewsOf(before), viewsOf(after));
    before_ = std::move(before);
    after_ = std::move(after);
    endResetModel();
}

QString ListChangesModel::entryText(const TagList& list, int at) {
    return at < 0 ? QString() : shownEntryText(list[static_cast<std::size_t>(at)]);
}

QVariant ListChangesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const ListComparison::Row& row = comparison_.rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::FontRole && row.kind != Kind::Same) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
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
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount()) return {};
        const int after = comparison_.rows[static_cast<std::size_t>(section)].after;
        return after < 0 ? QString() : QString::number(after + 1);
    }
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
