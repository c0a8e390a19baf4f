/*
 * Goes through the journal folder once and formats what it found as text. listJournals gives up
 * with a failure when the folder as a whole cannot be read, but an unreadable journal costs only
 * its own record and leaves a line in problems. lines and nulSeparated print the records alone, so
 * a caller has to look at failure and problems itself.
 */
#include "JournalListing.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "JournalFolder.h"

std::string JournalListing::lines() const {
    std::string text;
    for (const Record& record : records) text += record.soundId + '\t' + record.soundPath + '\n';
    return text;
}

std::string JournalListing::nulSeparated() const {
    std::string text;
    for (const Record& record : records) {
        text += record.soundId;
        // Appended as a char: a "\0" literal would count as an empty string and add nothing.
        text += '\0';
        text += record.soundPath;
        text += '\0';
    }
    return text;
}

JournalListing listJournals(const JournalFolder& folder, const QDateTime& now) {
    JournalListing listing;
    // No folder is no journal; one that is there but cannot be read is a failure.
    std::error_code missing;
    const auto status =
        std::filesystem::symlink_status(QFile::encodeName(folder.path()).toStdString(), missing);
    if (status.type() == std::filesystem::file_type::not_found) return listing;
    std::string error;
    const auto opened = folder.open(false, error);
    if (!opened) {
        listing.failure = error;
        return listing;
    }
    const auto items = JournalFolder::items(*opened, error);
    if (!items) {
        listing.failure = error;
        return listing;
    }
    const std::int64_t oldest = now.addDays(-JournalFolder::kKeptDays).toMSecsSinceEpoch();
    for (const JournalFolder::Item& item : *items) {
        // A journal modified exactly at oldest is still listed.
        if (item.kind != JournalFolder::Kind::Journal || item.modifiedMs < oldest) continue;
        const JournalDecode journal = JournalFolder::read(*opened, item.name);
        if (!journal.ok()) {
            listing.problems.push_back(opened->filePath(item.name) + ": " + journal.detail);
            continue;
        }
        listing.records.push_back({journal.header.soundId, journal.header.soundPath});
    }
    return listing;
}
