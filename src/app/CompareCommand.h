#pragma once

// velmora-tags --compare A B: the comment lists of two files, each a sound file or a
// patch (NAME.tag.txt), compared entry by entry as the editor's changes view compares
// them. Exit status 0 when they are equal entry for entry, 1 when they differ, 2 when
// either cannot be read whole or the command line is wrong.
//
// Each difference is one line of five fields separated by tabs: the kind (changed,
// moved, added, removed), the entry's position in A and in B (from 1, "-" where it is
// not in that list), and the entry in A and in B (empty where it is not there), each as
// text when it is UTF-8 without control characters, otherwise "base64:" and its bytes in
// base64. With --json, one JSON object a difference instead: kind, position_a,
// position_b, a and b, each entry in the form of the JSON report's entries (null where
// it is not there). With -q, nothing. The differences come in the order of B, each entry
// removed from A near where it stood.
//
// The two lists are first read side by side, a patch entry by entry, so that equal lists
// (a caller verifying an applied patch) cost no more than reading both; only lists that
// differ are read whole again for the comparison.

// Whether the command line asks for --compare: the option given before any "--".
bool asksForCompare(int argc, char** argv);

// Runs velmora-tags --compare; returns its exit status.
int runCompare(int argc, char** argv);
