#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
const QString kInstalledName = QStringLiteral("velmoraTranslator");

// Key names Qt's own catalogues leave untranslated in some languages (German keeps
// "Strg+Return"), named in ours under Qt's context, so that menus and the shortcuts list
// say "Strg+Eingabe". Qt looks them up itself; the list is here for lupdate.
[[maybe_unused]] constexpr const char* kKeyNames[] = {
    QT_TRANSLATE_NOOP("QShortcut", "Return"),
    QT_TRANSLATE_NOOP("QShortcut", "Enter"),
};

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
    // Qt's catalogue only beside one of ours, so that a dialog's buttons never speak
    // another language than the window around them. Ours goes in last, so that it is
    // asked first: it names the keys Qt's leaves in English (kKeyNames).
    QTranslator* qt = newTranslator();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QCoreApplication::installTranslator(own);
    return true;
}
