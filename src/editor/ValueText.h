#pragma once

#include <QString>

// A value in a multi-line editor, which knows one line break, "\n". What comes back is
// the value with only the span the user edited replaced, so that every character the
// user left alone keeps its kind, line breaks included.

// value with every line break (CR LF, LF or CR) as "\n", for the editor.
QString editorTextOf(const QString& value);

// The value after an edit: original with the span where edited differs from shown
// replaced by that span of edited (found as the texts' common start and end). shown is
// the editor's text as first shown, one character for each of original's, a CR LF being
// one "\n". In the edited span each "\n" becomes original's most common line break (the
// first of those in a tie; LF when it had none); any other character, a CR included, is
// kept. Unedited, edited == shown gives original back.
QString valueTextFromEditor(const QString& original, const QString& shown, const QString& edited);
