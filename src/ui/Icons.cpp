#include "Icons.h"

QIcon ThemeIcon(const QString& name) {
    return QIcon::fromTheme(name,
                            QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg")));
}

QIcon AppIcon() { return QIcon(QStringLiteral(":/icons/velmora.svg")); }
