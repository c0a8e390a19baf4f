#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "JournalFormat.h"
#include "ListComparison.h"
#include "ListMerge.h"
#include "TagList.h"

// A journal of unsaved changes a window left when it did not close normally, found when
// its sound file is loaded again: what Restore would put in place of the list the file
// holds now.
struct JournalOffer {
    Q_DECLARE_TR_FUNCTIONS(JournalOffer)

public:
    JournalHeader header;
    // The format it was written in: a format 1 journal is restored whole.
    std::uint32_t format = kJournalFormat;
    // The file's list now, and what Restore puts in its place: the user's edits made on
    // it, where the journal holds the list they started from, otherwise the journal's list.
    TagList fileEntries;
    TagList restoredEntries;
    // The entries both the user and another program changed: the file's version is in
    // restoredEntries, the user's beside it.
    std::vector<ListMerge::Conflict> conflicts;
    // The file's list against the restored one.
    ListComparison comparison;
    // The file's list is not the one the journal's edits started from.
    bool fileChanged = false;
    // The file holds other audio than when the journal's list was loaded.
    bool otherAudio = false;

    // Whether Restore would change anything.
    bool changesAnything() const { return comparison.changedCount() > 0 || !conflicts.empty(); }

    // "Velmora did not close normally while editing FILE (TIME). Restore the N changed
    // entries?", with TIME the journal's last update in the user's locale, and a sentence
    // more for a file whose tags or audio changed since, and for conflicts.
    QString question(const QString& file) const;
};

// What a journal comes to against the list a file holds now (fileEntries) and its audio's
// identity (empty when unknown).
JournalOffer makeJournalOffer(JournalDecode journal, std::span<const std::string_view> fileEntries,
                              const std::string& audioIdentity);
