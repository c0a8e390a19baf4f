#pragma once

#include <QLocale>

// Puts the window's texts, and Qt's own dialogs, in the language of locale when a
// catalogue for it is built in; otherwise the texts stay in English, the source. A
// later call replaces what an earlier one installed. Returns whether a catalogue of
// the window's texts was found.
bool installTranslations(const QLocale& locale);
