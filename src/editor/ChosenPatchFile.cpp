/*
 * Joins the chosen folder to the proposed name's own bytes when that name was kept.
 */
#include "ChosenPatchFile.h"

#include <QFileInfo>

#include "LocalNames.h"

std::string chosenPatchFile(const QString& chosen, const std::string& proposedName) {
    const QFileInfo info(chosen);
    if (proposedName.empty() || info.fileName() != localNameText(proposedName))
        return localNameBytes(chosen);
    std::string folder = localNameBytes(info.path());
    // The root folder, "/", already ends with one.
    if (!folder.ends_with('/')) folder += '/';
    return folder + proposedName;
}
