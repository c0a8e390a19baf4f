#include "Icons.h"

QIcon themeIcon(const QString& name) {
    return QIcon::fromTheme(name,
                            QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg")));
}

QIcon appIcon() { return QIcon(QStringLiteral(":/icons/velmora.svg")); }
