#pragma once

#include <QString>

#include "PatchTarget.h"

// What the window says about the file a patch would replace; shownName is the name as
// the user chose it.

// What makes a file a sound file: "it is a FLAC sound file".
QString soundSignText(PatchTarget::SoundSign sign);

// Why a sound file is not written, naming it and, for a link, the file it points to.
QString soundFileRefusal(const PatchTarget& target, const QString& shownName);

// The question asked before a file that is not a patch is replaced (No keeps it).
QString replaceFileQuestion(const QString& shownName);
