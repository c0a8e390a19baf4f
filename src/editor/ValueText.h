#pragma once

#include <QString>

// A value in a multi-line editor, which knows one line break, "\n". What comes back is
// the value with only the span the user edited replaced, so that every character the
// user left alone keeps its kind, line breaks included.

// value with every line break (CR LF, LF or CR) as "\n", for the editor.
QString editorTextOf(const QString& value);

// The value after an edit: original with each span where edited differs from shown
// replaced by that span of edited, every span on its own: the lines the two texts share
// are found first (as the list comparison finds entries that stayed), then the common
// start and end of each stretch between them. shown is the editor's text as first shown,
// one character for each of original's, a CR LF being one "\n". Whatever was not edited
// keeps original's characters, each line break its kind; in an edited span each "\n"
// becomes original's most common line break (the first of those in a tie; LF when it had
// none), and any other character, a CR included, is kept. Unedited, edited == shown gives
// original back.
QString valueTextFromEditor(const QString& original, const QString& shown, const QString& edited);
