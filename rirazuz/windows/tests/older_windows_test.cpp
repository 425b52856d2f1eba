// The older windows that the viewer keeps without showing them, on the
// real result folders: the list of classifications, and the export of the
// u.c.e. of the checked classes.
#include "viewer_testing.h"

#include "platform/files.h"

#include "rirazuz/windows/shell/older_windows.h"
#include "rirazuz/core/text_lines.h"

#include <QListWidget>
#include <QPushButton>

#include <filesystem>

namespace {

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class AnciennesFenetres : public Visionneuse {};

// The row must exist: QListWidget::item returns null for a row out of range, and the result is
// used at once.
void cocher(QListWidget* l, int i) { l->item(i)->setCheckState(Qt::Checked); }

TEST_F(AnciennesFenetres, MadeAtStartNeverShown) {
    init("121", "d");
    demarrer();
    for (const char* nom : {"Form11", "Form12", "Form14", "FormClasse"}) {
        // The windows are found by object name among the descendants of the main window. The
        // assertion after it stops the test before a null pointer is used.
        QWidget* w = fenetre->findChild<QWidget*>(QString::fromUtf8(nom));
        ASSERT_NE(w, nullptr) << nom;
        EXPECT_FALSE(w->isVisible()) << nom;
    }
}

TEST_F(AnciennesFenetres, Classifications) {
    init("121", "d");
    demarrer();
    auto* f = fenetre->findChild<TForm11*>(QStringLiteral("Form11"));
    f->show();
    QApplication::processEvents();
    // Asserted rather than expected, because the next line reads row 0 through its pointer.
    ASSERT_EQ(f->liste()->count(), 1);
    EXPECT_TRUE(f->liste()->item(0)->text().startsWith(QString::fromUtf8("Classification n°1   ")));
    EXPECT_FALSE(findControl<QPushButton>(f, "Button1")->isEnabled());
    cocher(f->liste(), 0);
    EXPECT_TRUE(findControl<QPushButton>(f, "Button1")->isEnabled());
    saveScreenshot("rirazuz_older_classifications.png", f);
    std::vector<std::string> demandes;
    // Connected before the click so that what is emitted during Button1Click is collected. The
    // lambda writes to a local vector, so the signal must not fire after this test's scope ends.
    QObject::connect(f, &TForm11::presencesDemandees, [&](const std::string& s) { demandes.push_back(s); });
    f->Button1Click();
    // Comparing whole vectors checks the count as well as the text: exactly one request, holding
    // the file name without its folder.
    EXPECT_EQ(demandes, std::vector<std::string>{"C2_PROFp.121"});
    EXPECT_FALSE(f->isVisible());

    auto* g = fenetre->findChild<TForm12*>(QStringLiteral("Form12"));
    g->show();
    QApplication::processEvents();
    EXPECT_EQ(g->liste()->count(), 0);
    g->close();
}

TEST_F(AnciennesFenetres, ExportOfCheckedClasses) {
    openTreatment121();
    auto* f = fenetre->findChild<TForm14*>(QStringLiteral("Form14"));
    f->show();
    QApplication::processEvents();
    ASSERT_EQ(f->liste()->count(), 8);
    // Row 7 being "Classe 7" shows that row and class numbers agree there, so rows 1 and 3 checked
    // below stand for classes 1 and 3.
    EXPECT_EQ(f->liste()->item(7)->text(), QStringLiteral("Classe 7"));
    cocher(f->liste(), 1);
    cocher(f->liste(), 3);
    saveScreenshot("rirazuz_older_export.png", f);
    const std::string sortie = tmp.path("classes.txt");
    // The answer to the save dialog has to be queued before the click, since the dialog is asked
    // for while Button1Click runs.
    dialogues.choisirFichier(QString::fromStdString(sortie));
    f->Button1Click();
    const auto octets = rirazuz::readBytes(sortie);
    ASSERT_TRUE(octets);
    const std::vector<std::string> lignes = rirazuz::splitLines(*octets);
    // One line per u.c.e. of classes 1 and 3, each after its unit's starred
    // line, which comes once before its first u.c.e.
    std::size_t attendues = 0;
    // Each comparison adds 0 or 1, so the expected count comes from the corpus in memory and not
    // from the file being checked.
    for (const TUce* u : session->traitement->corpus->toutesUce) attendues += u->classe == 1 || u->classe == 3;
    std::size_t uce = 0, etoilees = 0;
    for (const std::string& l : lignes) {
        // With start position 0, rfind can only match at the beginning, which makes this a test
        // for a prefix.
        if (l.rfind("**** ", 0) == 0) {
            ++etoilees;
            continue;
        }
        ++uce;
        EXPECT_EQ(l.back(), '$');
        EXPECT_EQ(l.find('#'), std::string::npos);
    }
    EXPECT_EQ(uce, attendues);
    EXPECT_GT(etoilees, 0u);
    EXPECT_EQ(lignes.front().rfind("**** ", 0), 0u);
    // The first LF must have a CR just before it: with the LF at 40, the CR LF pair is found at
    // 39. A bare LF first would give a later position or npos.
    EXPECT_EQ(octets->find("\r\n"), octets->find('\n') - 1);
    EXPECT_FALSE(f->isVisible());

    // A write that fails once the dialog closed says its cause, leaves the
    // file as it was, and the window stays open.
    f->show();
    dialogues.effacer();
    dialogues.choisirFichier(QString::fromStdString(sortie));
    // Armed just before the click and disarmed with 0 right after, so that only this export meets
    // the failure.
    fsx::testing::fail_nth_replace(1);
    f->Button1Click();
    fsx::testing::fail_nth_replace(0);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(
        dialogues.messages()[0],
        QString::fromUtf8("Le fichier « classes.txt » n'a pas pu être écrit : plus de place sur le disque."));
    EXPECT_EQ(rirazuz::readBytes(sortie), octets);
    EXPECT_TRUE(f->isVisible());
    f->close();
}

TEST_F(AnciennesFenetres, ExportWithoutUnitsMakesNoFile) {
    openTreatment121();
    // Removed after the opening, so the treatment is already open when the export finds its units
    // file gone.
    std::filesystem::remove(corpus + "&&_0/D1_UCE.121");
    dialogues.effacer();
    auto* f = fenetre->findChild<TForm14*>(QStringLiteral("Form14"));
    f->show();
    cocher(f->liste(), 1);
    dialogues.choisirFichier(QString::fromStdString(tmp.path("rien.txt")));
    f->Button1Click();
    // A single call, of kind Message, means that the save dialog was never asked for and the
    // queued name was not used.
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].genre, ScriptedDialogService::Appel::Message);
    EXPECT_FALSE(std::filesystem::exists(tmp.path("rien.txt")));
}

}  // namespace
