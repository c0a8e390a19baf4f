#pragma once

#include <QString>

#include "ReadOutcome.h"

// What a read came to, as one sentence in the window's language: "read 3 entries",
// "truncated: page cut off at byte 4096". The system's own texts for a failed read
// ("File not found") stay as they are.
QString readOutcomeText(const ReadOutcome& outcome);
// The reason alone: "page cut off at byte 4096".
QString readProblemText(const ReadProblem& problem);
// The system's reason for an errno, as a file that cannot be opened gives it: "No such
// file or directory".
QString systemErrorText(int error);
