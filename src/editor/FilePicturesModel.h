#pragma once

#include <QAbstractListModel>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "FlacPictureBlocks.h"
#include "PictureBlock.h"

// The pictures a FLAC file keeps in PICTURE blocks of its own, outside its comment list
// (where most FLAC covers are): shown beside the list, read only, since a patch never
// changes them. A row a picture: its thumbnail, type, description and size, or why its
// block is damaged.
class FilePicturesModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Picture {
        std::uint64_t offset = 0;  // of its block in the file
        PictureParse parse;
        QImage thumbnail;
    };
    static constexpr int kThumbnailHeight = 48;

    explicit FilePicturesModel(QObject* parent = nullptr);

    // The pictures of a read, with why the read of them stopped early, if it did.
    void setPictures(const FlacPictureBlocks& blocks);
    void clear();
    bool isEmpty() const { return pictures_.empty() && problem_.isEmpty(); }
    // Why the pictures could not all be read; empty when they were.
    const QString& problem() const { return problem_; }
    // The picture of row, or none where its block is damaged.
    const PictureBlock* picture(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Picture> pictures_;
    QString problem_;
};
