// Printing from the editor into a PDF file, through Qt's print dialog driven
// by keys: the file written is the one asked about, and a print that fails
// says so and leaves the file as it was.
#include "editor_testing.h"
#include "widgets/testing/file_dialog_typing.h"
#include "widgets/testing/full_disk.h"

#include "tests/support/temp_folder.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

std::string lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return tvr::testing::readAll(in);
}

std::set<std::string> fichiersDe(const std::string& dossier) {
    std::set<std::string> noms;
    for (const auto& f : std::filesystem::directory_iterator(dossier)) noms.insert(f.path().filename().string());
    return noms;
}

// Ctrl+P in the editor; `nom` typed into the print dialog's output file
// and Enter pressed there; `avantEntree` runs just before (to answer what
// Enter brings).
void imprimerDans(Editeur& e, const QString& nom, const std::function<void()>& avantEntree = {}) {
    e.window->show();
    e.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.window.get()));
    bool vu = false;
    quandModal([&](QWidget* fenetre) {
        auto* dialogue = qobject_cast<QPrintDialog*>(fenetre);
        ASSERT_TRUE(dialogue);
        vu = true;
        auto* fichier = dialogue->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(fichier && fichier->isEnabled());
        fichier->setFocus(Qt::OtherFocusReason);
        fichier->clear();
        QTest::keyClicks(fichier, nom);
        if (avantEntree) avantEntree();
        QTest::keyClick(fichier, Qt::Key_Return);
    });
    QTest::keyClick(e.window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(vu) << "Ctrl+P showed no print dialog";
}

bool pdfEntier(const std::string& octets) {
    return octets.rfind("%PDF-", 0) == 0 && octets.find("%%EOF", octets.size() - 8) != std::string::npos;
}

}  // namespace

// "rapport" typed where "rapport.pdf" exists: the print writes
// "rapport.pdf", so the question is about that file; "Non" prints nothing,
// "Oui" replaces it with the print.
TEST(ImpressionEditeur, ANameWithoutExtensionIsAskedAboutAsTheFileWritten) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    tvr::testing::TempFolder dossier;
    const std::string rapport = dossier.path("rapport.pdf");
    std::ofstream(rapport, std::ios::binary) << "ancien";
    Editeur e;
    e.setTexte(QStringLiteral("**** *a_1\nLe rapport de la semaine.\n"));
    DialogService* scriptes = installerDialogs(nullptr);  // the real boxes
    for (const auto reponse : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        imprimerDans(e, QString::fromStdString(dossier.path("rapport")), [&] {
            cliquerDansLaProchaineBoite(reponse, [&](QMessageBox* boite) {
                question = boite->text();
                if (reponse == QMessageBox::No) saveScreenshot("redigel_print_question.png", boite);
            });
        });
        EXPECT_TRUE(question.contains(QString::fromUtf8("« rapport.pdf » existe déjà"))) << question.toStdString();
        EXPECT_EQ(fichiersDe(dossier.root().string()), std::set<std::string>{"rapport.pdf"});
        if (reponse == QMessageBox::No) {
            EXPECT_EQ(lire(rapport), "ancien");
        }
    }
    installerDialogs(scriptes);
    EXPECT_TRUE(pdfEntier(lire(rapport)));
}

