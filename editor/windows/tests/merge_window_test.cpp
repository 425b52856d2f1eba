// The merge window: the list built by double clicks, "&Ajouter" and
// "&Supprimer", and the merged file written and opened in the editor.
#include "editor_testing.h"
#include "editor/windows/merge_window.h"
#include "tests/support/temp_folder.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

QStringList grille(TFusiontexte* f) {
    auto* g = findControl<QTableWidget>(f, "StringGrid1");
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r) l << (g->item(r, 0) ? g->item(r, 0)->text() : QString());
    return l;
}

struct Fusion {
    Fusion() {
        a = dir.write("a.txt", "**** *a\r\nun\r\n");
        b = dir.write("b.txt", "**** *b\r\ndeux");
        c = dir.write("c.txt", "**** *c\r\ntrois\r\n");
        d = dir.write("d.txt", "**** *d\r\nquatre\r\n");
        e.window->show();
        e.declencher("Fusiontextes1");
        f = findControl<TFusiontexte>(e.window.get(), "Fusiontexte");
    }
    void doubleClic(const std::string& chemin) const {
        f->choisirFichier(QString::fromStdString(chemin));
        f->FileListBox1DblClick();
    }
    QPushButton* bouton(const char* nom) const { return findControl<QPushButton>(f, nom); }

    tvr::testing::TempFolder dir;
    std::string a, b, c, d;
    Editeur e;
    TFusiontexte* f = nullptr;
};

TEST(MergeWindow, TheListFollowsTheUser) {
    Fusion m;
    ASSERT_TRUE(m.f->isVisible());
    // The merged file replaces the text: nothing is typed there while the
    // window is open.
    EXPECT_EQ(m.f->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), m.f);
    EXPECT_EQ(m.f->windowTitle(), QString::fromUtf8("Concaténer des textes"));
    m.doubleClic(m.a);
    EXPECT_FALSE(m.bouton("enregistrer")->isEnabled());
    m.doubleClic(m.b);
    m.doubleClic(m.c);
    EXPECT_TRUE(m.bouton("enregistrer")->isEnabled());
    EXPECT_EQ(grille(m.f), (QStringList{"a.txt", "b.txt", "c.txt", "", "", ""}));
    auto* g = findControl<QTableWidget>(m.f, "StringGrid1");
    // "&Ajouter" puts the file after the row chosen.
    g->setCurrentCell(1, 0);
    m.f->choisirFichier(QString::fromStdString(m.d));
    m.bouton("ajouter")->click();
    EXPECT_EQ(grille(m.f), (QStringList{"a.txt", "b.txt", "d.txt", "c.txt", "", ""}));
    EXPECT_EQ(g->currentRow(), 2);
    saveScreenshot("redigel-fusion.png", m.f);
    // Seven files grow the grid to seven rows; removing one takes it back.
    m.doubleClic(m.a);
    m.doubleClic(m.b);
    m.doubleClic(m.c);
    EXPECT_EQ(g->rowCount(), 7);
    g->setCurrentCell(6, 0);
    m.bouton("supprimer")->click();
    EXPECT_EQ(g->rowCount(), 6);
    g->setCurrentCell(0, 0);
    m.bouton("supprimer")->click();
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(grille(m.f), (QStringList{"b.txt", "d.txt", "c.txt", "a.txt", "b.txt", ""}));
    // Closing empties the list.
    m.f->close();
    m.e.declencher("Fusiontextes1");
    EXPECT_EQ(grille(m.f), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(m.f->liste().taille(), 0u);
}

// "&Ajouter" with no row chosen adds at the end of the list, and the merged
// file holds the texts in the order shown; the message that told of the
// merge goes when the next operation, the opening of a file, starts.
TEST(MergeWindow, AjouterAppendsAndTheMergeFollowsTheListShown) {
    Fusion m;
    for (const std::string* chemin : {&m.c, &m.a, &m.b}) {
        m.f->choisirFichier(QString::fromStdString(*chemin));
        QTest::mouseClick(m.bouton("ajouter"), Qt::LeftButton);
    }
    EXPECT_EQ(grille(m.f), (QStringList{"c.txt", "a.txt", "b.txt", "", "", ""}));
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("fusion")));
    QTest::mouseClick(m.bouton("enregistrer"), Qt::LeftButton);
    EXPECT_EQ(m.dir.read("fusion.txt"), "**** *c\r\ntrois\r\n**** *a\r\nun\r\n**** *b\r\ndeux");
    auto* panel2 = findControl<QLabel>(m.e.window.get(), "Panel2");
    EXPECT_EQ(panel2->text(), QString::fromUtf8("L'opération de fusion des fichiers est terminée."));
    m.e.dialogs.choisirFichier(QString::fromStdString(m.d));
    m.e.declencher("FileOpen");
    EXPECT_EQ(m.e.window->windowTitle(), "d.txt - Redigel");
    EXPECT_EQ(panel2->text(), QString());
}

