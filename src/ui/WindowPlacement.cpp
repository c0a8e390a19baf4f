#include "WindowPlacement.h"

#include <algorithm>

namespace {
// The start of a span of length on [low, high], at wanted when it fits there; low
// when it cannot fit at all.
int keptWithin(int wanted, int length, int low, int high) {
    return std::max(low, std::min(wanted, high - length + 1));
}
}  // namespace

QPoint besidePosition(const QRect& frame, const QRect& other, const QRect& area) {
    if (!frame.intersects(other)) return frame.topLeft();
    const int left = other.left() - frame.width();
    const int x = left >= area.left()
                      ? left
                      : keptWithin(other.right() + 1, frame.width(), area.left(), area.right());
    return {x, keptWithin(other.top(), frame.height(), area.top(), area.bottom())};
}

QRect fittedFrame(const QRect& frame, const QRect& area) {
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    return {keptWithin(frame.left(), width, area.left(), area.right()),
            keptWithin(frame.top(), height, area.top(), area.bottom()), width, height};
}
