#include "qt_french.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qtfr {

bool installFrench(QCoreApplication& app) {
    const QLocale francais(QLocale::French, QLocale::France);
    QLocale::setDefault(francais);
    // The translator belongs to the application, which it must outlive.
    auto* traducteur = new QTranslator(&app);
    if (!traducteur->load(francais, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducteur;
        return false;
    }
    return QCoreApplication::installTranslator(traducteur);
}

}  // namespace qtfr
