#include "qt_french.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace qtfr {

namespace {

// The kinds of file that the file dialogs show in their "Type" column: the
// installed catalogue has no French for them, so the dialogs said "Folder".
class FileKindTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (!context || !source || std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const struct {
            const char* english;
            const char* french;
        } kinds[] = {{"Folder", "Dossier"},   {"File", "Fichier"},        {"%1 File", "Fichier %1"},
                     {"Drive", "Lecteur"},    {"Alias", "Alias"},         {"Shortcut", "Raccourci"},
                     {"Unknown", "Inconnu"}};
        for (const auto& k : kinds) {
            if (std::strcmp(source, k.english) == 0) return QString::fromUtf8(k.french);
        }
        return {};
    }
};

}  // namespace

bool installFrench(QCoreApplication& app) {
    const QLocale francais(QLocale::French, QLocale::France);
    QLocale::setDefault(francais);
    // The translators belong to the application, which they must outlive.
    auto* traducteur = new QTranslator(&app);
    if (!traducteur->load(francais, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducteur;
        return false;
    }
    QCoreApplication::installTranslator(new FileKindTranslator(&app));
    return QCoreApplication::installTranslator(traducteur);
}

}  // namespace qtfr
