#include "Icons.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace {
// The toolbar's icon size, in device-independent pixels.
constexpr int kIconSize = 16;

QPixmap drawingAt(const QByteArray& svg, qreal scale) {
    QBuffer buffer;
    buffer.setData(svg);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    const int side = qRound(kIconSize * scale);
    reader.setScaledSize(QSize(side, side));
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}
}  // namespace

QIcon themeIcon(const QString& name, const QPalette& palette) {
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    QFile file(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The drawings are single-coloured in "currentColor"; toolbar icons sit on the
    // window's background, so they take the text colour drawn on it.
    QByteArray svg = file.readAll();
    svg.replace("currentColor", palette.color(QPalette::WindowText).name().toLatin1());
    QIcon icon;
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap pixmap = drawingAt(svg, scale);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon themeIcon(const QString& name) { return themeIcon(name, QGuiApplication::palette()); }

QIcon appIcon() { return QIcon(QStringLiteral(":/icons/velmora.svg")); }
