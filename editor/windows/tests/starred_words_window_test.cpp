// The starred lines and words window: its lists and statistics, the move
// to a starred line, and the export of the u.c.i. holding chosen words.
#include "editor_testing.h"
#include "widgets/testing/file_dialog_typing.h"
#include "platform/files.h"
#include "editor/windows/starred_words_window.h"
#include "tests/support/temp_folder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const char* const kCorpus =
    "**** *sexe_f *\xe2ge_1\r\n"
    "texte un\r\n"
    "-*theme\r\n"
    "**** *sexe_m *\xe2ge_10\r\n"
    "texte deux\r\n"
    "**** *sexe_f *\xe2ge_1\r\n"
    "l'autre texte\r\n";

struct Fenetre {
    explicit Fenetre(const std::string& corpus) : e({corpus}) {
        e.focus();
        e.declencher("Afficherlesmotstoils1");
        Form1 = findControl<TForm1>(e.window.get(), "Form1");
    }
    void pageMots() const { findControl<QTabWidget>(Form1, "PageControl1")->setCurrentIndex(1); }
    QListWidget* liste(const char* nom) const { return findControl<QListWidget>(Form1, nom); }
    QString champ(const char* nom) const { return findControl<QLineEdit>(Form1, nom)->text(); }
    void cocher(const QString& debut) const {
        QListWidget* l = liste("CheckListBox1");
        for (int i = 0; i < l->count(); ++i) {
            if (l->item(i)->text().startsWith(debut)) l->item(i)->setCheckState(Qt::Checked);
        }
    }
    QString statut() const { return findControl<QLabel>(e.window.get(), "Panel2")->text(); }

    Editeur e;
    TForm1* Form1 = nullptr;
};

TEST(StarredWordsWindow, ListsAndStatisticsOfTheText) {
    tvr::testing::TempFolder dir;
    Fenetre f(dir.write("corpus.txt", kCorpus));
    ASSERT_TRUE(f.Form1->isVisible());
    EXPECT_EQ(f.Form1->windowTitle(), QString::fromUtf8("Lignes et mots étoilés"));
    auto* pages = findControl<QTabWidget>(f.Form1, "PageControl1");
    EXPECT_EQ(pages->tabText(0), QString::fromUtf8("Lignes étoilées"));
    EXPECT_EQ(listTexts(f.liste("ListBox1")),
              (QStringList{QString::fromUtf8("n° 1      **** *sexe_f *âge_1"),
                           QString::fromUtf8("n° 4      **** *sexe_m *âge_10"),
                           QString::fromUtf8("n° 6      **** *sexe_f *âge_1")}));
    // Sorted by the bytes of the words: "s" before "â".
    EXPECT_EQ(listTexts(f.liste("CheckListBox1")),
              (QStringList{"sexe_f" + QString(14, ' ') + "2", "sexe_m" + QString(14, ' ') + "1",
                           QString::fromUtf8("âge_1") + QString(15, ' ') + "2",
                           QString::fromUtf8("âge_10") + QString(14, ' ') + "1"}));
    EXPECT_EQ(f.champ("Edit1"), "4");
    EXPECT_EQ(f.champ("Edit2"), "3");
    EXPECT_EQ(f.champ("Edit3"), "7");
    EXPECT_EQ(f.champ("Edit4"), QString::number(1 + 9 + 7 + 1));  // blanks, line feeds, one apostrophe
    EXPECT_EQ(f.champ("Edit5"), QString::number(f.e.texte()->toPlainText().size()));
    // "Atteindre..." on the first page only, "Exporter" and "Remplacer" on the second.
    EXPECT_TRUE(findControl<QPushButton>(f.Form1, "Atteindre")->isEnabled());
    EXPECT_FALSE(findControl<QPushButton>(f.Form1, "Exporter")->isEnabled());
    saveScreenshot("redigel-lignes-etoilees.png", f.Form1);
    pages->setCurrentIndex(1);
    EXPECT_FALSE(findControl<QPushButton>(f.Form1, "Atteindre")->isEnabled());
    EXPECT_TRUE(findControl<QPushButton>(f.Form1, "Exporter")->isEnabled());
    EXPECT_TRUE(findControl<QPushButton>(f.Form1, "Remplacer")->isEnabled());
    f.cocher("sexe_f");
    saveScreenshot("redigel-mots-etoiles.png", f.Form1);
    pages->setCurrentIndex(2);
    saveScreenshot("redigel-statistiques.png", f.Form1);
}

// The words listed are those the analysis reads: a no-break space
// separates two words, a blank joins a modality, a word without "*" after
// a starred word that has its modality joins it, a "****" line's word
// without "*" joins the unit's number, an answer without text (its starred
// line followed by the next "****" line) gives none.
TEST(StarredWordsWindow, TheWordsAreThoseTheAnalysisReads) {
    tvr::testing::TempFolder dir;
    Fenetre f(dir.write("corpus.txt",
                        "**** *age_jeune\xc2\xa0*sexe_f\nLe chat.\n**** *age 2 *sexe_h\nLe chien.\n"
                        "**** *a_1 mot\nLe rat.\n**** *c_1\n**** x *b_1\nLe loup.\n"));
    f.pageMots();
    EXPECT_EQ(listTexts(f.liste("CheckListBox1")),
              (QStringList{"a_1_mot" + QString(13, ' ') + "1", "age_2" + QString(15, ' ') + "1",
                           "age_jeune" + QString(11, ' ') + "1", "b_1" + QString(17, ' ') + "1",
                           "sexe_f" + QString(14, ' ') + "1", "sexe_h" + QString(14, ' ') + "1"}));
    EXPECT_EQ(f.champ("Edit1"), "6");
}

