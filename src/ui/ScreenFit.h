#pragma once

#include <QMargins>

class QWidget;

// The margins the window manager's frame adds around window, as far as they are known:
// none before it is shown.
QMargins frameMarginsOf(const QWidget& window);

// The frame margins window is likely to get: its own once it has been framed, otherwise
// a border and a title bar as the style draws them. A window manager frames a window only
// after it is first shown, too late to fit it before it appears.
QMargins expectedFrameMargins(const QWidget& window);

// Moves and shrinks window, framed with frameMargins, only as far as needed for its
// frame to fit its screen's available area.
void fitOnScreen(QWidget& window, const QMargins& frameMargins);
