#include "Icons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {
// The toolbar's icon size, in device-independent pixels.
constexpr int kIconSize = 16;
// The sides the drawings are rendered at as PNGs (scripts/render-icons.sh), so that they
// show without the SVG image plugin: the toolbar's at 1x, 2x and 3x, the program's own
// at the sizes desktops ask for.
constexpr int kToolbarSides[] = {16, 32, 48};
constexpr int kAppSides[] = {16, 32, 48, 64, 128, 256};

QString renderingPath(const QString& name, int side) {
    return QStringLiteral(":/icons/%1-%2.png").arg(name).arg(side);
}

// The rendering's shape, its alpha, filled with colour.
QPixmap inColour(const QImage& rendering, const QColor& colour) {
    QImage image = rendering.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(qreal(image.height()) / kIconSize);
    return pixmap;
}
}  // namespace

QIcon themeIcon(const QString& name, const QPalette& palette) {
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    // The drawings are single-coloured; toolbar icons sit on the window's background, so
    // they take the text colour drawn on it.
    const QColor colour = palette.color(QPalette::WindowText);
    QIcon icon;
    for (const int side : kToolbarSides) {
        const QImage rendering(renderingPath(name, side));
        if (!rendering.isNull()) icon.addPixmap(inColour(rendering, colour));
    }
    return icon;
}

QIcon themeIcon(const QString& name) { return themeIcon(name, QGuiApplication::palette()); }

QIcon appIcon() {
    QIcon icon;
    for (const int side : kAppSides) icon.addFile(renderingPath(QStringLiteral("velmora"), side));
    return icon;
}
