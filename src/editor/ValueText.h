#pragma once

#include <QString>

// A value in a multi-line editor, which knows one line break, "\n", and gives every break
// back as one.

// value with every line break (CR LF, LF or CR) as "\n", for the editor.
QString editorTextOf(const QString& value);

// The editor's text as value text, its line breaks as they were: the i-th "\n" becomes
// the original's i-th line break when the original has one, otherwise the original's
// most common one (the first of those in a tie; LF when it had none). Any other
// character, a lone CR included, is kept. editorTextOf(original) gives original back.
QString valueTextFromEditor(const QString& original, const QString& edited);
