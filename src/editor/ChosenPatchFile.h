#pragma once

#include <QString>
#include <string>

// The bytes of the file the user chose in the save dialog (chosen, a whole path). When
// its name is proposedName as the dialog showed it, the name is proposedName's own bytes,
// which may not be text; any other name is encoded as the file system's names are.
std::string chosenPatchFile(const QString& chosen, const std::string& proposedName);
