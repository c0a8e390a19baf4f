/*
 * Lists the journals found in a folder as table rows, and on request sets one back in place or
 * removes it. refresh reads the folder into items_, the snapshot that the cells, canRestore,
 * reinstate and remove all work from, so there are no rows until it has run. reinstate and remove
 * open the folder again and change its files but leave items_ as it was, so the caller runs
 * refresh to see the result. A row number holds only until the next refresh.
 */
#include "UnsavedEditsModel.h"

#include <QLocale>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "ListComparison.h"
#include "LocalNames.h"

namespace {
// The error_code form reports failure without throwing: a path that cannot be checked, for
// instance for want of permission, counts as not there.
bool fileThere(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// The journal name an item of the folder belongs to.
std::string journalOf(const std::string& name) {
    // 32 characters and the 8 of ".journal" make 40, so a 45-character name loses its last 5 and a
    // name of 40 or fewer comes back whole.
    constexpr std::size_t kJournalName = 32 + sizeof(".journal") - 1;
    return name.substr(0, kJournalName);
}
}  // namespace

UnsavedEditsModel::UnsavedEditsModel(JournalFolder folder, QObject* parent)
    : QAbstractTableModel(parent), folder_(std::move(folder)) {}

bool UnsavedEditsModel::refresh(QString& error) {
    // The reset is closed before either return, so a folder that cannot be read leaves an empty
    // table instead of the old rows.
    beginResetModel();
    items_.clear();
    std::string why;
    std::error_code unused;
    // No folder yet is no unsaved edits.
    const bool missing =
        std::filesystem::symlink_status(localNameBytes(folder_.path()), unused).type() ==
        std::filesystem::file_type::not_found;
    // A missing folder is not opened at all: it ends as an empty list and success, while a folder
    // that is there but fails to open or list ends as false with why.
    std::optional<PrivateFolder> folder = missing ? std::nullopt : folder_.open(false, why);
    const auto found = folder ? JournalFolder::items(*folder, why) : std::nullopt;
    if (found) {
        for (const JournalFolder::Item& entry : *found) {
            if (entry.kind == JournalFolder::Kind::Leftover) continue;
            Item item;
            item.name = entry.name;
            item.kind = entry.kind;
            // This time stays for a journal that cannot be read; one that can replaces it with its
            // header's time below.
            item.updatedMs = entry.modifiedMs;
            item.inUse = entry.kind == JournalFolder::Kind::Journal &&
                         !folder->tryLock(JournalFolder::lockName(entry.name)).lock;
            const JournalDecode journal = JournalFolder::read(*folder, entry.name);
            if (!journal.ok()) {
                item.problem = QString::fromStdString(journal.detail);
            } else {
                item.soundPath = journal.header.soundPath;
                item.soundId = journal.header.soundId;
                item.updatedMs = journal.header.updatedMs;
                item.fileThere = fileThere(item.soundPath);
                // With no loaded list there is nothing to compare, so changed stays -1 and its
                // cell is blank.
                if (journal.loaded)
                    item.changed = compareLists(viewsOf(*journal.loaded), viewsOf(journal.entries))
                                       .changedCount();
            }
            items_.push_back(std::move(item));
        }
    }
    endResetModel();
    if (missing) return true;
    if (!found) error = QString::fromStdString(why);
    return found.has_value();
}

bool UnsavedEditsModel::canRestore(int row) const {
    if (row < 0 || row >= rowCount()) return false;
    const Item& chosen = item(row);
    return chosen.problem.isEmpty() && !chosen.inUse &&
           chosen.kind != JournalFolder::Kind::Unreadable;
}

std::string UnsavedEditsModel::reinstate(int row, QString& error) {
    if (!canRestore(row)) return {};
    const Item& chosen = item(row);
    const std::string journal = journalOf(chosen.name);
    // Already in place under that name, so the folder need not be opened.
    if (chosen.kind == JournalFolder::Kind::Journal) return journal;
    std::string why;
    std::optional<PrivateFolder> folder = folder_.open(false, why);
    // Replace::No keeps a journal that was set aside from overwriting one that now stands under
    // the same name.
    if (folder && folder->rename(chosen.name, journal, why, PrivateFolder::Replace::No))
        return journal;
    error = errno == EEXIST ? tr("Newer unsaved edits of this file are waiting: restore those.")
                            : QString::fromStdString(why);
    return {};
}

bool UnsavedEditsModel::remove(int row, QString& error) {
    // A refusal here leaves error untouched, so a false result does not always come with a text.
    if (row < 0 || row >= rowCount() || item(row).inUse) return false;
    std::string why;
    std::optional<PrivateFolder> folder = folder_.open(false, why);
    if (!folder) {
        error = QString::fromStdString(why);
        return false;
    }
    const std::string& name = item(row).name;
    if (item(row).kind == JournalFolder::Kind::Journal) {
        // Taken first, so that no window begins to keep it meanwhile.
        LockAttempt lock = folder->tryLock(JournalFolder::lockName(name));
        if (!lock.lock) {
            error = tr("A Velmora window is editing this file.");
            return false;
        }
        // A folder that cannot be listed counts as having no leftovers, and a leftover that stays
        // does not stop the removal: the result depends on the journal itself, below.
        for (const JournalFolder::Item& left :
             JournalFolder::items(*folder, why).value_or(std::vector<JournalFolder::Item>())) {
            if (JournalFolder::isLeftoverOf(left.name, name)) folder->remove(left.name, why);
        }
    }
    if (!folder->remove(name, why)) {
        error = QString::fromStdString(why);
        return false;
    }
    return true;
}

int UnsavedEditsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int UnsavedEditsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QString UnsavedEditsModel::stateText(const Item& item) const {
    // The first state that applies wins. A journal that could not be read comes first because its
    // fileThere was never looked up and would wrongly say the file is gone.
    if (!item.problem.isEmpty()) return tr("unreadable: %1").arg(item.problem);
    if (item.inUse) return tr("open in a Velmora window");
    QString state = item.fileThere ? tr("waiting") : tr("the file is no longer there");
    if (item.kind == JournalFolder::Kind::Expired)
        state +=
            QStringLiteral("; ") + tr("set aside after %n days", nullptr, JournalFolder::kKeptDays);
    return state;
}

QVariant UnsavedEditsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const Item& shown = item(index.row());
    switch (index.column()) {
        // A journal that could not be read has no sound path, so its own name in the folder
        // identifies the row.
        case kFile:
            return shown.soundPath.empty() ? QString::fromStdString(shown.name)
                                           : localNameText(shown.soundPath);
        case kSoundId:
            return QString::fromUtf8(shown.soundId);
        case kTime:
            return QLocale().toString(
                QDateTime::fromMSecsSinceEpoch(shown.updatedMs, Qt::UTC).toLocalTime(),
                QLocale::ShortFormat);
        case kChanged:
            return shown.changed < 0 ? QString() : QString::number(shown.changed);
        case kState:
            return stateText(shown);
    }
    return {};
}

QVariant UnsavedEditsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    switch (section) {
        case kFile:
            return tr("File");
        case kSoundId:
            return tr("Sound id");
        case kTime:
            return tr("Last edited");
        case kChanged:
            return tr("Changed entries");
        case kState:
            return tr("State");
    }
    return {};
}
