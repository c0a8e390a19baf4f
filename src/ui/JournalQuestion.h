#pragma once

#include <QString>

class QWidget;
struct JournalOffer;

enum class JournalAnswer { Restore, Discard };

// Asks whether to restore the journal a window left when it did not close normally:
// Restore (the default, unless the file now holds other audio), Discard, or Show Changes
// (the default then), which shows what Restore would put in place beside the file's list,
// and the conflicts, and asks again. file names the sound file as the user knows it.
JournalAnswer askAboutJournal(QWidget* parent, const JournalOffer& offer, const QString& file);
