#pragma once

#include <QCoreApplication>
#include <QString>

#include "JournalFormat.h"
#include "ListComparison.h"
#include "TagList.h"

// A journal of unsaved changes a window left when it did not close normally, found when
// its sound file is loaded again: its list beside the list the file holds now.
struct JournalOffer {
    Q_DECLARE_TR_FUNCTIONS(JournalOffer)

public:
    JournalHeader header;
    TagList journalEntries;
    TagList fileEntries;
    // The journal's list against the file's.
    ListComparison comparison;
    // The file's list is not the one the journal's edits started from.
    bool fileChanged = false;

    // "Velmora did not close normally while editing FILE (TIME). Restore the N changed
    // entries?", with TIME the journal's last update in the user's locale, and a
    // sentence more when the file's list changed since.
    QString question(const QString& file) const;
};
