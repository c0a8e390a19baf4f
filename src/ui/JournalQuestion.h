#pragma once

#include <QString>

class QWidget;
struct JournalOffer;

enum class JournalAnswer { Restore, Discard };

// Asks whether to restore the journal a window left when it did not close normally:
// Restore (the default), Discard, or Show Changes, which shows the journal's list beside
// the file's and asks again. file names the sound file as the user knows it.
JournalAnswer askAboutJournal(QWidget* parent, const JournalOffer& offer, const QString& file);
