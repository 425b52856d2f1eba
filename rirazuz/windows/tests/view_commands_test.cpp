// The file commands of the class tables, driven as a user does on the
// fixture's treatment "121": the absences table's print, save, concordance
// archive and concordance export; the save of the categorical keys and of
// the repeated segments; the routines behind the presences table's and the
// characteristic units' hidden items.
#include "viewer_testing.h"

#include "rirazuz/windows/class_views/absences_view.h"
#include "rirazuz/windows/dictionaries/class_concordance_dialog.h"
#include "rirazuz/windows/dictionaries/concordance_export.h"
#include "rirazuz/windows/factor_map/factor_map_windows.h"
#include "rirazuz/windows/class_views/keys_view.h"
#include "rirazuz/windows/class_views/presences_view.h"
#include "rirazuz/windows/trees/picture_surface.h"
#include "rirazuz/windows/trees/proportional_dendrogram.h"
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "rirazuz/windows/class_views/segments_view.h"
#include "rirazuz/windows/output/table_printing.h"
#include "recording_painter.h"
#include "rirazuz/windows/class_views/units_view.h"
#include "rirazuz/core/result_names.h"
#include "widgets/window_text.h"

#include "platform/archive_document.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <fstream>
#include <sstream>

namespace {

using rirazuz::Commande;

// Opens treatment "121" before each test, then drives a view through its menu items or, where
// these are hidden, by calling their handlers. What comes out is read back from disk as raw bytes
// and set against the grid, the text pane or the archive. The order of calls matters:
// dialogues.choisirFichier prepares the answer to the next file dialog, so it stands before the
// call or the "&Ok" click that opens that dialog. Without a prepared answer the dialog counts as
// cancelled.
class CommandesVues : public Visionneuse {
protected:
    void SetUp() override {
        // The base set-up goes first, since the opening of the treatment relies on what it
        // prepares; the menu items used below need that treatment open.
        Visionneuse::SetUp();
        openTreatment121();
    }
    // A view opened by its item of the main window's menu.
    template <typename V>
    V* ouvrirVue(const char* item, Commande commande) {
        // The events are processed before the view is asked for, so that what the item leaves
        // pending is done. The cast gives null when the view is absent or of another class, hence
        // the ASSERT on the result in the tests before they use it.
        findControl<QAction>(fenetre.get(), item)->trigger();
        QApplication::processEvents();
        return dynamic_cast<V*>(fenetre->vue(commande));
    }
    static QAction* item(QWidget* vue, const char* nom) { return findControl<QAction>(vue, nom); }
    // Types a number into a dialog's field and clicks "&Ok".
    static void repondre(DialogueNombre* d, const char* nombre) {
        // An ASSERT in a helper leaves only the helper: the failure is recorded, but the calling
        // test goes on with its next line.
        ASSERT_TRUE(d && d->isVisible());
        // The number already in the field is selected so that the typed one replaces it: over a
        // "10", typing "3" must give 3, not 103 or 310.
        d->champ()->selectAll();
        QTest::keyClicks(d->champ(), QString::fromLatin1(nombre));
        QTest::mouseClick(findControl<QPushButton>(d, "Button1"), Qt::LeftButton);
    }
    static std::string lire(const std::string& chemin) {
        // Binary mode keeps the "\r\n" ends that lignes() looks for. A file that is not there
        // gives an empty string, on which substr(0, n) is still valid, so the comparison fails
        // without an exception.
        std::ifstream f(chemin, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static std::vector<std::string> lignes(const std::string& texte) {
        std::vector<std::string> r;
        std::size_t debut = 0;
        // Only what ends with "\r\n" counts as a line: "a\r\nb\r\nc" gives "a" and "b", and "c" is
        // dropped. A saved row without its line end therefore shows up as a wrong count.
        for (std::size_t p = texte.find("\r\n"); p != std::string::npos; p = texte.find("\r\n", debut)) {
            r.push_back(texte.substr(debut, p - debut));
            debut = p + 2;
        }
        return r;
    }
    static std::string joindre(const QTableWidget* g, int r) {
        std::string l;
        // Builds a row as the save writes it: cp1252 bytes, and a tab after each cell, the last
        // one included, so "a" and "b" give "a\tb\t". A cell without an item counts as empty but
        // keeps its tab, which holds the columns in place.
        for (int c = 0; c < g->columnCount(); ++c)
            l += (g->item(r, c) ? toCp1252(g->item(r, c)->text()) : std::string()) + "\t";
        return l;
    }
    // The texts of the archive's runs, one after the other.
    std::string texteArchive() const {
        // The archive is opened anew from disk at each call, so the text is that of the last
        // sending. EXPECT is used because ASSERT cannot stand in a function that returns a value.
        archive::Document doc(cheminArchiveConcordance(*session->traitement));
        EXPECT_TRUE(doc.open());
        std::string tout;
        for (const auto& p : doc.paragraphs()) {
            // The runs of a paragraph are joined without a separator, so a phrase cut in two by a
            // change of format is still found; the "\n" added after each paragraph lets a pattern
            // span several of them.
            for (const auto& r : p.runs) tout += r.text;
            tout += "\n";
        }
        return tout;
    }
    static std::size_t compter(const std::string& texte, const std::string& motif) {
        std::size_t n = 0;
        // The search starts again one character after each match, so overlapping matches count:
        // "aa" is found twice in "aaa". The patterns used here do not overlap themselves.
        for (std::size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) ++n;
        return n;
    }
    static std::size_t pagesPdf(const std::string& octets) {
        std::size_t pages = 0;
        // "/Type /Page" (11 characters) is also the start of "/Type /Pages", the node of the page
        // tree. The 12 characters at each match are compared so that this node is not taken for a
        // page: one "/Pages" and two "/Page" give 2.
        for (std::size_t p = octets.find("/Type /Page"); p != std::string::npos; p = octets.find("/Type /Page", p + 1))
            if (octets.compare(p, 12, "/Type /Pages") != 0) ++pages;
        return pages;
    }
    // A double click on a cell of a grid, as the mouse makes it.
    static void doubleCliquer(QTableWidget* g, int r, int c) {
        // visualRect gives coordinates of the viewport, so the events go to the viewport and not
        // to the table itself. The single click first sets the current cell, as it does under a
        // real mouse.
        const QRect rect = g->visualRect(g->model()->index(r, c));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rect.center());
        QApplication::processEvents();
    }
};

TEST_F(CommandesVues, AbsencesFileMenuOffersEveryItem) {
    TForm8* v = ouvrirVue<TForm8>("AbsencesSignificatives1", Commande::Absences);
    ASSERT_TRUE(v && v->isVisible());
    // The sort items in correct French.
    for (const char* texte : {"Occurrences dans la &classe (UCE cl)", "Occurrences &totales (UCE tot)",
                              "&Pourcentage des occurrences (UCE cl %)"}) {
        // The texts are compared with their "&", so a moved keyboard letter fails as well as a
        // changed word.
        bool trouve = false;
        for (QAction* a : v->findChildren<QAction*>()) trouve |= a->text() == u8(texte);
        EXPECT_TRUE(trouve) << texte;
    }
    for (const char* nom : {"Envoyerverslarchiveconcordance1", "Exporterleconcordancier1", "Enregistrersous1",
                            "Imprimer1", "Fermer1"}) {
        EXPECT_TRUE(item(v, nom)->isVisible()) << nom;
        EXPECT_TRUE(item(v, nom)->isEnabled()) << nom;
    }
    // In the place the form gives them, under "&Fichier".
    QStringList textes;
    // Reads the first menu of the bar in its own order without the separators; the comparison of
    // whole lists then fails on an item added, missing or out of place.
    for (QAction* a : v->menuBar()->actions().front()->menu()->actions())
        if (!a->isSeparator()) textes << a->text();
    EXPECT_EQ(textes, (QStringList{u8("&Envoyer vers l'archive concordance"), u8("E&xporter le concordancier"),
                                   u8("Enregistrer &sous..."), u8("&Imprimer"), u8("&Fermer")}));
}

TEST_F(CommandesVues, AbsencesPrintTheirFirstForms) {
    TForm8* v = ouvrirVue<TForm8>("AbsencesSignificatives1", Commande::Absences);
    ASSERT_TRUE(v);
    ASSERT_GE(v->lignes().size(), 3u);
    // The item only opens the number dialog. The file dialog comes after its "&Ok", which is why
    // the file may still be chosen between this trigger and the call of repondre.
    item(v, "Imprimer1")->trigger();
    ASSERT_TRUE(session->impdic);
    // The dialog shows how many rows the class has, which is not the number to be printed.
    EXPECT_EQ(findControl<QLabel>(session->impdic.data(), "nbtot")->text(), QString::number(v->lignes().size()));
    const std::string pdf = tmp.path("absences.pdf");
    dialogues.choisirFichier(u8(pdf));
    repondre(session->impdic, "3");
    EXPECT_FALSE(session->impdic->isVisible());
    const std::string octets = lire(pdf);
    ASSERT_GT(octets.size(), 100u);
    EXPECT_EQ(octets.substr(0, 5), "%PDF-");
    EXPECT_EQ(pagesPdf(octets), 1u);
    // The page as the printer draws it, for a person to look at.
    QImage page(827, 1169, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter peintre(&page);
    // The drawing routine is called directly on an image, with the same layout function and cell
    // order as a table: row 0 holds the titles and row r the entry r - 1 of lignes(), hence the
    // count of size() + 1.
    DessinerTableau(
        peintre, page.size(), miseEnPageAbsences(v->windowTitle() + QLatin1Char(' ') + v->legendeOnglet()),
        [v](int c, int r) {
            return fromCp1252(r == 0 ? v->titres()[static_cast<std::size_t>(c)]
                                     : v->lignes()[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)]);
        },
        static_cast<int>(v->lignes().size()) + 1, [] { return false; });
    // The painter must be ended before the image is turned into a pixmap, as it still holds the
    // image until then.
    peintre.end();
    QLabel vue;
    vue.setPixmap(QPixmap::fromImage(page));
    vue.resize(page.size());
    saveScreenshot("rirazuz_absences_impression.png", &vue);
    // A file dialog cancelled prints nothing.
    std::filesystem::remove(pdf);
    // No file is chosen this time, so the dialog is cancelled. The earlier PDF was removed first;
    // otherwise its presence would tell nothing.
    item(v, "Imprimer1")->trigger();
    repondre(session->impdic, "3");
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Every class's table printed whole: no frame line through a text, every
// text inside the frame.
TEST_F(CommandesVues, PrintedClassTablesAreNeverCutByALine) {
    const std::pair<const char*, Commande> vues[] = {{"PrsencesSignificatives1", Commande::Presences},
                                                     {"AbsencesSignificatives1", Commande::Absences}};
    for (const auto& [action, commande] : vues) {
        auto* v = ouvrirVue<VueTableClasses>(action, commande);
        ASSERT_TRUE(v) << action;
        for (int k = 0; k < v->onglets()->count(); ++k) {
            // lignes() and titres() follow the tab shown, so each class has to be selected before
            // it is drawn; the ASSERT after the click makes sure that the same class is not drawn
            // twice.
            QTest::mouseClick(v->onglets(), Qt::LeftButton, {}, v->onglets()->tabRect(k).center());
            ASSERT_EQ(v->onglets()->currentIndex(), k);
            const QSize page(4677, 6714);  // A4 at 600 dots an inch
            EnregistreurDessin d(page);
            {
                // The painter lives in a block of its own so that it is finished before the
                // recorder's texts and lines are examined.
                QPainter p(&d);
                DessinerTableau(
                    p, page,
                    commande == Commande::Presences ? miseEnPagePresences(v->windowTitle())
                                                    : miseEnPageAbsences(v->windowTitle()),
                    [v](int c, int r) {
                        return fromCp1252(r == 0 ? v->titres()[static_cast<std::size_t>(c)]
                                                 : v->lignes()[static_cast<std::size_t>(r - 1)]
                                                              [static_cast<std::size_t>(c)]);
                    },
                    static_cast<int>(v->lignes().size()) + 1, [] { return false; });
            }
            // An empty list is the pass. Comparing with it, and not just asking for empty(), makes
            // a failure print the texts concerned.
            EXPECT_EQ(textesCoupes(d), std::vector<QString>{}) << action << " " << k;
            EXPECT_EQ(textesBarres(d), std::vector<QString>{}) << action << " " << k;
        }
    }
}

TEST_F(CommandesVues, AbsencesSaveTheirFirstRows) {
    TForm8* v = ouvrirVue<TForm8>("AbsencesSignificatives1", Commande::Absences);
    ASSERT_TRUE(v);
    // The second tab is taken, not the one shown at the opening, so that a save tied to the first
    // class would fail.
    v->onglets()->setCurrentIndex(1);
    ASSERT_GE(v->lignes().size(), 3u);
    item(v, "Enregistrersous1")->trigger();
    ASSERT_TRUE(session->exp);
    const std::string txt = tmp.path("absences.txt");
    dialogues.choisirFichier(u8(txt));
    repondre(session->exp, "2");
    // The two first rows of the class shown, as the grid shows them.
    const std::vector<std::string> l = lignes(lire(txt));
    // Two rows are asked for while the table has at least three, so the count also shows that the
    // save stops at the number typed.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], joindre(v->grille(), 0));
    EXPECT_EQ(l[1], joindre(v->grille(), 1));
    // The grid's text is compared above; here the second field of the row held in memory is looked
    // for too, so that grid and file cannot both be wrong in the same way.
    EXPECT_NE(l[0].find(std::string(v->lignes()[0][1])), std::string::npos);
    EXPECT_EQ(dialogues.appels.back().filtre, u8("Fichier texte (*.txt);;Format Excel (*.xls)"));
}

TEST_F(CommandesVues, AbsencesConcordanceGoesToTheArchiveAndItsExportWritesItsUnits) {
    TForm8* v = ouvrirVue<TForm8>("AbsencesSignificatives1", Commande::Absences);
    ASSERT_TRUE(v);
    // The double click on the first form fills the concordance pane, on which both the archive and
    // the export depend.
    doubleCliquer(v->grille(), 0, 0);
    const QString forme = v->grille()->item(0, 0)->text();
    ASSERT_TRUE(v->concordance()->toPlainText().contains(u8("uce"), Qt::CaseInsensitive) ||
                !v->concordance()->toPlainText().contains(u8("Cliquez")))
        << v->concordance()->toPlainText().left(200).toStdString();
    // Sent twice on purpose: the archive must grow by a second copy and not replace the first,
    // hence the counts of 2 below.
    item(v, "Envoyerverslarchiveconcordance1")->trigger();
    item(v, "Envoyerverslarchiveconcordance1")->trigger();
    const std::string archive = texteArchive();
    // "Classe  1" has two blanks here, while the presences table writes "Classe 1" with one; the
    // heading is matched to the character.
    const std::string entete = "Traitement 121\nClasse  1\n Absences significatives \n" + forme.toStdString();
    EXPECT_EQ(compter(archive, entete), 2u) << archive.substr(0, 400);
    // The concordance itself follows its heading.
    const std::string debut = v->concordance()->toPlainText().left(40).toStdString();
    EXPECT_EQ(compter(archive, debut), 2u);

    // The units' list is that of the concordance shown: the export writes
    // them as a corpus, a "$" line end per unit of the pane. Without the
    // units file it says so, writes nothing, and the view closes.
    const std::string fichier = tmp.path("concordance.txt");
    dialogues.effacer();
    dialogues.choisirFichier(u8(fichier));
    item(v, "Exporterleconcordancier1")->trigger();
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
    const std::string ecrit = lire(fichier);
    // The units are counted in the pane by their "uce n°" mark and must match the "$" ends of the
    // export. The check that there is at least one keeps 0 == 0 from passing.
    const std::size_t montrees = compter(v->concordance()->toPlainText().toStdString(), "uce n°");
    ASSERT_GT(montrees, 0u);
    EXPECT_EQ(compter(ecrit, "$\n"), montrees);
    // rfind with position 0 tests only the start of the text, so this asks that the export begin
    // with "****".
    EXPECT_EQ(ecrit.rfind("****", 0), 0u) << ecrit.substr(0, 80);
    std::filesystem::remove(fichier);
    std::filesystem::remove(session->traitement->fichierResultat(rirazuz::noms::kUce));
    dialogues.effacer();
    // A file is chosen although nothing should be written: its absence afterwards then comes from
    // the missing units file, not from a cancelled dialog.
    dialogues.choisirFichier(u8(fichier));
    item(v, "Exporterleconcordancier1")->trigger();
    EXPECT_FALSE(std::filesystem::exists(fichier));
    ASSERT_EQ(dialogues.messages().size(), 1) << dialogues.messages().join(" | ").toStdString();
    EXPECT_TRUE(dialogues.messages()[0].contains(u8("étape D1"))) << dialogues.messages()[0].toStdString();
    EXPECT_FALSE(v->isVisible());
}

TEST_F(CommandesVues, PresencesHiddenItemsDoTheirWork) {
    TForm7* v = ouvrirVue<TForm7>("PrsencesSignificatives1", Commande::Presences);
    ASSERT_TRUE(v && v->isVisible());
    for (const char* nom : {"Envoyerverslarchiveconcordance1", "Exporterleconcordancier1", "Enregistrersous1",
                            "Imprimer1"})
        EXPECT_FALSE(item(v, nom)->isVisible()) << nom;
    // The class concordance of the two strongest forms fills the units'
    // list, which the export writes as a corpus.
    item(v, "Concordanceparclasse1")->trigger();
    TForm13* d = v->dialogueConcordance();
    ASSERT_TRUE(d && d->isVisible());
    // The number is set in the editable field with leading blanks, which the dialog has to accept
    // as 2.
    d->nombre()->setEditText(QStringLiteral("  2"));
    d->Button2Click();
    ASSERT_FALSE(v->unitesTrouvees.empty());
    const std::string fichier = tmp.path("presences.txt");
    dialogues.choisirFichier(u8(fichier));
    // The item is hidden, so its handler is called directly. It writes the units in
    // unitesTrouvees, filled just before by the class concordance; the ASSERT above makes sure
    // that the list is not empty.
    v->Exporterleconcordancier1Click();
    const std::string corpus = lire(fichier);
    ASSERT_EQ(corpus.rfind("**** *", 0), 0u) << corpus.substr(0, 200);
    EXPECT_EQ(corpus.find('#'), std::string::npos);
    EXPECT_GE(compter(corpus, "$\n"), v->unitesTrouvees.size() > 0 ? 1u : 0u);
    // One "$" line end per unit found: a unit lost or written twice changes the count.
    EXPECT_EQ(compter(corpus, "$\n"), v->unitesTrouvees.size());

    // The archive, headed by the class and "Présences significatives".
    v->grille()->setCurrentCell(0, 0);
    v->Envoyerverslarchiveconcordance1Click();
    EXPECT_EQ(compter(texteArchive(), "Classe 1\n Présences significatives \n"), 1u);

    // The print and the save, through their dialogs.
    v->Imprimer1Click();
    const std::string pdf = tmp.path("presences.pdf");
    dialogues.choisirFichier(u8(pdf));
    repondre(session->impdic, "75");
    EXPECT_EQ(lire(pdf).substr(0, 5), "%PDF-");
    v->Enregistrersous1Click();
    const std::string txt = tmp.path("presences_table.txt");
    dialogues.choisirFichier(u8(txt));
    repondre(session->exp, "1");
    // The whole list is compared, so a second line in the file fails as well as a wrong first one.
    EXPECT_EQ(lignes(lire(txt)), std::vector<std::string>{joindre(v->grille(), 0)});
}

TEST_F(CommandesVues, KeysAndSegmentsAreSaved) {
    TForm31* k = ouvrirVue<TForm31>("Clscatgorielles1", Commande::Cles);
    ASSERT_TRUE(k && k->isVisible());
    EXPECT_TRUE(item(k, "Enregistrersous1")->isVisible());
    item(k, "Enregistrersous1")->trigger();
    const std::string cles = tmp.path("cles.txt");
    dialogues.choisirFichier(u8(cles));
    repondre(session->exp, "3");
    EXPECT_EQ(lignes(lire(cles)),
              (std::vector<std::string>{joindre(k->grille(), 0), joindre(k->grille(), 1), joindre(k->grille(), 2)}));
    k->close();

    TForm15* s = ouvrirVue<TForm15>("segmentsRpts1", Commande::Segments);
    ASSERT_TRUE(s && s->isVisible());
    // Four rows are saved further down, and row 3 of the grid is read, so the table must hold at
    // least that many.
    ASSERT_GE(s->grille()->rowCount(), 4);
    item(s, "Enregistrersous1")->trigger();
    EXPECT_EQ(findControl<QLabel>(session->exp.data(), "nbtot")->text(), QString::number(s->grille()->rowCount()));
    // With an ".xls" name the file is still read as rows of tab-ended cells with "\r\n" ends, as
    // for ".txt".
    const std::string segments = tmp.path("segments.xls");
    dialogues.choisirFichier(u8(segments));
    repondre(session->exp, "4");
    const std::vector<std::string> l = lignes(lire(segments));
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3], joindre(s->grille(), 3));
}

TEST_F(CommandesVues, CharacteristicUnitsPrintAndArchiveBehindTheirHiddenItems) {
    TForm9* v = ouvrirVue<TForm9>("UceCaractristiques1", Commande::Uce);
    ASSERT_TRUE(v && v->isVisible());
    for (const char* nom : {"Envoyerverslarchiveconcordance1", "Imprimer1"}) {
        EXPECT_FALSE(item(v, nom)->isVisible()) << nom;
        // A disabled action does nothing when triggered, so the calls below go straight to the
        // handlers.
        EXPECT_FALSE(item(v, nom)->isEnabled()) << nom;
    }
    // The second tab is chosen here, and the archive's heading must then read " Classe2".
    v->onglets()->setCurrentIndex(1);
    const QString texte = v->texte()->toPlainText();
    ASSERT_FALSE(texte.isEmpty());
    // The whole text, over several pages.
    const std::string pdf = tmp.path("uce.pdf");
    dialogues.choisirFichier(u8(pdf));
    v->Imprimer1Click();
    const std::string octets = lire(pdf);
    ASSERT_EQ(octets.substr(0, 5), "%PDF-");
    // More than one page is required: a print stopped at the end of the first page would still be
    // a valid PDF.
    EXPECT_GT(pagesPdf(octets), 1u);
    // A cancelled file dialog prints nothing.
    std::filesystem::remove(pdf);
    v->Imprimer1Click();
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // The archive: the caption, " Classe2", then the text with its colours.
    v->Envoyerverslarchiveconcordance1Click();
    const std::string archive = texteArchive();
    // The pattern starts with "\n", so the caption has to open a paragraph of its own, and the
    // next paragraph has to hold the class and nothing else.
    EXPECT_EQ(compter(archive, "\nUCE Caractéristiques Traitement 121\n Classe2\n"), 1u)
        << archive.substr(0, 300);
    // The first line of the pane. Without a line end indexOf gives -1, and left(-1) returns the
    // whole text.
    const std::string premiere = texte.left(texte.indexOf(QLatin1Char('\n'))).toStdString();
    EXPECT_EQ(compter(archive, premiere), 1u);
    archive::Document doc(cheminArchiveConcordance(*session->traitement));
    ASSERT_TRUE(doc.open());
    bool rougeGras = false;
    // The joined text has lost the formats, so the runs are gone through again. The colour is
    // optional and is tested before it is read; one bold run with red 255 and green 0 is enough.
    for (const auto& p : doc.paragraphs())
        for (const auto& r : p.runs)
            rougeGras |= r.format.bold && r.format.colour && r.format.colour->red == 255 && r.format.colour->green == 0;
    EXPECT_TRUE(rougeGras);
}

TEST_F(CommandesVues, DescendingTreeBoxHandlers) {
    findControl<QAction>(fenetre.get(), "CDH1")->trigger();
    QApplication::processEvents();
    auto* f = dynamic_cast<TForm17*>(fenetre->vue(Commande::CDH));
    ASSERT_TRUE(f);
    // Called twice, after which the tree must be vertical; the boxes used below are taken in that
    // state.
    f->Vertical1Click();
    f->Vertical1Click();
    ASSERT_TRUE(f->vertical());
    QTextEdit* b = f->boite(1, 3);
    ASSERT_TRUE(b);
    auto* panneau = findControl<QWidget>(f, "Pk13");
    // Widths: the sender 170; the focused control 200, then 100.
    f->Voirkhi21Click(panneau);
    EXPECT_EQ(panneau->width(), 170);
    // The next two handlers take no sender and resize the control that has the focus, so the box
    // must have it first. It keeps the focus down to the drawing of the line, where the class
    // number is read from its text.
    b->setFocus();
    f->Voireffectif1Click();
    EXPECT_EQ(b->width(), 200);
    f->Voirforme1Click();
    EXPECT_EQ(b->width(), 100);

    // Decreasing form order, under the class number and the title line.
    f->Dcroissant1Click();
    const auto& formes = f->formesAffichees(3);
    ASSERT_GE(formes.size(), 2u);
    // Equal neighbours are allowed. The forms are compared as strings, so the order is that of
    // their bytes.
    for (std::size_t i = 1; i < formes.size(); ++i) EXPECT_GE(formes[i - 1].forme, formes[i].forme);
    const QStringList lignes = b->toPlainText().split(QLatin1Char('\n'));
    // The class number stands directly before the title, on the same line: "3" then "Forme".
    EXPECT_EQ(lignes[0], u8("3Forme                Khi2  Eff"));
    EXPECT_EQ(lignes[1], fromCp1252(formes[0].forme + formes[0].khi2 + " " + formes[0].effectif));
    QTextCursor c(b->document());
    // charFormat describes the character before the cursor, so moving on by one position gives the
    // format of the class number itself.
    c.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::white));

    // A white line from the circle of class 3 to the sender.
    const auto cercle = std::find_if(f->cercles().begin(), f->cercles().end(),
                                     [](const CercleCDH& c) { return c.numero == 3; });
    ASSERT_NE(cercle, f->cercles().end());
    QImage& image = f->image()->image();
    // The picture is blackened first, so that the white pixels found afterwards can only come from
    // the handler.
    image.fill(Qt::black);
    f->Masquer1Click(panneau);
    EXPECT_EQ(image.pixelColor(cercle->x, cercle->y), QColor(Qt::white));
    int blancs = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) blancs += image.pixelColor(x, y) == QColor(Qt::white);
    // More than 10 white pixels tell a line from a lone dot at the circle.
    EXPECT_GT(blancs, 10);
    // Without a class number at the start of the focused text: nothing.
    f->boite(1, 1)->setFocus();
    image.fill(Qt::black);
    f->Masquer1Click(panneau);
    EXPECT_EQ(image.pixelColor(cercle->x, cercle->y), QColor(Qt::black));
}

