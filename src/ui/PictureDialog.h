#pragma once

#include <QDialog>

#include "PictureBlock.h"

class QLabel;

// Edit > Show Picture: a picture entry's picture, at its own size or smaller to fit the
// screen, and what its block says of it. Replace and Save As are asked of whoever shows
// the dialog, which owns the entry. It shows a FLAC file's picture block too, read only.
class PictureDialog : public QDialog {
    Q_OBJECT

public:
    // A picture that is not the list's own (a FLAC file's picture block) is shown without
    // Replace, and says where it is kept.
    enum class Owner { List, File };
    explicit PictureDialog(const PictureBlock& picture, QWidget* parent = nullptr,
                           Owner owner = Owner::List);

    const PictureBlock& picture() const { return picture_; }
    // Shows picture in place of the one shown.
    void setPicture(const PictureBlock& picture);

signals:
    void replaceRequested();
    void saveRequested();

private:
    PictureBlock picture_;
    QLabel* image_;
    QLabel* type_;
    QLabel* description_;
    QLabel* mimeType_;
    QLabel* dimensions_;
    QLabel* dataSize_;
};
