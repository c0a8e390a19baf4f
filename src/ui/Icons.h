#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

// The desktop theme's icon of that name, or else the drawing bundled for it, drawn in
// palette's text colour so that it shows on light and dark desktops alike, and at two
// and three times the size for 2x and 3x screens.
QIcon themeIcon(const QString& name, const QPalette& palette);
// Same, in the application's palette.
QIcon themeIcon(const QString& name);

// The program's own icon.
QIcon appIcon();
