#include "PictureDialog.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// A text of the block's as a label shows it: "(none)" when empty, cut when long, since
// a label lays out all of its text.
QString shownText(const QString& text) {
    constexpr qsizetype kShownLength = 1000;
    if (text.isEmpty()) return PictureDialog::tr("(none)");
    if (text.size() > kShownLength) return text.left(kShownLength) + QChar(0x2026);
    return text;
}

// The size a picture of size own is shown at, in device pixels: its own size in
// device-independent pixels, or smaller to fit bounds; never larger.
QSize drawnSize(const QSize& own, const QSize& bounds, qreal ratio) {
    const QSize shown = own.width() <= bounds.width() && own.height() <= bounds.height()
                            ? own
                            : own.scaled(bounds, Qt::KeepAspectRatio);
    return (QSizeF(shown) * ratio).toSize().expandedTo(QSize(1, 1));
}

// data drawn at most as large as bounds, for a screen of that pixel ratio; null when it
// is no picture Qt can read. A reader that knows the size beforehand decodes a large
// JPEG at the size shown, not whole.
QPixmap drawnPicture(const QByteArray& data, const QSize& bounds, qreal ratio) {
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize own = reader.size();
    if (own.isValid()) reader.setScaledSize(drawnSize(own, bounds, ratio));
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (!own.isValid()) {
        image = image.scaled(drawnSize(image.size(), bounds, ratio), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QLabel* valueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // A description is the file's text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
}  // namespace

PictureDialog::PictureDialog(const PictureBlock& picture, QWidget* parent)
    : QDialog(parent),
      image_(new QLabel(this)),
      type_(valueLabel(this)),
      description_(valueLabel(this)),
      mimeType_(valueLabel(this)),
      dimensions_(valueLabel(this)),
      dataSize_(valueLabel(this)) {
    setObjectName(QStringLiteral("showPictureDialog"));
    setWindowTitle(tr("Picture"));
    image_->setObjectName(QStringLiteral("picture"));
    image_->setAlignment(Qt::AlignCenter);
    type_->setObjectName(QStringLiteral("pictureType"));
    description_->setObjectName(QStringLiteral("pictureDescription"));
    description_->setWordWrap(true);
    mimeType_->setObjectName(QStringLiteral("pictureMimeType"));
    dimensions_->setObjectName(QStringLiteral("pictureDimensions"));
    dataSize_->setObjectName(QStringLiteral("pictureDataSize"));

    auto* facts = new QFormLayout;
    facts->addRow(tr("Type:"), type_);
    facts->addRow(tr("Description:"), description_);
    facts->addRow(tr("MIME type:"), mimeType_);
    facts->addRow(tr("Dimensions:"), dimensions_);
    facts->addRow(tr("File size:"), dataSize_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(tr("&Close"));
    QPushButton* replace = buttons->addButton(tr("&Replace..."), QDialogButtonBox::ActionRole);
    replace->setObjectName(QStringLiteral("replacePictureButton"));
    QPushButton* save = buttons->addButton(tr("Save &As..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("savePictureButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(replace, &QPushButton::clicked, this, &PictureDialog::replaceRequested);
    connect(save, &QPushButton::clicked, this, &PictureDialog::saveRequested);
    // Enter closes a dialog that only shows something.
    close->setDefault(true);
    close->setFocus();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(image_, 1);
    layout->addLayout(facts);
    layout->addWidget(buttons);
    setPicture(picture);
}

void PictureDialog::setPicture(const PictureBlock& picture) {
    picture_ = picture;
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QPixmap pixmap = drawnPicture(picture.data, screen->availableGeometry().size() / 2,
                                        screen->devicePixelRatio());
    if (pixmap.isNull())
        image_->setText(tr("This picture cannot be shown."));
    else
        image_->setPixmap(pixmap);
    type_->setText(pictureTypeName(picture.type));
    description_->setText(shownText(QString::fromUtf8(picture.description)));
    mimeType_->setText(shownText(QString::fromLatin1(picture.mimeType)));
    dimensions_->setText(picture.width == 0 || picture.height == 0
                             ? tr("not given")
                             : tr("%1 \u00D7 %2 pixels").arg(picture.width).arg(picture.height));
    const qint64 bytes = picture.data.size();
    dataSize_->setText(tr("%1 (%2 bytes)").arg(pictureSizeText(bytes), QLocale().toString(bytes)));
    adjustSize();
}
