// The real save dialog of the service, driven by the keys a user types: a
// name typed without extension gets the one of the chosen filter.

#include "widgets/dialog_service.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Types `nom` into the save dialog once it is up and presses Enter.
QString enregistrerEnTapant(const QString& dossier, const QString& filtre, const QString& nom) {
    QTimer::singleShot(0, [nom] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        auto* saisie = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(saisie);
        saisie->clear();
        QTest::keyClicks(saisie, nom);
        QTest::keyClick(saisie, Qt::Key_Return);
    });
    QtDialogService service;
    return service.fichierAEnregistrer(nullptr, QStringLiteral("Enregistrer"), dossier, filtre);
}

TEST(SaveDialog, TypedNameGetsTheFilterExtension) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const struct {
        const char* filtre;
        const char* tape;
        const char* attendu;
    } cases[] = {
        {"Fichier texte (*.txt)", "dico10", "dico10.txt"},
        {"Document PDF (*.pdf)", "dico40", "dico40.pdf"},
        {"Fichier texte (*.txt)", "dico.txt", "dico.txt"},
        {"Fichier texte (*.txt)", "dico.TXT", "dico.TXT"},
        {"Texte (*.txt *.lst)", "liste.lst", "liste.lst"},
        {"", "libre", "libre"},
        {"Tous les fichiers (*)", "libre", "libre"},
    };
    for (const auto& c : cases) {
        const QString f = enregistrerEnTapant(dossier.path(), QString::fromUtf8(c.filtre), QString::fromUtf8(c.tape));
        EXPECT_EQ(f, dossier.filePath(QString::fromUtf8(c.attendu))) << c.filtre << " " << c.tape;
    }
}

TEST(SaveDialog, ExtensionRule) {
    EXPECT_EQ(avecExtensionDuFiltre("/a/b/dico10", "Fichier texte (*.txt)"), "/a/b/dico10.txt");
    EXPECT_EQ(avecExtensionDuFiltre("/a/b.d/dico", "Document PDF (*.pdf)"), "/a/b.d/dico.pdf");
    EXPECT_EQ(avecExtensionDuFiltre("/a/dico.10", "Fichier texte (*.txt)"), "/a/dico.10.txt");
    EXPECT_EQ(avecExtensionDuFiltre("/a/dico", "Tous (*.*)"), "/a/dico");
}

}  // namespace
