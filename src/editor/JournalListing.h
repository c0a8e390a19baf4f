#pragma once

#include <QDateTime>
#include <optional>
#include <string>
#include <vector>

class JournalFolder;

// What velmora --list-journals prints: a record for each journal of unsaved changes in the
// folder, the sound id and the sound file's path as the journal holds them (the id empty
// when there is none), and for each journal that cannot be read its file and why.
struct JournalListing {
    struct Record {
        std::string soundId;
        std::string soundPath;
    };
    std::vector<Record> records;
    std::vector<std::string> problems;
    // Why the folder could not be read; none when it was read, or is not there.
    std::optional<std::string> failure;

    // "SOUND-ID<TAB>PATH<LF>" for each record.
    std::string lines() const;
    // "SOUND-ID<NUL>PATH<NUL>" for each record, for names that hold tabs or line feeds.
    std::string nulSeparated() const;
};

// Journals last updated more than JournalFolder::kKeptDays before now are left out: the
// next window to start sets them aside.
JournalListing listJournals(const JournalFolder& folder, const QDateTime& now);
