// The crossing of variables through its two windows: the variables and
// starred words listed, the crossing built from the ticked variables, and
// the crossed corpus written to the file the user chose.
#include "editor/windows/crossing_windows.h"
#include "editor_testing.h"
#include "widgets/testing/file_dialog_typing.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Runs the crossing of variables end to end: a corpus goes into a temporary folder, the editor
// opens it, variables are ticked in Form5, and Croiser brings up the modal Form6, whose OK leads
// to the save dialog and the crossed file. Scripted answers, file choices and the handler for the
// modal window must be set up before Croiser is clicked, because the click returns only once that
// exchange is over. The checks then compare the bytes on disk, the window title, the modified mark
// and the log of dialogs. One test uses the real dialogs instead.
const char* const kCorpus =
    "**** *sexe_femme *age_30 *csp_2\r\n"
    "le texte parle de age et de sexe_x\r\n"
    "**** *sexe_homme *age_5\r\n"
    "suite\r\n"
    "**** *page_1 *sexe_f\r\n"
    "fin\r\n";

struct Croisement {
    // The corpus path is the editor's one argument. The order matters: focus() makes the text area
    // take the command line, so the corpus is open before CroiserVariables1 is triggered and Form5
    // has variables to list.
    explicit Croisement(const std::string& corpus) : e({corpus}) {
        e.focus();
        Form5 = findControl<TForm5>(e.window.get(), "Form5");
        Form6 = findControl<TForm6>(e.window.get(), "Form6");
        e.declencher("CroiserVariables1");
    }
    QListWidget* variables() const { return findControl<QListWidget>(Form5, "CheckListBox1"); }
    void cocher(const QString& v) const {
        for (int i = 0; i < variables()->count(); ++i) {
            if (variables()->item(i)->text() == v) variables()->item(i)->setCheckState(Qt::Checked);
        }
    }
    QPushButton* croiser() const { return findControl<QPushButton>(Form5, "Croiser"); }
    // "&Croiser", then `dans6` while the validation window is shown.
    void croiserPuis(std::function<void(QWidget*)> dans6) const {
        // The handler is armed first because click() runs the modal window's own event loop; the
        // timer behind quandModal fires inside that loop, and dans6 has to close the window for
        // click() to return.
        quandModal(std::move(dans6));
        croiser()->click();
    }
    QString statut() const { return findControl<QLabel>(e.window.get(), "Panel2")->text(); }

    Editeur e;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
};

// The crossing's marker file "croisement": made empty in the current folder
// when the editor starts, never emptied when there; a failure is said.
TEST(CrossingWindows, TheMarkerFileIsMadeInTheCurrentFolder) {
    const QString avant = QDir::currentPath();
    tvr::testing::TempFolder dir;
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
    {
        Editeur e;
        EXPECT_TRUE(dir.exists("croisement"));
        EXPECT_EQ(dir.read("croisement"), "");
        EXPECT_TRUE(e.dialogs.appels.empty());
    }
    dir.write("croisement", "x");
    {
        Editeur e;
        EXPECT_EQ(dir.read("croisement"), "x");
    }
    tvr::testing::TempFolder autre;
    // A folder that already has the name makes opening it as a file fail, without relying on
    // permissions.
    std::filesystem::create_directories(autre.root() / "croisement");
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(autre.path())));
    {
        Editeur e;
        ASSERT_EQ(e.dialogs.messages().size(), 1);
        EXPECT_EQ(e.dialogs.messages()[0], QStringLiteral("Problème lors de l'ouverture du fichier 'croisement'."));
        EXPECT_EQ(e.dialogs.appels[0].titre, QString::fromUtf8("Boîte de message"));
    }
    QDir::setCurrent(avant);
}

TEST(CrossingWindows, VariablesAreListedAndCroiserNeedsTwo) {
    tvr::testing::TempFolder dir;
    Croisement c(dir.write("corpus.txt", kCorpus));
    ASSERT_TRUE(c.Form5->isVisible());
    EXPECT_EQ(c.Form5->windowTitle(), "Croisement des variables");
    auto* pages = findControl<QTabWidget>(c.Form5, "PageControl1");
    EXPECT_EQ(pages->currentIndex(), 1);  // the second page when first shown
    // A variable is the part of a starred word before the underscore, listed once and sorted:
    // sexe_femme, sexe_homme and sexe_f give one sexe. The sexe_x of the plain text line has no
    // star and adds nothing. In the list of words below, age_30 precedes age_5 because the order
    // is that of text, not of numbers.
    EXPECT_EQ(listTexts(c.variables()), (QStringList{"age", "csp", "page", "sexe"}));
    EXPECT_EQ(listTexts(findControl<QListWidget>(c.Form5, "ListBox1")),
              (QStringList{"age_30", "age_5", "csp_2", "page_1", "sexe_f", "sexe_femme", "sexe_homme"}));
    pages->setCurrentIndex(0);
    c.cocher("age");
    EXPECT_FALSE(c.croiser()->isEnabled());
    c.cocher("sexe");
    EXPECT_TRUE(c.croiser()->isEnabled());
    saveScreenshot("redigel-croisement.png", c.Form5);
    // Both ticks are still set, yet the button goes off: on the second page they do not count.
    // That is why the other tests select page 0 before they tick and cross.
    pages->setCurrentIndex(1);
    EXPECT_FALSE(c.croiser()->isEnabled());
}

