#pragma once

#include <QString>

#include "WriteProblem.h"

// Why a file was not written, in the window's language: "Cannot write NAME: File access
// denied", word for word WriteProblem::text() in English.
QString writeProblemText(const WriteProblem& problem);
