#include "JournalListing.h"

#include <QFileInfo>

#include "JournalFolder.h"

JournalListing listJournals(const JournalFolder& folder, const QDateTime& now) {
    JournalListing listing;
    const QDateTime oldest = now.addDays(-JournalFolder::kKeptDays);
    for (const QString& file : folder.journalFiles()) {
        if (QFileInfo(file).lastModified() < oldest) continue;
        const JournalDecode journal = JournalFolder::read(file);
        if (!journal.ok()) {
            listing.problems.push_back(file.toStdString() + ": " + journal.detail);
            continue;
        }
        listing.lines += journal.header.soundId + '\t' + journal.header.soundPath + '\n';
    }
    return listing;
}