TEST(CrossingWindows, TheCrossedCorpusGoesToTheChosenFile) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpus);
    Croisement c(corpus);
    findControl<QTabWidget>(c.Form5, "PageControl1")->setCurrentIndex(0);
    c.cocher("age");
    c.cocher("sexe");
    c.e.dialogs.choisirFichier(QString::fromStdString(dir.path("croise")));
    c.croiserPuis([&](QWidget* w) {
        EXPECT_EQ(w, c.Form6);
        EXPECT_EQ(findControl<QLineEdit>(w, "Edit1")->text(), "as");
        EXPECT_EQ(listTexts(findControl<QListWidget>(w, "ListBox1")), QStringList{"age + sexe = as"});
        saveScreenshot("redigel-validation-croisement.png", w);
        findControl<QPushButton>(w, "OK")->click();
    });
    ASSERT_EQ(c.e.dialogs.appels.size(), 1u);
    EXPECT_EQ(c.e.dialogs.appels[0].titre, "Enregistrer le fichier de croisement");
    EXPECT_EQ(c.e.dialogs.appels[0].texte, QString::fromStdString(dir.path("corpus_CR1.txt")));
    // Starred lines only, whole starred words, CR LF; the corpus untouched.
    const std::string croise =
        "**** *sexe_femme *age_30 *csp_2 *as_30fem\r\n"
        "le texte parle de age et de sexe_x\r\n"
        "**** *sexe_homme *age_5 *as_5hom\r\n"
        "suite\r\n"
        "**** *page_1 *sexe_f\r\n"
        "fin\r\n";
    // The added word is the crossing's name, an underscore, then the values in the order age,
    // sexe, whatever their order on the line: age_30 with sexe_femme gives as_30fem, femme being
    // cut to three letters. The last starred line has sexe_f but no age, so it gains nothing.
    EXPECT_EQ(dir.read("croise.txt"), croise);
    EXPECT_EQ(dir.read("corpus.txt"), kCorpus);
    EXPECT_EQ(c.e.window->windowTitle(), "croise.txt - Redigel");
    EXPECT_FALSE(c.e.texte()->document()->isModified());
    EXPECT_EQ(c.statut(), QString::fromUtf8("L'opération de croisement des variables est terminée."));
    EXPECT_FALSE(c.Form6->isVisible());
    EXPECT_FALSE(c.Form5->isVisible());
}

