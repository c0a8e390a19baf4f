/*
 * Lists the picture blocks found in a FLAC file, with a thumbnail for each one that can be
 * decoded. All the work is done in setPictures(), which parses each block, scales its picture and
 * words any problem met in reading, so data() only hands out what is stored. A block that fails to
 * parse keeps its row and shows its error, and the blocks read before a problem are still listed.
 */
#include "FilePicturesModel.h"

#include <QBuffer>
#include <QImageReader>

namespace {
// Never enlarges. For a height of 50, a 1000 by 500 picture is decoded at 100 by 50: the box
// passed to scaled() keeps the full width, so the height is what limits it. Data that cannot be
// decoded gives a null image.
QImage thumbnailOf(const QByteArray& data, int height) {
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // A large picture is decoded at the size shown, where the format allows it.
    if (const QSize own = reader.size(); own.isValid() && own.height() > height)
        reader.setScaledSize(own.scaled(own.width(), height, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // Scales here when the reader could not tell the size before decoding, and so the picture came
    // out at its full size.
    return image.isNull() || image.height() <= height
               ? image
               : image.scaledToHeight(height, Qt::SmoothTransformation);
}

QString problemText(const FlacPictureBlocks& blocks) {
    using Problem = FlacPictureBlocks::Problem;
    // There is no default case, so a compiler can point out a Problem added later. A file that is
    // not FLAC is no problem to report; it just has no such blocks.
    switch (blocks.problem) {
        case Problem::None:
        case Problem::NotFlac:
            return {};
        case Problem::CutOff:
            return FilePicturesModel::tr(
                       "The file ends inside its metadata at byte %1: the "
                       "pictures after it cannot be read.")
                .arg(blocks.at);
        case Problem::Damaged:
            return FilePicturesModel::tr(
                       "The metadata block at byte %1 is damaged: the pictures "
                       "after it cannot be read.")
                .arg(blocks.at);
        case Problem::TooLarge:
            return FilePicturesModel::tr(
                       "The pictures from byte %1 on are not shown: they pass "
                       "%2 MB in all.")
                .arg(blocks.at)
                .arg(FlacPictureBlocks::kMostBytes >> 20);
        // The shift by 20 turns bytes into units of 1,048,576 bytes, which the text calls MB.
        case Problem::ReadFailed:
            return FilePicturesModel::tr("The file's pictures could not be read.");
    }
    return {};
}
}  // namespace

FilePicturesModel::FilePicturesModel(QObject* parent) : QAbstractListModel(parent) {}

void FilePicturesModel::setPictures(const FlacPictureBlocks& blocks) {
    beginResetModel();
    pictures_.clear();
    for (const FlacPictureBlocks::Block& block : blocks.blocks) {
        Picture picture;
        picture.offset = block.offset;
        picture.parse = parsePictureBlock(
            QByteArrayView(block.body.data(), static_cast<qsizetype>(block.body.size())));
        // A damaged block has no picture to decode; its thumbnail stays null.
        if (picture.parse.ok())
            picture.thumbnail = thumbnailOf(picture.parse.picture.data, kThumbnailHeight);
        pictures_.push_back(std::move(picture));
    }
    problem_ = problemText(blocks);
    endResetModel();
}

void FilePicturesModel::clear() {
    beginResetModel();
    pictures_.clear();
    problem_.clear();
    endResetModel();
}

// The pointer leads into pictures_, so it must not be kept past the next setPictures() or clear().
// It is null for a row outside the list and for a damaged block.
const PictureBlock* FilePicturesModel::picture(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    const Picture& shown = pictures_[static_cast<std::size_t>(row)];
    return shown.parse.ok() ? &shown.parse.picture : nullptr;
}

int FilePicturesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pictures_.size());
}

QVariant FilePicturesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Picture& shown = pictures_[static_cast<std::size_t>(index.row())];
    // Filled in only when the parse succeeded, so the text roles look at ok() before using it.
    const PictureBlock& picture = shown.parse.picture;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: {
            if (!shown.parse.ok())
                return tr("damaged picture block at byte %1: %2")
                    .arg(shown.offset)
                    .arg(shown.parse.error);
            const QString description = QString::fromUtf8(picture.description);
            return description.isEmpty()
                       ? pictureSummary(picture)
                       : tr("%1 \u2014 %2").arg(pictureSummary(picture), description);
        }
        case Qt::DecorationRole:
            // A null image inside a QVariant would still count as a decoration, so an empty
            // QVariant is given instead.
            return shown.thumbnail.isNull() ? QVariant() : QVariant(shown.thumbnail);
        case Qt::ToolTipRole:
            return tr("A picture block of the file at byte %1, not part of the comment list: a "
                      "patch does not change it.")
                .arg(shown.offset);
        default:
            return {};
    }
}