TEST_F(CommandesVues, AscendingTreeWindowsMadeHidden) {
    findControl<QAction>(fenetre.get(), "CAH1")->trigger();
    QApplication::processEvents();
    auto* f = dynamic_cast<TcahForm1*>(fenetre->vue(Commande::CAH));
    ASSERT_TRUE(f && f->arbre());
    // The three windows must exist as soon as the tree is open, though hidden: the code below uses
    // them without creating them.
    for (QWidget* w : std::initializer_list<QWidget*>{f->dendroepais(), f->cahbarre(), f->cahnonCalculee()}) {
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isVisible());
    }
    // Building a chart: the progress window goes from 0 up, then closes.
    f->dendro_proportClick();
    EXPECT_FALSE(f->cahbarre()->isVisible());
    const std::vector<int>& pas = f->positionsProgression();
    // At least three positions are required before the first three are read by index. After 0, 5
    // and 10 the values may stay level but not go back, and must not pass 100.
    ASSERT_GE(pas.size(), 3u);
    EXPECT_EQ(pas[0], 0);
    EXPECT_EQ(pas[1], 5);
    EXPECT_EQ(pas[2], 10);
    EXPECT_TRUE(std::is_sorted(pas.begin(), pas.end()));
    EXPECT_LE(pas.back(), 100);
    EXPECT_EQ(f->cahbarre()->windowTitle(), u8("En cours ..."));
    f->dernierDendrogramme()->close();

    // The notice of a class without classification: "&Ok" closes it.
    Tcahnon_calculee* n = f->cahnonCalculee();
    n->show();
    saveScreenshot("rirazuz_cah_non_calculee.png", n);
    EXPECT_EQ(n->windowTitle(), u8("Erreur"));
    EXPECT_EQ(findControl<QLabel>(n, "Label1")->text(), u8("La classification n'a pas été calculée pour cette classe !"));
    QTest::mouseClick(findControl<QPushButton>(n, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(n->isVisible());

    // The second chart window, over the class's tree: its save, its print
    // on one page, its help, its "&Ok".
    Tdendroepais d(*f->arbre());
    d.show();
    // One box for each node of the tree, the intermediate ones included.
    EXPECT_EQ(d.graphe().boites.size(), f->arbre()->noeuds.size());
    saveScreenshot("rirazuz_dendroepais.png", &d);
    const std::string bmp = tmp.path("dendro.bmp");
    dialogues.choisirFichier(u8(bmp));
    findControl<QAction>(&d, "Sauver1")->trigger();
    // "BM" is the signature at the start of a BMP file, so the picture is really written in that
    // format and not only under that name.
    EXPECT_EQ(lire(bmp).substr(0, 2), "BM");
    const std::string pdf = tmp.path("dendro.pdf");
    // Stands in for the print dialog: it turns the printer towards a PDF file, and returning true
    // means that the user accepted.
    d.demanderImpression = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    findControl<QAction>(&d, "Imprimer1")->trigger();
    EXPECT_EQ(pagesPdf(lire(pdf)), 1u);
    EXPECT_EQ(findControl<QAction>(&d, "Sauver1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QTest::mouseClick(d.dendro1(), Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_TRUE(d.information()->isVisible());
    // The help window opened by the click on the chart is closed through its handler before "&Ok"
    // is clicked on the window itself.
    d.information()->Button1Click();
    QTest::mouseClick(findControl<QPushButton>(&d, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(CommandesVues, FactorMapLegendWindowAndReducedLayout) {
    findControl<QAction>(fenetre.get(), "AFC1")->trigger();
    QApplication::processEvents();
    TAfc* v = findWindow<TAfc>("Afc");
    ASSERT_TRUE(v->isVisible());
    // The legend window comes with the map, one line of 11 pixels a class.
    TFLeg* legende = v->FLeg;
    ASSERT_TRUE(legende);
    EXPECT_TRUE(legende->isVisible());
    EXPECT_EQ(legende->windowTitle(), u8("     Légende"));
    // Seven lines make 7 * 11 = 77 pixels, and 27 more give a height of 104.
    EXPECT_EQ(legende->height(), 7 * 11 + 27);
    EXPECT_FALSE(legende->legende()->pixmap().isNull());
    // This local name hides the fixture's item() helper down to the end of the test, so the other
    // actions are looked up with findControl.
    QAction* item = findControl<QAction>(v, "Lgende1");
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(legende->isVisible());
    item->trigger();
    EXPECT_TRUE(legende->isVisible());
    // The tables hide it, the maps bring it back.
    findControl<QAction>(v, "Tableaux1")->trigger();
    EXPECT_FALSE(legende->isVisible());
    findControl<QAction>(v, "Tableaux1")->trigger();
    EXPECT_TRUE(legende->isVisible());

    // Closed by its close box, the window unticks the item; the next click
    // shows it again. The tables then leave it as the item says.
    legende->windowHandle()->close();
    QApplication::processEvents();
    EXPECT_FALSE(legende->isVisible());
    EXPECT_FALSE(item->isChecked());
    // To the tables and back again: the return to the maps must follow the item's tick and not
    // bring the legend back by itself.
    findControl<QAction>(v, "Tableaux1")->trigger();
    findControl<QAction>(v, "Tableaux1")->trigger();
    EXPECT_FALSE(legende->isVisible());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(legende->isVisible());

    // The picture window, made with the view and hidden.
    ASSERT_TRUE(v->Form33);
    EXPECT_FALSE(v->Form33->isVisible());
    EXPECT_EQ(v->Form33->windowTitle(), u8("Form33"));
    EXPECT_EQ(v->Form33->size(), QSize(147, 152));

    // "Réduire": the map alone under its title, 400 high; "Retour": back.
    auto* reduire = findControl<QPushButton>(v, "Button1");
    auto* retour = findControl<QPushButton>(v, "Button2");
    EXPECT_FALSE(reduire->isVisible());
    EXPECT_FALSE(retour->isVisible());
    // The width is kept before the reduction, to be compared once the full layout is back.
    const int largeur = v->width();
    // click() works on a hidden button as long as it is enabled, so the reduced layout can be
    // reached although neither button is shown.
    reduire->click();
    QApplication::processEvents();
    EXPECT_TRUE(v->modeReduit());
    EXPECT_EQ(v->height(), 400);
    EXPECT_FALSE(v->barre()->isVisible());
    EXPECT_TRUE(findControl<QLabel>(v, "Panel14")->isVisible());
    EXPECT_EQ(v->carte(0)->x(), 0);
    // The window closes in on the map, with 2 pixels more than its width; the map itself moves to
    // the left edge.
    EXPECT_EQ(v->width(), v->carte(0)->width() + 2);
    EXPECT_EQ(findControl<QTabBar>(v, "Ongs")->x(), 10);
    saveScreenshot("rirazuz_afc_reduit.png", v);
    retour->click();
    QApplication::processEvents();
    EXPECT_FALSE(v->modeReduit());
    EXPECT_EQ(v->height(), 661);
    EXPECT_TRUE(v->barre()->isVisible());
    EXPECT_FALSE(findControl<QLabel>(v, "Panel14")->isVisible());
    // The map moves back to the right, which leaves more than 200 pixels free on its left as
    // before the reduction.
    EXPECT_GT(v->carte(0)->x(), 200);
    // One pixel less than the first width is accepted.
    EXPECT_GE(v->width(), largeur - 1);
    // Closing the view hides the legend window.
    findControl<QAction>(v, "Quitter1")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(legende->isVisible());
}

}  // namespace