// Inputs that cannot go in (one deleted after it was listed, one in UTF-16)
// are named with their cause before anything is written; the user stops,
// or leaves them out, and the merge then never says it is complete.
TEST(MergeWindow, InputsThatCannotGoInAreNamedFirstAndTheUserDecides) {
    Fusion m;
    m.doubleClic(m.a);
    m.doubleClic(m.b);
    m.doubleClic(m.c);
    m.doubleClic(m.dir.write("u.txt", std::string("\xFF\xFE*\0*\0*\0*\0 \0*\0u\0\r\0\n\0", 20)));
    std::filesystem::remove(m.c);  // deleted after being listed
    auto* panel2 = findControl<QLabel>(m.e.window.get(), "Panel2");
    // "Non": nothing is written, the list stays to be mended.
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("fusion")));
    m.e.dialogs.repondre(QMessageBox::No);
    m.bouton("enregistrer")->click();
    ASSERT_EQ(m.e.dialogs.messages().size(), 1);
    const QString question = m.e.dialogs.messages()[0];
    EXPECT_TRUE(question.contains(QString::fromUtf8("« c.txt » : introuvable"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QString::fromUtf8("« u.txt » : Le fichier est codé en UTF-16")))
        << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("a.txt")));
    EXPECT_EQ(m.e.dialogs.appels.back().icone, QMessageBox::Warning);
    EXPECT_FALSE(std::filesystem::exists(m.dir.path("fusion.txt")));
    EXPECT_TRUE(m.f->isVisible());
    EXPECT_EQ(m.f->liste().taille(), 4u);
    EXPECT_EQ(panel2->text(), QString());
    // "Oui": merged without them, and said so.
    m.e.dialogs.effacer();
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("fusion")));
    m.e.dialogs.repondre(QMessageBox::Yes);
    m.bouton("enregistrer")->click();
    EXPECT_EQ(m.e.dialogs.messages().size(), 1);
    EXPECT_EQ(m.dir.read("fusion.txt"), "**** *a\r\nun\r\n**** *b\r\ndeux");
    EXPECT_FALSE(m.f->isVisible());
    EXPECT_EQ(m.e.window->windowTitle(), "fusion.txt - Redigel");
    EXPECT_EQ(m.e.texte()->toPlainText(), "**** *a\nun\n**** *b\ndeux");
    EXPECT_FALSE(m.e.texte()->document()->isModified());
    EXPECT_EQ(panel2->text(), QString::fromUtf8("Fusion incomplète : 2 fichier(s) laissé(s) de côté (c.txt, u.txt)."));
}

TEST(MergeWindow, AMergeOfNothingButRefusedInputsWritesNothing) {
    Fusion m;
    m.doubleClic(m.dir.write("mac.txt", "**** *m\rtexte\r"));
    m.doubleClic(m.dir.write("image.txt", std::string("GIF89a\0\0texte\n", 14)));
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("fusion")));
    m.bouton("enregistrer")->click();
    ASSERT_EQ(m.e.dialogs.messages().size(), 1);
    EXPECT_TRUE(m.e.dialogs.messages()[0].contains(QString::fromUtf8("« mac.txt » : Les lignes du fichier")));
    EXPECT_TRUE(m.e.dialogs.messages()[0].contains(QString::fromUtf8("« image.txt » : Le fichier contient des octets nuls")));
    EXPECT_EQ(m.e.dialogs.appels.back().icone, QMessageBox::Warning);
    EXPECT_FALSE(std::filesystem::exists(m.dir.path("fusion.txt")));
    EXPECT_TRUE(m.f->isVisible());
}

// A mostly UTF-8 source is read as the stages read it: its stray byte is
// the Windows-1252 "é", written in UTF-8 among the UTF-8 sources.
TEST(MergeWindow, AMostlyUtf8SourceIsMergedAsTheStagesReadIt) {
    Fusion m;
    m.doubleClic(m.dir.write("ete.txt", "**** *e\r\n\xc3\x89t\xc3\xa9\r\n"));
    m.doubleClic(m.dir.write("noel.txt", "**** *n\r\nNo\xc3\xabl caf\xc3\xa9 d\xe9j\xc3\xa0\r\n"));
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("fusion")));
    m.bouton("enregistrer")->click();
    EXPECT_TRUE(m.e.dialogs.messages().isEmpty()) << m.e.dialogs.messages().join(u'|').toStdString();
    EXPECT_EQ(m.dir.read("fusion.txt"),
              "**** *e\r\n\xc3\x89t\xc3\xa9\r\n**** *n\r\nNo\xc3\xabl caf\xc3\xa9 d\xc3\xa9j\xc3\xa0\r\n");
    EXPECT_EQ(m.e.texte()->toPlainText(), QString::fromUtf8("**** *e\nÉté\n**** *n\nNoël café déjà\n"));
    EXPECT_EQ(findControl<QLabel>(m.e.window.get(), "Panel2")->text(),
              QString::fromUtf8("L'opération de fusion des fichiers est terminée."));
}

