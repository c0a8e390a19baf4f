#pragma once

#include <QString>

#include "ReadOutcome.h"

// What a read came to, as one sentence in the window's language: "read 3 entries",
// "truncated: page cut off at byte 4096", "File not found".
QString readOutcomeText(const ReadOutcome& outcome);
// A read the system refused: "File not found", "I/O error 5".
QString ioProblemText(const IoProblem& problem);
// The reason alone: "page cut off at byte 4096".
QString readProblemText(const ReadProblem& problem);
// The system's reason for an errno, as a file that cannot be opened gives it: "No such
// file or directory".
QString systemErrorText(int error);