// F8, two variables crossed, "x." typed in the real save dialog where
// "x..txt" exists: the crossing writes "x..txt", so it asks about that
// file; "Non" writes nothing, "Oui" replaces it.
TEST(CrossingWindows, ANameEndingInADotIsAskedAboutWithItsExtension) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpus);
    dir.write("x..txt", "ancien");
    Editeur e({corpus});
    e.focus();
    e.window->show();
    auto* Form5 = findControl<TForm5>(e.window.get(), "Form5");
    DialogService* scriptes = installerDialogs(nullptr);  // the real dialogs
    // Non has to come first: it leaves x..txt and the open corpus as they were, so the second pass
    // can start from the same state and end in the replacement.
    for (const auto reponse : {QMessageBox::No, QMessageBox::Yes}) {
        e.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.window.get()));
        QTest::keyClick(e.window.get(), Qt::Key_F8);
        ASSERT_TRUE(Form5->isVisible());
        findControl<QTabWidget>(Form5, "PageControl1")->setCurrentIndex(0);
        QListWidget* variables = findControl<QListWidget>(Form5, "CheckListBox1");
        for (int i = 0; i < variables->count(); ++i)
            if (variables->item(i)->text() == "age" || variables->item(i)->text() == "sexe")
                variables->item(i)->setCheckState(Qt::Checked);
        QString question;
        // Three windows open one inside the other, so each handler arms the next before the action
        // that opens it: the validation window, then the file dialog, then the question about the
        // existing file. The locals captured by reference stay alive because the click on Croiser
        // below returns after all three are closed.
        quandModal([&](QWidget* w) {
            quandDialogueFichier([&](QFileDialog* d) {
                taperDansDialogueFichier(d, QStringLiteral("x."), [&] {
                    cliquerDansLaProchaineBoite(reponse, [&](QMessageBox* boite) { question = boite->text(); });
                });
            });
            QTest::mouseClick(findControl<QPushButton>(w, "OK"), Qt::LeftButton);
        });
        ASSERT_TRUE(findControl<QPushButton>(Form5, "Croiser")->isEnabled());
        QTest::mouseClick(findControl<QPushButton>(Form5, "Croiser"), Qt::LeftButton);
        EXPECT_TRUE(question.contains(QString::fromUtf8("« x..txt » existe déjà"))) << question.toStdString();
        if (reponse == QMessageBox::No) {
            EXPECT_EQ(dir.read("x..txt"), "ancien");
            EXPECT_EQ(e.window->windowTitle(), "corpus.txt - Redigel");
        }
    }
    installerDialogs(scriptes);
    // The first 42 bytes are the first line, 41 characters with the crossed word at its end, and
    // its CR.
    EXPECT_EQ(dir.read("x..txt").substr(0, 42), "**** *sexe_femme *age_30 *csp_2 *as_30fem\r");
    EXPECT_EQ(e.window->windowTitle(), "x..txt - Redigel");
    EXPECT_EQ(dir.read("corpus.txt"), kCorpus);
}

TEST(CrossingWindows, NothingIsWrittenOnCancelOnDuplicatesOrOnAFailure) {
    tvr::testing::TempFolder dir;
    const std::string corpus = dir.write("corpus.txt", kCorpus);
    struct Cas {
        const char* nom;
        int croisements;    // the same crossing made this many times
        const char* fichier;  // the file chosen, or nullptr (cancel)
        bool panne;         // the write fails
        int messages;       // the question about the unsaved edit ("Non") included
    };
    // The last column is 2 where the choice of file ends in a message of its own: the failed write
    // and the corpus chosen as its own target each expect the question and then that message,
    // while a cancel expects the question alone.
    const Cas cas[] = {
        {"cancel", 1, nullptr, false, 1},
        {"twice the same crossing", 2, "dup.txt", false, 1},
        {"a failed write", 1, "panne.txt", true, 2},
        {"the corpus itself", 1, "corpus.txt", false, 2},
    };
    for (const Cas& k : cas) {
        Croisement c(corpus);
        // An unsaved edit: its modified mark must stay.
        c.e.texte()->moveCursor(QTextCursor::End);
        c.e.texte()->insertPlainText(QStringLiteral("ajout\n"));
        findControl<QTabWidget>(c.Form5, "PageControl1")->setCurrentIndex(0);
        c.cocher("age");
        c.cocher("sexe");
        if (k.fichier) c.e.dialogs.choisirFichier(QString::fromStdString(dir.path(k.fichier)));
        // Starts at 1 because the OK below handles the last crossing: with croisements at 2,
        // Nouveau is clicked once, and the ticks left in Form5 make the same crossing again.
        for (int n = 1; n < k.croisements; ++n) {
            c.croiserPuis([](QWidget* w) { findControl<QPushButton>(w, "Nouveau")->click(); });
        }
        if (k.croisements == 1) c.e.dialogs.repondre(QMessageBox::No);
        // Makes the next replacement of a file fail; the call with 0 after the click turns this
        // off, in every case, so that no failure is left waiting for the next one.
        if (k.panne) fsx::testing::fail_nth_replace(1);
        c.croiserPuis([](QWidget* w) { findControl<QPushButton>(w, "OK")->click(); });
        fsx::testing::fail_nth_replace(0);
        EXPECT_EQ(c.e.dialogs.messages().size(), k.messages) << k.nom;
        EXPECT_TRUE(c.e.texte()->document()->isModified()) << k.nom;
        EXPECT_EQ(c.e.window->windowTitle(), "corpus.txt - Redigel") << k.nom;
        EXPECT_FALSE(c.e.texte()->toPlainText().contains("*as_")) << k.nom;
        EXPECT_EQ(dir.read("corpus.txt"), kCorpus) << k.nom;
        EXPECT_FALSE(std::filesystem::exists(dir.path("dup.txt"))) << k.nom;
        EXPECT_FALSE(std::filesystem::exists(dir.path("panne.txt"))) << k.nom;
        EXPECT_FALSE(c.Form6->isVisible()) << k.nom;
    }
}

