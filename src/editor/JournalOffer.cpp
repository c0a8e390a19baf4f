#include "JournalOffer.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>

QString JournalOffer::question(const QString& file) const {
    const QDateTime updated = QDateTime::fromMSecsSinceEpoch(header.updatedMs, Qt::UTC);
    const QString time = QLocale().toString(updated.toLocalTime(), QLocale::ShortFormat);
    QString text = tr("%1 did not close normally while editing %2 (%3).")
                       .arg(QGuiApplication::applicationDisplayName(), file, time);
    if (fileChanged) text += QLatin1Char(' ') + tr("The tags in the file have changed since.");
    const int changed = comparison.changedCount();
    text +=
        QLatin1Char(' ') + (changed == 1 ? tr("Restore the 1 changed entry?")
                                         : tr("Restore the %n changed entries?", nullptr, changed));
    return text;
}
