// The print and export dialogs that the table views share: the number
// checked before anything else, the rows written (a tab after each cell,
// CR LF), the file made only once its name is chosen, a failed write said,
// a caller deleted since it opened the dialog.
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "rirazuz/windows/output/print_dialog.h"

#include "widgets/dialog_service.h"
#include "rirazuz/windows/shell/session.h"
#include "rirazuz/core/table_export.h"
#include "rirazuz/core/text_lines.h"
#include "widgets/testing/window_testing.h"

#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Gives each test both dialogs, a session on a temporary folder and a small table. The widgets
// behind the raw pointers are made with vue as parent, and the table is deleted with it. Members
// are destroyed in reverse order, so vue goes before the session that the export dialog was given
// by reference, and the temporary folder goes last.
class Dialogues : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<Session>(tmp.root().string());
        auto t = std::make_shared<TraitementOuvert>();
        // The folder is kept with its final slash; the save dialog is later expected to start from
        // exactly this text.
        t->dossierAnalyse = tmp.root().string() + "/";
        session->traitement = t;
        vue = std::make_unique<QWidget>();
        exp = new TExp(*session, vue.get());
        impdic = new TImpdic(vue.get());
        // A table of four columns: its title row and three forms.
        grille = new QTableWidget(4, 4, vue.get());
        // The cells are UTF-8: the two bytes C3 A9 are one é, which the exports below must write
        // as the single byte E9.
        const char* cellules[4][4] = {{"n", "forme", "khi2", "%"},
                                      {"1", "\xC3\xA9t\xC3\xA9", "12.50", "100%"},
                                      {"2", "mot", "3.84", "50%"},
                                      {"3", "", "2.00", "5%"}};
        // An empty text gets no item at all, so item(3, 1) is null. This lets the export tests
        // cover a cell that was never filled as well as ordinary ones.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (*cellules[r][c]) grille->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cellules[r][c])));
    }

    // Exports with the number typed into the file chosen; the file's bytes.
    std::optional<std::string> exporter(const QString& nombre, const std::string& nom) {
        // The dialog receives a function that returns the table, not the table itself, and 3 as
        // the number of forms, which excludes the title row.
        exp->ouvrir(vue.get(), 3, [this] { return grille; });
        exp->champ()->setText(nombre);
        dialogues.choisirFichier(QString::fromStdString(tmp.path(nom)));
        exp->Button1Click();
        // No value means that the file could not be read, while an empty string means that it
        // exists with no bytes; the tests rely on that difference.
        return rirazuz::readBytes(tmp.path(nom));
    }

    // Declared first, hence destroyed last, after the session and widgets that work in this
    // folder.
    tvr::testing::TempFolder tmp;
    ScriptedDialogService dialogues;
    std::unique_ptr<Session> session;
    std::unique_ptr<QWidget> vue;
    TExp* exp = nullptr;
    TImpdic* impdic = nullptr;
    QTableWidget* grille = nullptr;
};

TEST(ExportTableau, Bytes) {
    // The empty cells, one at the start of a row and one at the end, show that a cell without text
    // still gets its tab.
    const std::vector<std::vector<std::string>> rangs = {{"a", "b"}, {"", "c%"}, {"d", ""}};
    EXPECT_EQ(rirazuz::ExportTableau(rangs, 2), "a\tb\t\r\n\tc%\t\r\n");
    // A count above the number of rows is cut down to it: 9 asked, 3 written. The last row, "d"
    // and an empty cell, ends in two tabs.
    EXPECT_EQ(rirazuz::ExportTableau(rangs, 9), "a\tb\t\r\n\tc%\t\r\nd\t\t\r\n");
    EXPECT_EQ(rirazuz::ExportTableau(rangs, 0), "");
    struct Case {
        const char* texte;
        std::optional<int> n;
    };
    // Blanks around the digits are accepted and zero is a valid number. A sign, even a plus, a
    // decimal point, letters or an empty text give no value.
    for (const Case c : {Case{"10", 10}, Case{" 3 ", 3}, Case{"0", 0}, Case{"", {}}, Case{"abc", {}},
                         Case{"-3", {}}, Case{"2.5", {}}, Case{"+4", {}}})
        EXPECT_EQ(rirazuz::nombreDeFormes(c.texte), c.n) << c.texte;
}