TEST(MergeWindow, AnInputIsNeverTheOutputAndAnOtherFileIsReplacedOnlyOnConsent) {
    Fusion m;
    m.doubleClic(m.a);
    m.doubleClic(m.b);
    // "a" while "a.txt" is in the list: refused, "a.txt" untouched.
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("a")));
    m.bouton("enregistrer")->click();
    EXPECT_EQ(m.e.dialogs.messages(),
              QStringList{QString::fromUtf8("Le fichier de la fusion ne peut pas être l'un des fichiers à fusionner.")});
    EXPECT_EQ(m.dir.read("a.txt"), "**** *a\r\nun\r\n");
    EXPECT_TRUE(m.f->isVisible());
    // "d" while "d.txt" exists: asked; "No" writes nothing.
    m.e.dialogs.effacer();
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("d")));
    m.e.dialogs.repondre(QMessageBox::No);
    m.bouton("enregistrer")->click();
    ASSERT_EQ(m.e.dialogs.messages().size(), 1);
    EXPECT_TRUE(m.e.dialogs.messages()[0].contains("d.txt"));
    EXPECT_EQ(m.dir.read("d.txt"), "**** *d\r\nquatre\r\n");
    // "D", whose ".txt" the writer would find as "d.txt": asked, naming it.
    m.e.dialogs.effacer();
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("D")));
    m.e.dialogs.repondre(QMessageBox::No);
    m.bouton("enregistrer")->click();
    ASSERT_EQ(m.e.dialogs.messages().size(), 1);
    EXPECT_TRUE(m.e.dialogs.messages()[0].contains("d.txt")) << m.e.dialogs.messages()[0].toStdString();
    EXPECT_EQ(m.dir.read("d.txt"), "**** *d\r\nquatre\r\n");
    EXPECT_FALSE(m.dir.exists("D.txt"));
    // "Yes" replaces it.
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("d")));
    m.e.dialogs.repondre(QMessageBox::Yes);
    m.bouton("enregistrer")->click();
    EXPECT_EQ(m.dir.read("d.txt"), "**** *a\r\nun\r\n**** *b\r\ndeux");
    // A cancelled dialog leaves everything, the status text aside.
    m.e.declencher("Fusiontextes1");
    m.doubleClic(m.a);
    m.doubleClic(m.b);
    m.e.dialogs.effacer();
    m.bouton("enregistrer")->click();
    EXPECT_TRUE(m.f->isVisible());
    EXPECT_EQ(m.f->liste().taille(), 2u);
    EXPECT_EQ(findControl<QLabel>(m.e.window.get(), "Panel2")->text(),
              QString::fromUtf8("Création d'un fichier de fusion"));
}

// The merged file is never written under a name that a stage reads, in the
// program folder, a dictionary set or an analysis, be the file there or
// not: the name is refused as the dialog would write it (".txt" added), and
// the dialog asks again; the next name is written.
TEST(MergeWindow, NoMergeIsWrittenUnderANameAStageReads) {
    Fusion m;
    m.dir.write("base/Tvr/Prog/Tvr_Debut", "");
    m.dir.write("base/Tvr/Prog/Tvr/Tvr_type", "Anglais\r\n");
    std::filesystem::create_directories(m.dir.path("base/Tvr/Tvr_Anglais"));
    m.dir.write("base/Tvr/Tvr_Anglais/Tvr_type", "Anglais\r\n");
    std::filesystem::create_directories(m.dir.path("corpus/&&_0"));
    m.doubleClic(m.a);
    m.doubleClic(m.b);
    const char* const refuses[] = {"base/Tvr/Prog/Tvr/Tvr_cle", "base/Tvr/Tvr_Anglais/Tvr_type", "base/Tvr/Prog/TVR_PAR",
                                   "corpus/&&_0/formes", "corpus/&&_0/C1_choix.121"};
    for (const char* nom : refuses) m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path(nom)));
    m.e.dialogs.choisirFichier(QString::fromStdString(m.dir.path("base/Tvr/Prog/Tvr/notes")));
    m.bouton("enregistrer")->click();
    const std::string fusion = "**** *a\r\nun\r\n**** *b\r\ndeux";
    const QStringList messages = m.e.dialogs.messages();
    ASSERT_EQ(messages.size(), static_cast<int>(std::size(refuses))) << messages.join(" | ").toStdString();
    for (int i = 0; i < messages.size(); ++i) {
        EXPECT_TRUE(messages[i].contains(QString::fromUtf8("ne peut pas être écrit dans ce dossier : c'est un nom de "
                                                           "fichier")))
            << messages[i].toStdString();
        for (const std::string& nom : {std::string(refuses[i]), std::string(refuses[i]) + ".txt"}) {
            if (m.dir.exists(nom)) {
                EXPECT_NE(m.dir.read(nom), fusion) << nom;
            }
        }
    }
    EXPECT_EQ(m.dir.read("base/Tvr/Prog/Tvr/notes.txt"), fusion);
}

}  // namespace
