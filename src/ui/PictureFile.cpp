/*
 * Turns an image file into a picture block, and writes a block's bytes out to a file. Reading
 * decodes the image only to check it and to learn its facts; the block keeps the file's bytes as
 * they were, and saving hands them on without encoding them again. Reading reports a failure
 * through its error argument, saving in a message box.
 */
#include "PictureFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMessageBox>

#include "LineFile.h"
#include "LocalNames.h"
#include "WriteProblemText.h"

std::optional<PictureBlock> pictureFromFile(const QString& path, std::uint32_t type,
                                            QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("PictureFile", "Cannot read %1: %2")
                    .arg(path, file.errorString());
        return std::nullopt;
    }
    PictureBlock picture;
    picture.type = type;
    picture.data = file.readAll();
    // The buffer reads picture.data in place, so the bytes must not change while the reader is in
    // use.
    QBuffer buffer(&picture.data);
    QImageReader reader(&buffer);
    // Asked before read(), while the reader still stands at the image's start. With no file name
    // given, the format comes from the content, so a PNG named cover.jpg becomes image/png.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    // A GIF that decodes well is refused here too.
    if (image.isNull() || (format != "jpeg" && format != "png")) {
        error =
            QCoreApplication::translate("PictureFile", "Cannot add %1: not a JPEG or PNG picture")
                .arg(path);
        return std::nullopt;
    }
    picture.mimeType = format == "png" ? QByteArray("image/png") : QByteArray("image/jpeg");
    picture.width = static_cast<std::uint32_t>(image.width());
    picture.height = static_cast<std::uint32_t>(image.height());
    // Bits that carry colour, not storage: a colour JPEG decoded as RGB32 gives 24. The colour
    // count below is 0 for an image without a palette.
    picture.colourDepth = static_cast<std::uint32_t>(image.bitPlaneCount());
    picture.indexedColours = static_cast<std::uint32_t>(image.colorCount());
    return picture;
}

void savePictureFile(const PictureBlock& picture, QWidget* parent) {
    QFileDialog files(parent, QCoreApplication::translate("PictureFile", "Save Picture As"));
    files.setObjectName(QStringLiteral("savePictureDialog"));
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.selectFile(QCoreApplication::translate("PictureFile", "cover") +
                     pictureFileExtension(picture.mimeType));
    // Cancelling ends without a message.
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    const QString target = files.selectedFiles().first();
    WriteProblem problem;
    if (!saveBytesToFile(localNameBytes(target),
                         std::string_view(picture.data.constData(),
                                          static_cast<std::size_t>(picture.data.size())),
                         problem))
        QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(),
                              writeProblemText(problem));
}