TEST_F(Dialogues, ExportWritesTheFirstForms) {
    // The label keeps this text until ouvrir replaces it with the total passed in, which is 3
    // after the first export.
    EXPECT_EQ(findControl<QLabel>(exp, "nbtot")->text(), QStringLiteral("0000"));
    // Every form when the number reaches the table's size; no padding.
    const auto tout = exporter("10", "tout.txt");
    ASSERT_TRUE(tout);
    // Row 0 of the table, the titles, is left out. In the third line the missing cell shows as two
    // tabs in a row between "3" and "2.00".
    EXPECT_EQ(*tout, "1\t\xE9t\xE9\t12.50\t100%\t\r\n2\tmot\t3.84\t50%\t\r\n3\t\t2.00\t5%\t\r\n");
    EXPECT_EQ(findControl<QLabel>(exp, "nbtot")->text(), QStringLiteral("3"));
    EXPECT_FALSE(exp->isVisible());
    // The file dialog starts in the corpus folder.
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].genre, ScriptedDialogService::Appel::Enregistrer);
    EXPECT_EQ(dialogues.appels[0].titre, QStringLiteral("Enregistrer sous..."));
    EXPECT_EQ(dialogues.appels[0].filtre, QStringLiteral("Fichier texte (*.txt);;Format Excel (*.xls)"));
    EXPECT_EQ(dialogues.appels[0].texte.toStdString(), tmp.root().string() + "/");

    EXPECT_EQ(exporter("2", "deux.txt"), "1\t\xE9t\xE9\t12.50\t100%\t\r\n2\tmot\t3.84\t50%\t\r\n");
    // Zero is a valid choice, so the file is made and is empty; had no file been made, the result
    // would hold no value and the comparison would fail.
    EXPECT_EQ(exporter("0", "zero.txt"), "");
    // The same bytes whatever the name.
    EXPECT_EQ(exporter("10", "tout.xls"), tout);
}

TEST_F(Dialogues, NumberCheckedBeforeAnyFile) {
    // The name queued below is that of this existing file, so its unchanged content proves that
    // nothing was written.
    std::ofstream(tmp.path("ancien.txt"), std::ios::binary) << "garder";
    for (const char* mauvais : {"", "abc", "-3", "2.5"}) {
        SCOPED_TRACE(mauvais);
        dialogues.effacer();
        // A refused number never reaches the save dialog, so the name queued in the previous round
        // would still be waiting here.
        dialogues.fichiers.clear();
        exp->ouvrir(vue.get(), 3, [this] { return grille; });
        exp->champ()->setText(QString::fromUtf8(mauvais));
        dialogues.choisirFichier(QString::fromStdString(tmp.path("ancien.txt")));
        exp->Button1Click();
        // One call, and it is the message: the number is refused before a file name is asked for.
        ASSERT_EQ(dialogues.appels.size(), 1u);
        EXPECT_EQ(dialogues.appels[0].genre, ScriptedDialogService::Appel::Message);
        EXPECT_EQ(dialogues.appels[0].texte, QStringLiteral("Erreur de saisie"));
        EXPECT_EQ(dialogues.appels[0].icone, QMessageBox::NoIcon);
        // The refused text is replaced by 10 and the dialog stays open, ready for another try.
        EXPECT_EQ(exp->champ()->text(), QStringLiteral("10"));
        EXPECT_TRUE(exp->isVisible());
        EXPECT_EQ(rirazuz::readBytes(tmp.path("ancien.txt")), "garder");
    }
}

TEST_F(Dialogues, CancelledOrFailedExport) {
    // Cancelled: no file.
    exp->ouvrir(vue.get(), 3, [this] { return grille; });
    // No file name has been queued, so the scripted save dialog answers as if cancelled.
    exp->Button1Click();
    EXPECT_TRUE(std::filesystem::is_empty(tmp.root()));

    // A write that fails is said, and the old file stays.
    std::ofstream(tmp.path("plein.txt"), std::ios::binary) << "garder";
    dialogues.effacer();
    // The failure is armed for the next file replacement and switched off again after the export.
    fsx::testing::fail_nth_replace(1);
    exporter("10", "plein.txt");
    fsx::testing::fail_nth_replace(0);
    // The first call is the save dialog and the second the error box, which is why the box is read
    // at index 1.
    ASSERT_EQ(dialogues.appels.size(), 2u);
    EXPECT_EQ(dialogues.appels[1].titre, QStringLiteral("Erreur fichier"));
    EXPECT_EQ(dialogues.appels[1].icone, QMessageBox::Critical);
    EXPECT_EQ(
        dialogues.appels[1].texte,
        QString::fromUtf8("Le fichier « plein.txt » n'a pas pu être écrit : plus de place sur le disque."));
    EXPECT_EQ(rirazuz::readBytes(tmp.path("plein.txt")), "garder");
}

