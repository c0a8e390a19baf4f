#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "PictureBlock.h"

class QWidget;

// A picture block for the image file at path, of that picture type: its MIME type,
// width, height, colour depth and palette size read from the image itself. None, with
// error naming the file and the reason, when it cannot be read as a JPEG or PNG.
std::optional<PictureBlock> pictureFromFile(const QString& path, std::uint32_t type,
                                            QString& error);

// Asks where to save picture's image, over parent, proposing "cover" with the extension
// of its MIME type, and writes its bytes there as patches are written: every byte checked
// and synced before it replaces a file. A failure is shown in a box naming the file.
void savePictureFile(const PictureBlock& picture, QWidget* parent);
