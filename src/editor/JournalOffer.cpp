/*
 * Turns a decoded journal and the file's present list into what Restore would do, and words the
 * question that offers it. makeJournalOffer first settles whether the file changed, then either
 * takes the journal's list whole or merges the user's edits into the file's list, and last
 * compares the result with the file. question reads only the finished offer, so its counts are
 * those of that comparison and of the conflicts.
 */
#include "JournalOffer.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>

namespace {
bool holds(const TagList& entries, const std::string& entry) {
    return std::ranges::find(entries, entry) != entries.end();
}

// The conflicts a window kept after an earlier Restore, on a list merged anew: the
// user's version of one whose file version went too is still given back.
void carryConflicts(std::vector<ListMerge::Conflict> carried, const TagList& entries,
                    std::vector<ListMerge::Conflict>& conflicts) {
    // A conflict left with neither version has nothing to choose between and is dropped. A
    // position past the end of the merged list is brought back to it: at 7 in a list of 5 entries
    // becomes 5.
    for (ListMerge::Conflict& conflict : carried) {
        if (conflict.file && !holds(entries, *conflict.file)) conflict.file.reset();
        if (!conflict.file && !conflict.mine) continue;
        conflict.at = std::min(conflict.at, entries.size());
        conflicts.push_back(std::move(conflict));
    }
}
}  // namespace

JournalOffer makeJournalOffer(JournalDecode journal, std::span<const std::string_view> fileEntries,
                              const std::string& audioIdentity) {
    JournalOffer offer;
    offer.header = std::move(journal.header);
    offer.format = journal.format;
    offer.fileEntries.assign(fileEntries.begin(), fileEntries.end());
    // The lists are compared entry by entry and in order, so entries merely moved count as a
    // change. Audio is called other only when both identities are known and differ.
    if (journal.loaded) {
        offer.fileChanged = !std::ranges::equal(*journal.loaded, fileEntries);
        offer.otherAudio = !offer.header.audioIdentity.empty() && !audioIdentity.empty() &&
                           offer.header.audioIdentity != audioIdentity;
    } else {
        offer.fileChanged = identityOf(fileEntries) != journal.loadedIdentity;
    }
    // Without the loaded list there is no common base for a merge, and with an unchanged file
    // there is nothing to merge.
    if (!journal.loaded || !offer.fileChanged) {
        offer.restoredEntries = std::move(journal.entries);
        offer.conflicts = std::move(journal.conflicts);
    } else {
        // These views point into journal, so its lists have to stay in place until mergeLists
        // returns.
        const std::vector<std::string_view> loaded = viewsOf(*journal.loaded);
        ListMerge merge = mergeLists(loaded, viewsOf(journal.entries), fileEntries);
        offer.restoredEntries = std::move(merge.entries);
        offer.conflicts = std::move(merge.conflicts);
        carryConflicts(std::move(journal.conflicts), offer.restoredEntries, offer.conflicts);
    }
    offer.comparison = compareLists(fileEntries, viewsOf(offer.restoredEntries));
    return offer;
}

QString JournalOffer::question(const QString& file) const {
    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(header.updatedMs, Qt::UTC);
    const QString time = QLocale().toString(updated.toLocalTime(), QLocale::ShortFormat);
    // One arg call fills all three places, so a "%3" in the file name stays as it is.
    QString text = tr("%1 did not close normally while editing %2 (%3).")
                       .arg(QGuiApplication::applicationDisplayName(), file, time);
    auto add = [&text](const QString& sentence) { text += QLatin1Char(' ') + sentence; };
    // Only one of these sentences is added, other audio first. A format 1 journal is restored
    // whole, so its sentence promises nothing about the other program's changes.
    if (otherAudio) {
        add(tr("The file now holds other audio: these edits may belong to another recording."));
    } else if (fileChanged && format == 1) {
        add(tr("The tags in the file have changed since."));
    } else if (fileChanged) {
        add(tr("Another program changed the tags in the file since; Restore keeps its changes."));
    }
    const int conflicting = static_cast<int>(conflicts.size());
    if (conflicting == 1) {
        add(
            tr("1 entry was changed both here and in the file: Restore keeps the file's version, "
               "and Show Changes can take yours."));
    } else if (conflicting > 1) {
        add(
            tr("%n entries were changed both here and in the file: Restore keeps the file's "
               "versions, and Show Changes can take yours.",
               nullptr, conflicting));
    }
    const int changed = comparison.changedCount();
    add(changed == 1 ? tr("Restore the 1 changed entry?")
                     : tr("Restore the %n changed entries?", nullptr, changed));
    return text;
}
