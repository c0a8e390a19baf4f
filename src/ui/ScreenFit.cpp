/*
 * Converts between a window's inner size and the rectangle its frame takes up, so that the whole
 * frame, title bar included, is placed within the screen's available area.
 */
#include "ScreenFit.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "WindowPlacement.h"

QMargins frameMarginsOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QMargins expectedFrameMargins(const QWidget& window) {
    const QMargins known = frameMarginsOf(window);
    if (!known.isNull()) return known;
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {border, titleBar + border, border, border};
}

void fitOnScreen(QWidget& window, const QMargins& frameMargins) {
    const QRect frame = fittedFrame(QRect(window.pos(), window.size().grownBy(frameMargins)),
                                    window.screen()->availableGeometry());
    // resize() sets the size without the frame while move() places the frame's corner, so the
    // margins come off the size but not off the position.
    window.resize(frame.size().shrunkBy(frameMargins));
    window.move(frame.topLeft());
}