// The crossed corpus is the text as it is: its no-break spaces, and the
// characters that the file's Windows-1252 lacks, kept in UTF-8 after the
// question that a save asks. The edit not yet saved in the original is
// asked about first: "Oui" saves it there (asking the same question),
// "Non" leaves the original as it was.
TEST(CrossingWindows, TheCrossedCorpusKeepsEveryCharacterAndTheOriginalIsAskedAbout) {
    // The byte a0 is the no-break space in Windows-1252. In UTF-8 it becomes the two bytes c2 a0,
    // and the star typed below becomes e2 98 85.
    const std::string original = "**** *sexe_f *age_30\r\nun\xa0texte\r\n**** *sexe_h *age_5\r\nsuite\r\n";
    const std::string croise =
        "**** *sexe_f *age_30 *as_30f\r\nun\xc2\xa0texte\r\n**** *sexe_h *age_5 "
        "*as_5h\r\nsuite\r\n\xe2\x98\x85";
    for (const bool sauver : {true, false}) {
        tvr::testing::TempFolder dir;
        const std::string corpus = dir.write("corpus.txt", original);
        Croisement c(corpus);
        c.e.texte()->moveCursor(QTextCursor::End);
        QTest::sendKeyEvent(QTest::Click, c.e.texte(), Qt::Key_unknown, QString::fromUtf8("★"),
                            Qt::NoModifier);
        findControl<QTabWidget>(c.Form5, "PageControl1")->setCurrentIndex(0);
        c.cocher("age");
        c.cocher("sexe");
        c.e.dialogs.repondre(sauver ? QMessageBox::Yes : QMessageBox::No);  // the original first
        // One answer covers both passes: after Oui the original's save uses it and the crossed
        // file is written with no second question; after Non the crossed file uses it. Hence two
        // messages either way.
        c.e.dialogs.repondre(QMessageBox::Yes);                             // in UTF-8, for the "★"
        c.e.dialogs.choisirFichier(QString::fromStdString(dir.path("croise")));
        c.croiserPuis([](QWidget* w) { findControl<QPushButton>(w, "OK")->click(); });
        const QStringList messages = c.e.dialogs.messages();
        ASSERT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
        EXPECT_EQ(messages[0], QString::fromUtf8("Sauvegarder les modifications?"));
        EXPECT_TRUE(messages[1].contains(QStringLiteral("Enregistrer le fichier en UTF-8")))
            << messages[1].toStdString();
        EXPECT_EQ(dir.read("croise.txt"), croise) << sauver;
        // Saving the original in UTF-8 rewrites it whole, so its no-break space changes from one
        // byte to two as well; after Non the bytes are those first written.
        EXPECT_EQ(dir.read("corpus.txt"),
                  sauver ? "**** *sexe_f *age_30\r\nun\xc2\xa0texte\r\n**** *sexe_h *age_5\r\n"
                           "suite\r\n\xe2\x98\x85"
                         : original);
        EXPECT_EQ(c.e.window->windowTitle(), "croise.txt - Redigel");
        EXPECT_FALSE(c.e.texte()->document()->isModified());
        // Saved again with no edit, the crossed corpus stays as it was written.
        c.e.dialogs.effacer();
        c.e.declencher("FileSave");
        EXPECT_TRUE(c.e.dialogs.appels.empty()) << c.e.dialogs.messages().join(u'|').toStdString();
        EXPECT_EQ(dir.read("croise.txt"), croise);
    }
}

TEST(CrossingWindows, RenamingAndRemovingCrossings) {
    TForm6 f;
    f.ajouterCroisement("age + sexe = as", "as");
    f.selectionner(0);
    auto* edit = findControl<QLineEdit>(&f, "Edit1");
    EXPECT_EQ(edit->text(), "as");
    EXPECT_TRUE(findControl<QPushButton>(&f, "Supprimer")->isEnabled());
    // An empty name is refused: the entry keeps its text.
    edit->setText("");
    f.ModifierClick();
    EXPECT_EQ(f.croisements(), QStringList{"age + sexe = as"});
    edit->setText("agesexe");
    f.ModifierClick();
    EXPECT_EQ(f.croisements(), QStringList{"age + sexe = agesexe"});
    // The entry is still selected after the renaming, so this removes it with no new call to
    // selectionner.
    f.SupprimerClick();
    EXPECT_TRUE(f.croisements().isEmpty());
}

}  // namespace
