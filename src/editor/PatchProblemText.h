#pragma once

#include <QString>

#include "PatchProblem.h"

// Why a patch was not read whole, in the window's language: "truncated: entry 3 at byte
// 40 does not end in CR LF", word for word PatchProblem::text() in English.
QString patchProblemText(const PatchProblem& problem);