TEST(StarredWordsWindow, AtteindreGoesToTheLineOfItsOwnStarredLine) {
    tvr::testing::TempFolder dir;
    Fenetre f(dir.write("corpus.txt", kCorpus));
    QListWidget* l = f.liste("ListBox1");
    l->setCurrentRow(2);
    findControl<QPushButton>(f.Form1, "Atteindre")->click();
    EXPECT_FALSE(f.Form1->isVisible());
    // The third starred line, equal to the first, on line 6 (from 1).
    const QTextCursor c = f.e.texte()->textCursor();
    EXPECT_EQ(c.block().blockNumber(), 5);
    EXPECT_EQ(c.selectedText(), QString::fromUtf8("**** *sexe_f *âge_1"));
}

TEST(StarredWordsWindow, ATextWithoutStarredLinesShowsNoWindow) {
    Editeur e;
    e.setTexte(QStringLiteral("Un texte sans ligne etoilee.\n"));
    e.declencher("Afficherlesmotstoils1");
    EXPECT_FALSE(findControl<TForm1>(e.window.get(), "Form1")->isVisible());
}

TEST(StarredWordsWindow, ExportWritesTheChosenUciToANumberedName) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpus);
    Fenetre f(corpus);
    f.pageMots();
    f.cocher("sexe_f");
    f.cocher(QString::fromUtf8("âge_1 "));
    // Nothing ticked: nothing happens.
    {
        Fenetre vide(corpus);
        vide.pageMots();
        findControl<QPushButton>(vide.Form1, "Exporter")->click();
        EXPECT_TRUE(vide.e.dialogs.appels.empty());
        EXPECT_EQ(vide.statut(), QString());
    }
    f.e.dialogs.choisirFichier(QString::fromStdString(dir.path("corpus_EXP1.txt")));
    findControl<QPushButton>(f.Form1, "Exporter")->click();
    ASSERT_EQ(f.e.dialogs.appels.size(), 1u);
    EXPECT_EQ(f.e.dialogs.appels[0].titre, QString::fromUtf8("Enregistrer le fichier d'exportation"));
    EXPECT_EQ(f.e.dialogs.appels[0].texte, QString::fromStdString(dir.path("corpus_EXP1.txt")));
    // LF line ends, the corpus's own encoding; the theme line with its u.c.i.
    EXPECT_EQ(dir.read("corpus_EXP1.txt"),
              "**** *sexe_f *\xe2ge_1\ntexte un\n-*theme\n**** *sexe_f *\xe2ge_1\nl'autre texte\n");
    EXPECT_EQ(f.statut(), QString::fromUtf8("Fin de l'exportation des données."));

    // Once that file exists the next proposal is numbered 2.
    f.e.dialogs.effacer();
    findControl<QPushButton>(f.Form1, "Exporter")->click();  // cancelled
    EXPECT_EQ(f.e.dialogs.appels.at(0).texte, QString::fromStdString(dir.path("corpus_EXP2.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("corpus_EXP2.txt")));

    // A failed write is reported, never shown as done, and leaves no file.
    f.e.dialogs.effacer();
    f.e.dialogs.choisirFichier(QString::fromStdString(dir.path("sortie")));
    fsx::testing::fail_nth_replace(1);
    findControl<QPushButton>(f.Form1, "Exporter")->click();
    fsx::testing::fail_nth_replace(0);
    EXPECT_EQ(f.e.dialogs.messages().size(), 1);
    EXPECT_EQ(f.statut(), QString::fromUtf8("Problème lors de l'écriture du fichier d'exportation."));
    EXPECT_FALSE(std::filesystem::exists(dir.path("sortie.txt")));

    // The corpus itself is never replaced.
    f.e.dialogs.effacer();
    f.e.dialogs.choisirFichier(QString::fromStdString(corpus));
    findControl<QPushButton>(f.Form1, "Exporter")->click();
    EXPECT_EQ(f.e.dialogs.messages().size(), 1);
    EXPECT_EQ(dir.read("corpus.txt"), kCorpus);
}

// "x." typed in the real save dialog where "x..txt" exists: the export
// writes "x..txt", so it asks about that file; "Non" leaves it as it was,
// "Oui" replaces it.
TEST(StarredWordsWindow, ANameEndingInADotIsAskedAboutWithItsExtension) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpus);
    dir.write("x..txt", "ancien");
    Fenetre f(corpus);
    f.pageMots();
    f.cocher("sexe_f");
    DialogService* scriptes = installerDialogs(nullptr);  // the real dialogs
    for (const auto reponse : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        quandDialogueFichier([&](QFileDialog* d) {
            taperDansDialogueFichier(d, QStringLiteral("x."), [&] {
                cliquerDansLaProchaineBoite(reponse, [&](QMessageBox* boite) {
                    question = boite->text();
                    if (reponse == QMessageBox::No) saveScreenshot("redigel_export_question.png", boite);
                });
            });
        });
        QTest::mouseClick(findControl<QPushButton>(f.Form1, "Exporter"), Qt::LeftButton);
        EXPECT_TRUE(question.contains(QString::fromUtf8("« x..txt » existe déjà"))) << question.toStdString();
        if (reponse == QMessageBox::No) {
            EXPECT_EQ(dir.read("x..txt"), "ancien");
        }
    }
    installerDialogs(scriptes);
    EXPECT_EQ(dir.read("x..txt"), "**** *sexe_f *\xe2ge_1\ntexte un\n-*theme\n**** *sexe_f *\xe2ge_1\nl'autre texte\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path("x.")));
}

}  // namespace
