#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "PictureBlock.h"

// A picture block for the image file at path, of that picture type: its MIME type,
// width, height, colour depth and palette size read from the image itself. None, with
// error naming the file and the reason, when it cannot be read as a JPEG or PNG.
std::optional<PictureBlock> pictureFromFile(const QString& path, std::uint32_t type,
                                            QString& error);
