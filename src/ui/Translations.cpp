#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const QString kInstalledName = QStringLiteral("velmoraTranslator");

QTranslator* newTranslator() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(kInstalledName);
    return translator;
}
}  // namespace

bool installTranslations(const QLocale& locale) {
    for (QTranslator* old : QCoreApplication::instance()->findChildren<QTranslator*>(
             kInstalledName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    QTranslator* own = newTranslator();
    if (!own->load(locale, QStringLiteral("velmora"), QStringLiteral("_"),
                   QStringLiteral(":/i18n"))) {
        delete own;
        return false;
    }
    QCoreApplication::installTranslator(own);
    // Qt's catalogue only beside one of ours, so that a dialog's buttons never speak
    // another language than the window around them.
    QTranslator* qt = newTranslator();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return true;
}
