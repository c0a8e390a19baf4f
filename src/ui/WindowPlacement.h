#pragma once

#include <QPoint>
#include <QRect>

// Where a window first shown at frame goes so that it does not cover other: where it is
// when they do not overlap, otherwise beside other with their tops level, left of it
// when area (other's screen, less panels) has room there, else right of it, kept on
// area as far as it fits.
QPoint besidePosition(const QRect& frame, const QRect& other, const QRect& area);

// The frame a window asks for at frame takes on area (its screen, less panels): moved,
// then shrunk, only as far as needed to lie wholly on area; frame itself when it does.
QRect fittedFrame(const QRect& frame, const QRect& area);
