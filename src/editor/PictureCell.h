#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string_view>

// How the Value cell of a METADATA_BLOCK_PICTURE entry shows: what the picture is, a
// thumbnail, and the picture larger for its tooltip; or, for a damaged one, why.
struct PictureCell {
    QString summary;  // "front cover, image/jpeg, 600×600, 45 KB"
    QImage thumbnail;
    QString toolTip;  // rich text holding the picture larger
    QString error;    // why the value is not a picture block; empty when it is

    // For an entry whose name is METADATA_BLOCK_PICTURE (in any case, as field names
    // are compared); none for any other entry. The thumbnail is thumbnailHeight
    // device-independent pixels high, drawn with devicePixelRatio image pixels to each.
    static std::optional<PictureCell> of(std::string_view entry, int thumbnailHeight,
                                         qreal devicePixelRatio);
    // Why a METADATA_BLOCK_PICTURE entry's value is not a picture block, empty when it is
    // one; none for any other entry. Nothing is drawn.
    static std::optional<QString> problemOf(std::string_view entry);
};