// On a full disk (the printer's own writes cut at 4,096 bytes, or the
// file's replacement refused), printing over "old.pdf" (after Qt's own
// question, "Oui") or into a new name says why and leaves no file other
// than the old one, as it was.
TEST(ImpressionEditeur, APrintOnAFullDiskIsSaidAndKeepsTheOldFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    struct Cas {
        DisquePlein::Genre disque;
        const char* nom;
        const char* raison;
    };
    const Cas cas[] = {
        {DisquePlein::Genre::EcrituresCoupees, "old.pdf", nullptr},
        {DisquePlein::Genre::EcrituresCoupees, "neuf.pdf", nullptr},
        {DisquePlein::Genre::RemplacementRefuse, "old.pdf", "plus de place sur le disque"},
        {DisquePlein::Genre::RemplacementRefuse, "neuf.pdf", "plus de place sur le disque"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        tvr::testing::TempFolder dossier;
        std::ofstream(dossier.path("old.pdf"), std::ios::binary) << "%PDF-1.4 ancien";
        Editeur e;
        e.setTexte(QStringLiteral("**** *a_1\nUn texte assez long pour une page.\n").repeated(40));
        const QString chemin = QString::fromStdString(dossier.path(c.nom));
        {
            DisquePlein plein(c.disque);
            imprimerDans(e, chemin, [&] {
                if (std::string(c.nom) == "old.pdf") cliquerDansLaProchaineBoite(QMessageBox::Yes);
            });
        }
        ASSERT_EQ(e.dialogs.messages().size(), 1);
        const QString message = e.dialogs.messages()[0];
        EXPECT_TRUE(message.startsWith(QString::fromUtf8("L'impression dans « %1 » a échoué : ").arg(chemin)))
            << message.toStdString();
        if (c.raison) {
            EXPECT_TRUE(message.endsWith(QString::fromUtf8(c.raison) + u'.')) << message.toStdString();
        }
        EXPECT_EQ(lire(dossier.path("old.pdf")), "%PDF-1.4 ancien");
        EXPECT_EQ(fichiersDe(dossier.root().string()), std::set<std::string>{"old.pdf"});
    }
}

// Printing into a file that no output may replace (a file of an analysis,
// a plan of the program folder) is refused with the reason before any
// question about replacing it, and the print dialog stays open for another
// name, into which the print is made; the protected file keeps its bytes.
TEST(ImpressionEditeur, AProtectedFileIsRefusedBeforeAnyQuestionAndTheDialogStaysOpen) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    const struct {
        const char* dossier;
        const char* fichier;
        const char* raison;
    } cas[] = {
        {"&&_0", "plan.txt", "c'est un fichier de l'analyse"},
        {"Tvr/Prog", "enqa.pl", "c'est un fichier du dossier des programmes"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        tvr::testing::TempFolder racine;
        std::filesystem::create_directories(racine.path(c.dossier));
        const std::string protege = racine.path(std::string(c.dossier) + "/" + c.fichier);
        std::ofstream(protege, std::ios::binary) << "ancien";
        if (std::string(c.dossier) == "Tvr/Prog") std::ofstream(racine.path("Tvr/Prog/Tvr_Debut"), std::ios::binary);
        Editeur e;
        e.setTexte(QStringLiteral("**** *a_1\nLe rapport de la semaine.\n"));
        bool questionDeQt = false;
        bool resteOuvert = false;
        const QString sortie = QString::fromStdString(racine.path("sortie.pdf"));
        e.window->show();
        e.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.window.get()));
        quandModal([&](QWidget* fenetre) {
            auto* dialogue = qobject_cast<QPrintDialog*>(fenetre);
            ASSERT_TRUE(dialogue);
            auto* fichier = dialogue->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_TRUE(fichier && fichier->isEnabled());
            // Qt's own question, if it came, is answered "Non" and noted.
            QTimer::singleShot(500, [&questionDeQt] {
                if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    questionDeQt = true;
                    QTest::mouseClick(boite->button(QMessageBox::No), Qt::LeftButton);
                }
            });
            for (const QString& nom : {QString::fromStdString(protege), sortie}) {
                fichier->setFocus(Qt::OtherFocusReason);
                fichier->clear();
                QTest::keyClicks(fichier, nom);
                QTest::keyClick(fichier, Qt::Key_Return);
                if (nom != sortie) resteOuvert = dialogue->isVisible();
            }
        });
        QTest::keyClick(e.window.get(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_FALSE(questionDeQt);
        EXPECT_TRUE(resteOuvert);
        ASSERT_EQ(e.dialogs.messages().size(), 1);
        const QString message = e.dialogs.messages()[0];
        EXPECT_TRUE(message.contains(QString::fromUtf8("« %1 » ne peut pas être remplacé : %2")
                                         .arg(QString::fromUtf8(c.fichier), QString::fromUtf8(c.raison))))
            << message.toStdString();
        EXPECT_EQ(lire(protege), "ancien");
        EXPECT_TRUE(pdfEntier(lire(sortie.toStdString())));
    }
}
