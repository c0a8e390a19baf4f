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

// A fact's value, named by its caption for a screen reader, and reached by the keyboard
// (Tab goes from fact to fact) so that its text can be read and selected.
QLabel* valueLabel(QWidget* parent, const QString& caption) {
    auto* label = new QLabel(parent);
    // A description is the file's text, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    label->setAccessibleName(caption);
    return label;
}
}  // namespace

PictureDialog::PictureDialog(const PictureBlock& picture, QWidget* parent, Owner owner)
    : QDialog(parent),
      image_(new QLabel(this)),
      type_(valueLabel(this, tr("Type"))),
      description_(valueLabel(this, tr("Description"))),
      mimeType_(valueLabel(this, tr("MIME type"))),
      dimensions_(valueLabel(this, tr("Dimensions"))),
      dataSize_(valueLabel(this, tr("File size"))) {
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
    // Each caption is its value's label, for a screen reader too.
    auto addFact = [this, facts](const QString& caption, QLabel* value) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(value);
        facts->addRow(label, value);
    };
    addFact(tr("Type:"), type_);
    addFact(tr("Description:"), description_);
    addFact(tr("MIME type:"), mimeType_);
    addFact(tr("Dimensions:"), dimensions_);
    addFact(tr("File size:"), dataSize_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(tr("&Close"));
    QPushButton* replace = buttons->addButton(tr("&Replace..."), QDialogButtonBox::ActionRole);
    replace->setObjectName(QStringLiteral("replacePictureButton"));
    QPushButton* save = buttons->addButton(tr("Save &As..."), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("savePictureButton"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(replace, &QPushButton::clicked, this, &PictureDialog::replaceRequested);
    replace->setVisible(owner == Owner::List);
    connect(save, &QPushButton::clicked, this, &PictureDialog::saveRequested);
    // Enter closes a dialog that only shows something; the focus starts on the first
    // fact, where a screen reader's user begins to read what the picture is.
    close->setDefault(true);
    type_->setFocus();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(image_, 1);
    if (owner == Owner::File) {
        auto* where = new QLabel(
            tr("Kept in the file outside its comment list: a patch does not change it."), this);
        where->setObjectName(QStringLiteral("pictureOwner"));
        where->setWordWrap(true);
        layout->addWidget(where);
    }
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
    image_->setAccessibleName(tr("Picture"));
    image_->setAccessibleDescription(pictureSummary(picture));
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
