#pragma once

#include "SignedOpen.h"

// A FLAC file to openSigned: "fLaC" after any ID3v2 tags in front of it. The blocks
// ahead of the comments, and the comments, are a few hundred bytes in most files; a
// picture ahead of them is passed over, not read.
extern const FileKind kFlacFile;
