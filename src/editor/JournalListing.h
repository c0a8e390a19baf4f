#pragma once

#include <QDateTime>
#include <string>
#include <vector>

class JournalFolder;

// What velmora --list-journals prints: a line "SOUND-ID<TAB>PATH" for each journal of
// unsaved changes in the folder, the bytes as the journal holds them (the id empty when
// there is none), and for each journal that cannot be read its file and why.
struct JournalListing {
    std::string lines;
    std::vector<std::string> problems;
};

// Journals last updated more than JournalFolder::kKeptDays before now are left out: the
// next window to start removes them.
JournalListing listJournals(const JournalFolder& folder, const QDateTime& now);
