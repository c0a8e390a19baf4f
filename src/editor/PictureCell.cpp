/*
 * Turns one list entry into what its Value cell shows when the entry carries a picture. Both entry
 * points split the entry and compare its name first, so an entry of another name costs no base64
 * decoding. One then reports only why the value does not parse; the other goes on to decode the
 * image and draws it at two sizes.
 */
#include "PictureCell.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include "PictureBlock.h"
#include "SeparatorSplit.h"

namespace {
constexpr int kToolTipSize = 256;

bool isPictureName(std::string_view name) {
    if (name.size() != kPictureFieldName.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // Only the entry's letter is folded, and only in ASCII: the constant is upper case
        // already.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kPictureFieldName[i]) return false;
    }
    return true;
}

QString problemText(const PictureParse& parse) {
    if (parse.ok()) return {};
    return QCoreApplication::translate("PictureCell", "damaged picture: %1").arg(parse.error);
}

QImage decoded(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    return reader.read();
}
}  // namespace

std::optional<QString> PictureCell::problemOf(std::string_view entry) {
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (!halves || !isPictureName(halves->name)) return std::nullopt;
    const PictureParse parse = parsePictureValue(halves->value);
    return problemText(parse);
}

std::optional<PictureCell> PictureCell::of(std::string_view entry, int thumbnailHeight,
                                           qreal devicePixelRatio) {
    const std::optional<EntryHalves> halves = splitEntry(entry);
    if (!halves || !isPictureName(halves->name)) return std::nullopt;
    PictureCell cell;
    const PictureParse parse = parsePictureValue(halves->value);
    if (!parse.ok()) {
        cell.error = problemText(parse);
        return cell;
    }
    cell.summary = pictureSummary(parse.picture);
    const QImage image = decoded(parse.picture.data);
    // The block can be sound while its data is no image Qt reads, such as a URL. The cell then
    // keeps its summary, without thumbnail, tooltip or error.
    if (image.isNull()) return cell;
    // Scaled once, at the screen's own resolution, so that it stays sharp on a 2x screen.
    cell.thumbnail =
        image.scaledToHeight(qRound(thumbnailHeight * devicePixelRatio), Qt::SmoothTransformation);
    // A height of 20 at ratio 2 was scaled to 40 image pixels; this makes them count as 20 again.
    cell.thumbnail.setDevicePixelRatio(devicePixelRatio);
    // Only ever shrinks: 1000×500 becomes 256×128, while 100×80 stays as it is.
    const QImage large = image.width() > kToolTipSize || image.height() > kToolTipSize
                             ? image.scaled(kToolTipSize, kToolTipSize, Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation)
                             : image;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    large.save(&buffer, "PNG");
    // The tooltip is rich text and the summary holds the file's own MIME type, so a "<" in it must
    // not start a tag.
    cell.toolTip = QStringLiteral("<img src=\"data:image/png;base64,%1\"><br>%2")
                       .arg(QString::fromLatin1(png.toBase64()), cell.summary.toHtmlEscaped());
    return cell;
}
