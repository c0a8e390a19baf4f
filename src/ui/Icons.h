#pragma once

#include <QIcon>
#include <QString>

// The desktop theme's icon of that name, or the drawing bundled for it, so that a
// button never shows empty.
QIcon themeIcon(const QString& name);

// The program's own icon.
QIcon appIcon();
