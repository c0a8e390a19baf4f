/*
 * Keeps the whole message and fits the shown text from it anew on every message and resize, so
 * that names elided in a narrow window come back when it widens.
 */
#include "StatusLine.h"

#include <QFontMetrics>
#include <algorithm>

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void StatusLine::setMessage(const QString& text, const QStringList& paths) {
    message_ = text;
    paths_ = paths;
    // The longest names give way first.
    std::ranges::sort(paths_, std::greater{}, &QString::size);
    setToolTip(text);
    setAccessibleName(text);
    showFitted();
}

QSize StatusLine::minimumSizeHint() const {
    // The line may be as narrow as the window makes it: the text is fitted to it.
    return {0, QLabel::minimumSizeHint().height()};
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitted();
}

void StatusLine::showFitted() {
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width();
    QString shown = message_;
    for (const QString& path : paths_) {
        if (metrics.horizontalAdvance(shown) <= width) break;
        const qsizetype at = shown.indexOf(path);
        // An empty path would be found at position 0 and put an ellipsis there.
        if (path.isEmpty() || at < 0) continue;
        // With a line of 300 pixels, a text of 400 and a path of 250, the rest takes 150 and the
        // path is elided to 150.
        const int rest = metrics.horizontalAdvance(shown) - metrics.horizontalAdvance(path);
        const QString elided = metrics.elidedText(path, Qt::ElideMiddle, std::max(width - rest, 0));
        shown.replace(at, path.size(), elided.isEmpty() ? QString(QChar(0x2026)) : elided);
    }
    if (metrics.horizontalAdvance(shown) > width)
        shown = metrics.elidedText(shown, Qt::ElideRight, width);
    QLabel::setText(shown);
}