TEST_F(Dialogues, TableReadWhenOkIsPressed) {
    // The view shows another page while the dialog is open.
    auto* autre = new QTableWidget(2, 1, vue.get());
    // Row 0 stands for the titles and stays empty; row 1 is the only form. The export must follow
    // this table's size and not the 3 given to ouvrir.
    autre->setItem(1, 0, new QTableWidgetItem(QStringLiteral("autre")));
    const QTableWidget* montree = grille;
    // Captured by reference, so the change of pointer on the next line reaches the dialog. Had the
    // dialog read the table when it opened, the file would hold the rows of grille.
    exp->ouvrir(vue.get(), 3, [&montree] { return montree; });
    montree = autre;
    dialogues.choisirFichier(QString::fromStdString(tmp.path("page.txt")));
    exp->Button1Click();
    EXPECT_EQ(rirazuz::readBytes(tmp.path("page.txt")), "autre\t\r\n");
}

TEST_F(Dialogues, CallerDeletedMeansNothing) {
    // A widget apart from vue, so that deleting it leaves both dialogs alive to receive their
    // clicks.
    auto appelant = std::make_unique<QWidget>();
    // Minus one cannot come from the dialog, which refuses negative numbers, so it means that the
    // routine was not called.
    int imprime = -1;
    impdic->ouvrir(appelant.get(), 3, [&imprime](int n) { imprime = n; });
    exp->ouvrir(appelant.get(), 3, [this] { return grille; });
    // The caller goes away between the opening and OK. Both dialogs must then just close, without
    // calling the routine, asking for a file or showing a message.
    appelant.reset();
    dialogues.choisirFichier(QString::fromStdString(tmp.path("rien.txt")));
    impdic->Button1Click();
    exp->Button1Click();
    EXPECT_EQ(imprime, -1);
    EXPECT_FALSE(impdic->isVisible());
    EXPECT_FALSE(exp->isVisible());
    EXPECT_TRUE(dialogues.appels.empty());
    EXPECT_FALSE(std::filesystem::exists(tmp.path("rien.txt")));
}

TEST_F(Dialogues, PrintCallsTheViewsRoutine) {
    int imprime = -1;
    impdic->ouvrir(vue.get(), 120, [&imprime](int n) { imprime = n; });
    EXPECT_EQ(impdic->windowTitle(), QStringLiteral("Impression"));
    EXPECT_EQ(findControl<QLabel>(impdic, "nbtot")->text(), QStringLiteral("120"));
    saveScreenshot("rirazuz_print_dialog.png", impdic);
    // The wrong number comes first: the routine is not called, the dialog stays open and the field
    // goes back to 10. The same opening then accepts 25 and closes.
    impdic->champ()->setText(QStringLiteral("x"));
    impdic->Button1Click();
    EXPECT_EQ(imprime, -1);
    EXPECT_TRUE(impdic->isVisible());
    EXPECT_EQ(impdic->champ()->text(), QStringLiteral("10"));
    impdic->champ()->setText(QStringLiteral("25"));
    impdic->Button1Click();
    EXPECT_EQ(imprime, 25);
    EXPECT_FALSE(impdic->isVisible());
    // "&Annuler" only closes.
    impdic->ouvrir(vue.get(), 120, [&imprime](int n) { imprime = n; });
    impdic->Button2Click();
    EXPECT_FALSE(impdic->isVisible());
    EXPECT_EQ(imprime, 25);

    // Opened only for the screenshot; nothing is checked after it.
    exp->ouvrir(vue.get(), 3, [this] { return grille; });
    saveScreenshot("rirazuz_export_dialog.png", exp);
}

}  // namespace

// Qt's print dialog proposes its "print.pdf" in the analysis folder, also
// outside the home folder; a file name typed without extension gets ".pdf".
TEST(DialogueImpression, FileProposedInTheAnalysisFolder) {
    tvr::testing::TempFolder dossier;
    const std::string analyse = dossier.root().string() + "/";
    QPrinter imprimante(QPrinter::HighResolution);
    QPrintDialog dialogue(&imprimante);
    QString propose;
    // Queued before the dialog runs, this fires inside its event loop, fills in the name and
    // accepts. Without it the call below would wait for a user. The captured locals outlive that
    // call.
    QTimer::singleShot(0, [&] {
        auto* fichier = dialogue.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_TRUE(fichier);
        // The proposed name has to be read before the field is cleared for typing.
        propose = fichier->text();
        fichier->clear();
        QTest::keyClicks(fichier, QString::fromStdString(analyse) + QStringLiteral("dico40"));
        dialogue.accept();
    });
    // The printer's file name is read only after the dialog was accepted, since the chosen name
    // reaches the printer through that call.
    ASSERT_TRUE(executerDialogueImpression(dialogue, analyse));
    EXPECT_EQ(propose, QString::fromStdString(analyse) + QStringLiteral("print.pdf"));
    EXPECT_EQ(imprimante.outputFileName(), QString::fromStdString(analyse) + QStringLiteral("dico40.pdf"));
}
