// The real save dialog of the service, driven by the keys a user types: a
// name typed without extension gets the one of the chosen filter, a name
// with one keeps it, and the dialog asks before replacing the file that is
// finally written.

#include "widgets/dialog_service.h"
#include "widgets/testing/file_dialog_typing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The save dialog once it is up.
QFileDialog* dialogueOuvert() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

// Opens the service's save dialog and lets `utilisateur` drive it.
QString enregistrer(const QString& dossier, const QString& filtre, const QString& filtreChoisi,
                    const std::function<void(QFileDialog*)>& utilisateur) {
    QTimer::singleShot(0, [utilisateur] {
        QFileDialog* d = dialogueOuvert();
        ASSERT_TRUE(d);
        utilisateur(d);
    });
    QtDialogService service;
    return service.fichierAEnregistrer(nullptr, QStringLiteral("Enregistrer"), dossier, filtre, filtreChoisi);
}

// Answers the next message box with `bouton` and keeps its text.
void repondreALaQuestion(QMessageBox::StandardButton bouton, QString* texte) {
    QTimer::singleShot(0, [bouton, texte] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(boite);
        *texte = boite->text();
        QTest::mouseClick(boite->button(bouton), Qt::LeftButton);
    });
}

TEST(SaveDialog, TypedNameGetsTheFilterExtensionOnlyWithoutOne) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const char* redigel = "Fichiers texte seulement (*.txt);;Rich Text Format (*.rtf);;Tous les fichiers (*)";
    const struct {
        const char* filtre;
        const char* choisi;
        const char* tape;
        const char* attendu;
    } cases[] = {
        {"Fichier texte (*.txt)", "", "dico10", "dico10.txt"},
        {"Document PDF (*.pdf)", "", "dico40", "dico40.pdf"},
        {"Fichier texte (*.txt)", "", "dico.txt", "dico.txt"},
        {"Fichier texte (*.txt)", "", "dico.TXT", "dico.TXT"},
        {"Fichier texte (*.txt)", "", "dico.10", "dico.10"},
        {"Texte (*.txt *.lst)", "", "liste.lst", "liste.lst"},
        {"", "", "libre", "libre"},
        {"Tous les fichiers (*)", "", "libre", "libre"},
        // A name with another extension keeps it: no second one.
        {redigel, "", "resume2.rtf", "resume2.rtf"},
        // The dialog opens on the filter asked for.
        {redigel, "Rich Text Format (*.rtf)", "riche", "riche.rtf"},
        {redigel, "Tous les fichiers (*)", "brut", "brut"},
    };
    for (const auto& c : cases) {
        const QString f =
            enregistrer(dossier.path(), QString::fromUtf8(c.filtre), QString::fromUtf8(c.choisi),
                        [&c](QFileDialog* d) { taperDansDialogueFichier(d, QString::fromUtf8(c.tape)); });
        EXPECT_EQ(f, dossier.filePath(QString::fromUtf8(c.attendu))) << c.filtre << " " << c.tape;
    }
}

TEST(SaveDialog, FilterChosenByKeysGivesItsExtension) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString f = enregistrer(dossier.path(), QStringLiteral("Texte (*.txt);;Rich Text Format (*.rtf)"),
                                  {}, [](QFileDialog* d) {
                                      auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                                      ASSERT_TRUE(types);
                                      types->setFocus();
                                      QTest::keyClick(types, Qt::Key_Down);
                                      ASSERT_EQ(types->currentIndex(), 1);
                                      taperDansDialogueFichier(d, QStringLiteral("choisi"));
                                  });
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("choisi.rtf")));
}

TEST(SaveDialog, AsksBeforeReplacingTheNameWritten) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QFile existant(dossier.filePath(QStringLiteral("resume.txt")));
    ASSERT_TRUE(existant.open(QIODevice::WriteOnly));
    existant.close();
    const QString filtre = QStringLiteral("Fichiers texte seulement (*.txt);;Tous les fichiers (*)");

    // "resume" is written "resume.txt", which exists: the dialog asks; on
    // "No" it stays open and the user cancels it.
    QString question;
    QString f = enregistrer(dossier.path(), filtre, {}, [&question](QFileDialog* d) {
        taperDansDialogueFichier(d, QStringLiteral("resume"),
                                 [&question] { repondreALaQuestion(QMessageBox::No, &question); });
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_TRUE(question.contains(QStringLiteral("resume.txt"))) << question.toStdString();
    EXPECT_TRUE(f.isEmpty());

    // On "Yes" the name written is given back.
    question.clear();
    f = enregistrer(dossier.path(), filtre, {}, [&question](QFileDialog* d) {
        taperDansDialogueFichier(d, QStringLiteral("resume"),
                                 [&question] { repondreALaQuestion(QMessageBox::Yes, &question); });
    });
    EXPECT_TRUE(question.contains(QStringLiteral("resume.txt")));
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("resume.txt")));

    // A name without the file's extension under "any file" is another file:
    // no question.
    question.clear();
    f = enregistrer(dossier.path(), filtre, QStringLiteral("Tous les fichiers (*)"),
                    [](QFileDialog* d) { taperDansDialogueFichier(d, QStringLiteral("resume")); });
    EXPECT_EQ(f, dossier.filePath(QStringLiteral("resume")));
    EXPECT_TRUE(question.isEmpty());
}

TEST(SaveDialog, ExtensionOfAFilter) {
    const struct {
        const char* filtre;
        const char* extension;
    } cases[] = {
        {"Fichier texte (*.txt)", "txt"}, {"Texte (*.txt *.lst)", "txt"},
        {"Document PDF (*.pdf)", "pdf"},  {"Tous (*.*)", ""},
        {"Tous les fichiers (*)", ""},    {"", ""},
        {"Rapport (rapport *.tvr)", ""},  {"Images (*.t?t)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extensionDuFiltre(QString::fromUtf8(c.filtre)), QString::fromUtf8(c.extension)) << c.filtre;
}

}  // namespace
