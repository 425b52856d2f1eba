// The dictionary views, the concordance windows and the printing of tables,
// driven through their handlers on the result folders of a real analysis.
#include "viewer_testing.h"

#include "rirazuz/core/text_lines.h"
#include "rirazuz/windows/class_views/class_table_view.h"
#include "rirazuz/windows/dictionaries/concordance_export.h"
#include "rirazuz/windows/dictionaries/concordance_pane.h"
#include "rirazuz/windows/dictionaries/styled_text.h"
#include "rirazuz/windows/dictionaries/concordance_progress.h"
#include "rirazuz/windows/dictionaries/dictionary_grid.h"
#include "rirazuz/windows/dictionaries/full_form_dictionary.h"
#include "rirazuz/windows/output/print_export_dialogs.h"
#include "rirazuz/windows/dictionaries/reduced_form_dictionary.h"
#include "recording_painter.h"
#include "rirazuz/windows/output/table_printing.h"
#include "widgets/window_text.h"
#include "rirazuz/windows/dictionaries/zoom_window.h"
#include "rirazuz/windows/shell/progress_window.h"

#include "platform/archive_document.h"
#include "platform/files.h"

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QTableWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include "tests/support/temp_folder.h"

namespace {

using rirazuz::Commande;

// Reads the file in binary, so the bytes come back as they were written. The tests count "$\n" and
// "\r\n" line ends in the result and compare a file before and after a failed write; text mode on
// Windows would turn "\r\n" into "\n" and spoil the counts.
std::string lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return tvr::testing::readAll(in);
}

// A menu item of a view, found by its text.
QAction* itemMenu(QWidget* v, const char* texte) {
    // The comparison is on the whole text, with the "&" that marks the shortcut key: "En &Ligne
    // (UCE)" is found, "En Ligne (UCE)" is not. The first match in the order of the child objects
    // is returned.
    for (QAction* a : v->findChildren<QAction*>())
        if (a->text() == u8(texte)) return a;
    // ADD_FAILURE records the failure without stopping the test, and the result is then null. A
    // caller that triggers the item directly counts on the text being there.
    ADD_FAILURE() << "no item " << texte;
    return nullptr;
}

// Fixture of the dictionary tests. SetUp prepares the analysis and lancer() starts the program on
// it; the two are separate so that a test can take away a result file in between, as the one that
// removes the unit file before calling lancer() does. The views are opened after lancer(), through
// the main window's own commands.
class Dictionnaires : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        init("121", "d");
    }
    void lancer() {
        demarrer();
        ouvrir();
    }
    // The view that the main window's command opens, when it is shown.
    template <class Vue>
    Vue* openView(void (TForm1::*commande)(), Commande c) {
        (fenetre.get()->*commande)();
        // Lets the queued events run, so that a view which hides itself as a result of its opening
        // has done so before its visibility is read.
        QApplication::processEvents();
        auto* v = qobject_cast<Vue*>(fenetre->vue(c));
        // Null covers three cases: no view under that command, a view of another class
        // (qobject_cast gives null), and a view that exists but is hidden. One ASSERT_TRUE on the
        // result therefore checks all three.
        return v && v->isVisible() ? v : nullptr;
    }
    TForm3* formesCompletes() { return openView<TForm3>(&TForm1::FormesComplte1Click, Commande::FormesCompletes); }
    // Puts the current cell, in `colonne`, on the first row of the list shown
    // whose `champ` is `forme`.
    static void chooseRow(VueDictionnaire* v, std::string rirazuz::EntreeDictionnaire::*champ,
                          const std::string& forme, int colonne) {
        // The page shown decides which list is searched: page 0 holds the full words, the other
        // page the tool words. A test that looks for a starred word or a punctuation must change
        // tab first, or the form is not found.
        const auto& l = v->page() == 0 ? v->motsPleins() : v->motsOutils();
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].*champ == forme) {
                // Row 0 of the grid is its header, so the entry at index 4 of the list is on row
                // 5. This holds as long as list and grid are in the same order, which is why the
                // index is looked up again after a sort. The first match wins when a form is there
                // twice.
                v->grilleAffichee()->choisir(colonne, static_cast<int>(i) + 1);
                return;
            }
        // The test goes on after this failure, with the current cell where it was before the call.
        ADD_FAILURE() << "no form " << forme;
    }
    // Puts the current cell on the first row whose complete form is `forme`.
    static void choisirForme(TForm3* v, const std::string& forme, int colonne = 0) {
        chooseRow(v, &rirazuz::EntreeDictionnaire::formeComplete, forme, colonne);
    }
};

TEST_F(Dictionnaires, OuvertureTriParFormeEtLibelles) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    EXPECT_TRUE(dialogues.appels.empty());
    // 590 wide, or wider so that the category column holds its longest
    // label whole (" Mots commençant par une majuscule").
    EXPECT_EQ(v->height(), 636);
    EXPECT_GE(v->width(), 590);
    {
        // The measure uses the grid's own font and the five blanks that the cells put before their
        // text; without them a label could pass here and still be cut on the screen.
        GrilleDictionnaire* g = findControl<GrilleDictionnaire>(v, "StringGrid2");
        const QFontMetrics mesure(g->font());
        for (const auto* liste : {&v->motsPleins(), &v->motsOutils()})
            for (const auto& e : *liste)
                ASSERT_LE(mesure.horizontalAdvance(QStringLiteral("     ") + fromCp1252(e.libelleCategorie)),
                          g->columnWidth(2))
                    << e.libelleCategorie;
        EXPECT_LE(findControl<QTabWidget>(v, "TabbedNotebook1")->geometry().right(), v->width());
    }
    const auto& pleins = v->motsPleins();
    ASSERT_GT(pleins.size(), 100u);
    EXPECT_GT(v->motsOutils().size(), 10u);
    // Forms are compared as bytes of code page 1252, not by the rules of a language: "é" (0xE9)
    // comes after "z" (0x7A). Equal neighbours are allowed, hence the "not greater than".
    for (std::size_t i = 1; i < pleins.size(); ++i) ASSERT_LE(pleins[i - 1].formeComplete, pleins[i].formeComplete);
    EXPECT_EQ(v->etiquetteTri(1), 1);
    EXPECT_EQ(v->colonneTri(), 0);
    GrilleDictionnaire* g = findControl<GrilleDictionnaire>(v, "StringGrid2");
    // The number of rows includes the header, so a list of 200 forms gives 201 rows.
    EXPECT_EQ(g->nombreLignes(), static_cast<int>(pleins.size()) + 1);
    EXPECT_EQ(g->cellule(0, 0), u8("  Forme complète"));
    EXPECT_EQ(g->cellule(3, 0), u8("  Forme Réduite"));
    EXPECT_EQ(g->cellule(0, 1), QStringLiteral("     ") + fromCp1252(pleins[0].formeComplete));
    EXPECT_EQ(g->cellule(2, 1), QStringLiteral("     ") + fromCp1252(pleins[0].libelleCategorie));
    EXPECT_EQ(findControl<GrilleDictionnaire>(v, "StringGrid1")->cellule(3, 0), u8("  Forme réduite"));
    EXPECT_TRUE(findControl<ConcordancePane>(v, "RichEdit1")->toPlainText().contains(
        u8("Double-cliquez sur une forme pour visualiser les unités de contexte.")));
    saveScreenshot("rirazuz_formes_completes.png", v);
}

TEST_F(Dictionnaires, TrisEtRecherche) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    v->BitBtn2Click();  // by count: the tag goes from 0 to 1, ascending
    // Counts are kept as text in the entries and must be compared as numbers: as text, "10" would
    // come before "9". The list is read again at each call, so the same lambda serves after each
    // sort.
    auto effectifs = [v] {
        std::vector<int> e;
        for (const auto& x : v->motsPleins()) e.push_back(std::stoi(x.effectif));
        return e;
    };
    auto e = effectifs();
    EXPECT_TRUE(std::is_sorted(e.begin(), e.end()));
    EXPECT_EQ(v->etiquetteTri(2), 1);
    EXPECT_EQ(v->colonneTri(), 1);
    // Kept to tell a whole reversal from a second sort that leaves ties in place. With a, b at
    // count 1 and c at count 2, reversing gives c, b, a and ends with a; a stable descending sort
    // would give c, a, b and end with b.
    const std::string premiere = v->motsPleins().front().formeComplete;
    v->BitBtn2Click();  // descending; equal counts come out reversed
    e = effectifs();
    // Read backwards the counts must not decrease, which means that they do not increase from the
    // top of the list down.
    EXPECT_TRUE(std::is_sorted(e.rbegin(), e.rend()));
    EXPECT_EQ(v->etiquetteTri(2), 0);
    EXPECT_EQ(v->motsPleins().back().formeComplete, premiere);
    // Typing re-sorts by complete form and selects the first form not less
    // than the text; a text past every form selects the last row.
    auto* edit = findControl<QLineEdit>(v, "Edit3");
    // The handler is called by hand, before the text changes, because the focus event that would
    // run it is not certain to come in a test without a real screen.
    v->Edit3Enter();
    edit->setText(QStringLiteral("mai"));
    EXPECT_EQ(v->colonneTri(), 0);
    EXPECT_EQ(v->etiquetteTri(1), 1);
    const int r = v->grilleAffichee()->ligneCourante();
    ASSERT_GE(r, 1);
    const auto& l = v->motsPleins();
    // Two checks pin the row down as the first one that fits: its form is not less than "mai" and
    // the form just above is less. Row r is entry r - 1 and the row above is entry r - 2, so on
    // row 1 there is nothing above to look at.
    EXPECT_GE(l[static_cast<std::size_t>(r - 1)].formeComplete, "mai");
    if (r > 1) {
        EXPECT_LT(l[static_cast<std::size_t>(r - 2)].formeComplete, "mai");
    }
    // Two "ÿ", whose code 0xFF is the highest in code page 1252, so the text sorts after the forms
    // of the list and the search runs off its end.
    edit->setText(QStringLiteral("\xff\xff"));
    EXPECT_EQ(v->grilleAffichee()->ligneCourante(), static_cast<int>(l.size()));
    // Closes what Edit3Enter began. While the box is entered, its text drives the grid; once it is
    // left, the grid writes into the box, which the next check needs.
    v->Edit3Exit();
    // Selecting a row while the search box is left writes its form there.
    v->grilleAffichee()->choisir(0, 3);
    EXPECT_EQ(edit->text(), fromCp1252(l[2].formeComplete));
    // Changing tab sorts the other list by complete form.
    findControl<QTabWidget>(v, "TabbedNotebook1")->setCurrentIndex(1);
    EXPECT_EQ(v->page(), 1);
    const auto& o = v->motsOutils();
    for (std::size_t i = 1; i < o.size(); ++i) ASSERT_LE(o[i - 1].formeComplete, o[i].formeComplete);
}

TEST_F(Dictionnaires, ConcordanceSurLeCorpusEnColonnesEtEnLignes) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    choisirForme(v, "linux");
    v->StringGrid2DblClick();
    auto* pane = findControl<ConcordancePane>(v, "RichEdit1");
    const QString texte = pane->toPlainText();
    EXPECT_TRUE(texte.startsWith(u8("uce n°")));
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit1")->text(), u8("\"linux\""));
    EXPECT_GE(findControl<QLineEdit>(v, "Edit2")->x(), 50);
    // Every line the same width; the form red.
    const QStringList lignes = texte.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lignes.size(), 5);
    // The columns line up only if each line has the same number of characters, whatever the length
    // of the unit number or of the words around the form. The empty part after the last line end
    // was dropped above, as it would count as a line of width 0.
    for (const QString& l : lignes) EXPECT_EQ(l.size(), lignes[0].size());
    // The position in the first line is also the position in the whole pane, since that line
    // starts at 0. For a later line the lengths of those before it would have to be added.
    EXPECT_EQ(couleurA(pane, static_cast<int>(lignes[0].indexOf(u8("linux")))), QColor(255, 0, 0));
    EXPECT_FALSE(v->progres()->isVisible());
    EXPECT_EQ(v->progres()->texteTotal(), u8(session->traitement->totalUce).trimmed());
    saveScreenshot("rirazuz_concordance_colonnes.png", v);

    // Changing the layout does not redraw the concordance that was shown, so the form is chosen
    // and double-clicked again below.
    itemMenu(v, "En &Ligne (UCE)")->trigger();
    EXPECT_TRUE(v->modeEnLigne());
    choisirForme(v, "linux");
    v->StringGrid2DblClick();
    const QString enLignes = pane->toPlainText();
    EXPECT_TRUE(enLignes.startsWith(u8("uci n°")));
    EXPECT_EQ(couleurA(pane, 0), QColor(80, 191, 64));
    EXPECT_FALSE(enLignes.contains(QLatin1Char('#')));
    // In this layout a unit has one "uce n°" heading, so the headings in the text can be compared
    // with the counter of units found. In columns that would not hold for a unit with several
    // occurrences.
    EXPECT_EQ(v->progres()->texteTrouvees().toInt(), enLignes.count(u8("uce n°")));
    // The search goes through the whole corpus: the units tested are all its units, not just those
    // found.
    EXPECT_EQ(v->progres()->texteTestees().toInt(), static_cast<int>(session->traitement->corpus->nombreUce()));
    saveScreenshot("rirazuz_concordance_lignes.png", v);

}

// A starred word of the dictionaries: its concordance shows the units whose
// u.c.i. carries it, each under its u.c.i. line where the word is red; in
// columns, one line per u.c.i. A double click and Return give the same, and
// the reduced forms' dictionary the same as the complete forms'.
TEST_F(Dictionnaires, AStarredWordShowsTheUnitsOfItsUci) {
    lancer();
    const std::string mot = "*doc_faq";
    // What the corpus in memory holds under that word.
    int unites = 0, ucis = 0;
    // The expected numbers are worked out from the corpus itself and not from the view, so an
    // error in the view's search cannot agree with itself. A u.c.i. that carries the word brings
    // all its units, whether or not their text mentions it.
    for (const TUci& u : session->traitement->corpus->listeUci)
        if (std::find(u.motsEtoiles.begin(), u.motsEtoiles.end(), mot) != u.motsEtoiles.end()) {
            unites += static_cast<int>(u.listeUce.size());
            ++ucis;
        }
    ASSERT_GT(ucis, 1);
    // More units than u.c.i. makes the two layouts give different numbers of lines; with equal
    // numbers the test could not tell one line per unit from one line per u.c.i.
    ASSERT_GT(unites, ucis);
    const QString motTexte = u8(mot);
    // Every u.c.i. line carries the word, red; `lignesUci` of them.
    const auto verifier = [&](ConcordancePane* pane, bool enLignes) {
        const QString texte = pane->toPlainText();
        EXPECT_FALSE(texte.contains(u8("Il n'y a pas"))) << texte.left(200).toStdString();
        int uci = 0;
        qsizetype debut = 0;
        for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
            if (ligne.startsWith(u8("uci n°"))) {
                ++uci;
                // The search starts at 6, just after the six characters of "uci n°".
                const qsizetype p = ligne.indexOf(motTexte, 6);
                EXPECT_GE(p, 0) << ligne.toStdString();
                if (p >= 0) {
                    EXPECT_EQ(couleurA(pane, static_cast<int>(debut + p)), QColor(255, 0, 0));
                }
            }
            // Keeps the position of the line within the whole pane; the 1 is the line end that the
            // split took out. After a first line of 10 characters the second starts at 11.
            debut += ligne.size() + 1;
        }
        EXPECT_EQ(uci, ucis);
        // For a starred word the columns show the u.c.i. lines alone, so no "uce n°" is expected
        // there, unlike the columns of an ordinary form, whose lines begin with it.
        EXPECT_EQ(texte.count(u8("uce n°")), enLignes ? unites : 0);
        return texte;
    };

    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    auto* onglets = findControl<QTabWidget>(v, "TabbedNotebook1");
    // Starred words are looked up in the second list, and choisirForme searches the list of the
    // page shown; the tab must therefore change before the loop.
    QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglets->tabBar()->tabRect(1).center());
    auto* pane = findControl<ConcordancePane>(v, "RichEdit1");
    // Columns come first because that is the layout of a view just opened; the second pass changes
    // to lines and stays there.
    for (const bool enLignes : {false, true}) {
        SCOPED_TRACE(enLignes ? "lines" : "columns");
        if (enLignes) itemMenu(v, "En &Ligne (UCE)")->trigger();
        ASSERT_EQ(v->modeEnLigne(), enLignes);
        choisirForme(v, mot);
        GrilleDictionnaire* g = v->grilleAffichee();
        // The model does not count the header row: row 1 of the grid is row 0 of the model.
        const QModelIndex i = g->model()->index(g->ligneCourante() - 1, 0);
        // The row may lie outside the visible part of the grid, where a click at its place would
        // reach nothing. It is scrolled into view and the events are run before its rectangle is
        // read.
        g->scrollTo(i);
        QApplication::processEvents();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
        const QString parDoubleClic = verifier(pane, enLignes);
        EXPECT_EQ(v->unitesTrouvees().size(), static_cast<std::size_t>(unites));
        // Emptied so that the text compared next can come only from Return, and not be what the
        // double click left.
        pane->clear();
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(verifier(pane, enLignes), parDoubleClic);
        if (enLignes) saveScreenshot("rirazuz_dictionnaire_mot_etoile.png", v);
    }
    v->close();

    fenetre->FormesRduites1Click();
    QApplication::processEvents();
    auto* r4 = qobject_cast<TForm4*>(fenetre->vue(Commande::FormesReduites));
    ASSERT_TRUE(r4 && r4->isVisible());
    auto* onglets4 = findControl<QTabWidget>(r4, "TabbedNotebook2");
    QTest::mouseClick(onglets4->tabBar(), Qt::LeftButton, {}, onglets4->tabBar()->tabRect(1).center());
    itemMenu(r4, "En &Ligne (UCE)")->trigger();
    chooseRow(r4, &rirazuz::EntreeDictionnaire::formeReduite, mot, 0);
    QTest::keyClick(r4->grilleAffichee(), Qt::Key_Return);
    verifier(findControl<ConcordancePane>(r4, "RichEdit1"), true);
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
}

// A row of the complete forms holds a complete form and its reduced form: a
// double click or Return on its count or its category shows the complete
// form's concordance, on its reduced form the reduced form's; Home and End
// go to the first and the last form, in the column chosen. In both
// dictionaries Return shows the row's form as a double click does, in the
// same layout.
TEST_F(Dictionnaires, EveryCellAndReturnShowTheRowsForms) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    // Some forms carry padding blanks, which the caption of the concordance does not show. Taking
    // them out on both sides lets the forms be compared with each other and with the caption.
    const auto sansBlancs = [](const std::string& t) { return fromCp1252(t).remove(QLatin1Char(' ')); };
    // A form that is not its own reduced form, found in a few units.
    std::string forme;
    // Takes the first form that differs from its reduced form by more than blanks; otherwise
    // column 3 and the other columns would give the same caption and the test would prove nothing.
    // A count of at least 3 keeps the concordance from being trivial.
    for (const auto& e : v->motsPleins())
        if (forme.empty() && sansBlancs(e.formeComplete) != sansBlancs(e.formeReduite) && std::stoi(e.effectif) >= 3)
            forme = e.formeComplete;
    ASSERT_FALSE(forme.empty());
    choisirForme(v, forme);
    GrilleDictionnaire* g = v->grilleAffichee();
    const int r = g->ligneCourante();
    const auto& e = v->motsPleins()[static_cast<std::size_t>(r - 1)];
    const QString complete = u8("\"") + sansBlancs(e.formeComplete) + u8("\"");
    const QString reduite = u8("\"") + sansBlancs(e.formeReduite) + u8("\"");
    auto* pane = findControl<ConcordancePane>(v, "RichEdit1");
    auto* legende = findControl<QLineEdit>(v, "Edit1");
    // Columns 0 to 2 belong to the complete form and column 3 to the reduced form, so the expected
    // caption changes with the last pass alone. Pane and caption are emptied before each action,
    // so a handler that does nothing cannot pass on the text of the pass before.
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const QModelIndex i = g->model()->index(r - 1, c);
        g->scrollTo(i);
        QApplication::processEvents();
        const QPoint cellule = g->visualRect(i).center();
        pane->clear();
        legende->clear();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule);
        EXPECT_EQ(legende->text(), c == 3 ? reduite : complete);
        EXPECT_TRUE(pane->toPlainText().startsWith(u8("uce n°"))) << pane->toPlainText().left(80).toStdString();
        const QString parDoubleClic = pane->toPlainText();
        const auto unitesDoubleClic = v->unitesTrouvees().size();
        pane->clear();
        legende->clear();
        // Return shows the same concordance, in the same layout.
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(legende->text(), c == 3 ? reduite : complete);
        EXPECT_EQ(pane->toPlainText(), parDoubleClic) << pane->toPlainText().left(80).toStdString();
        EXPECT_EQ(v->unitesTrouvees().size(), unitesDoubleClic);
        EXPECT_FALSE(v->unitesTrouvees().empty());
    }
    g->setFocus();
    // The header counts as a row, so the last form is one less than the number of rows: with 201
    // rows it is on row 200.
    const int derniere = g->nombreLignes() - 1;
    const struct {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        int ligne;
    } touches[] = {{Qt::Key_Home, Qt::NoModifier, 1},
                   {Qt::Key_End, Qt::NoModifier, derniere},
                   {Qt::Key_Home, Qt::ControlModifier, 1},
                   {Qt::Key_End, Qt::ControlModifier, derniere}};
    for (const auto& t : touches) {
        QTest::keyClick(g, t.touche, t.modificateurs);
        EXPECT_EQ(g->ligneCourante(), t.ligne);
        // The loop above ended on column 3, and the four keys must leave the current cell in it:
        // they move the row and not the column, with or without Ctrl.
        EXPECT_EQ(g->colonneCourante(), 3);
    }
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();

    v->close();
    fenetre->FormesRduites1Click();
    QApplication::processEvents();
    auto* r4 = qobject_cast<TForm4*>(fenetre->vue(Commande::FormesReduites));
    ASSERT_TRUE(r4 && r4->isVisible());
    // The current cell is put on the count, column 1, to check that Return works from there as
    // well as from the form's own column.
    chooseRow(r4, &rirazuz::EntreeDictionnaire::formeReduite, "linux", 1);
    auto* pane4 = findControl<ConcordancePane>(r4, "RichEdit1");
    QTest::keyClick(r4->grilleAffichee(), Qt::Key_Return);
    // The two dictionaries use these boxes the other way round: here Edit2 holds the form and
    // Edit1 the caption, whereas the complete forms put the form in Edit1.
    EXPECT_EQ(findControl<QLineEdit>(r4, "Edit2")->text(), u8("\"linux\""));
    EXPECT_TRUE(pane4->toPlainText().startsWith(u8("uce n°"))) << pane4->toPlainText().left(80).toStdString();
    QTest::keyClick(r4->grilleAffichee(), Qt::Key_End);
    EXPECT_EQ(r4->grilleAffichee()->ligneCourante(), r4->grilleAffichee()->nombreLignes() - 1);
}

// A punctuation form is written "P_?" in the dictionary and "?" in the
// texts: the double click that the pane's hint asks for finds its units, as
// Enter does.
TEST_F(Dictionnaires, DoubleClickOnAPunctuationFindsItsUnitsAsEnterDoes) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    auto* onglets = findControl<QTabWidget>(v, "TabbedNotebook1");
    QTest::mouseClick(onglets->tabBar(), Qt::LeftButton, {}, onglets->tabBar()->tabRect(1).center());
    ASSERT_EQ(v->page(), 1);
    auto* pane = findControl<ConcordancePane>(v, "RichEdit1");
    for (const char* forme : {"P_?", "P_;", "P_:"}) {
        choisirForme(v, forme);
        GrilleDictionnaire* g = v->grilleAffichee();
        QTest::keyClick(g, Qt::Key_Return);
        // An empty result stops the test here, since the mouse part compares with what Return
        // found.
        ASSERT_FALSE(v->unitesTrouvees().empty()) << forme;
        // The pane that Enter showed took room: the row is brought back in view.
        QApplication::processEvents();
        const QModelIndex ligne = g->model()->index(g->ligneCourante() - 1, 0);
        g->scrollTo(ligne);
        const QRect cellule = g->visualRect(ligne);
        // Checks the ground of the next two clicks: a point outside the viewport would miss the
        // cell, and the failure would then look like one of the search.
        ASSERT_TRUE(g->viewport()->rect().contains(cellule.center())) << forme;
        // A double click as the mouse makes it: a click, then the second press.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule.center());
        const QString texte = pane->toPlainText();
        EXPECT_TRUE(texte.startsWith(u8("uce n°"))) << forme << ": " << texte.left(100).toStdString();
        EXPECT_GT(v->progres()->texteTrouvees().toInt(), 0) << forme;
        EXPECT_EQ(findControl<QLineEdit>(v, "Edit1")->text(), u8("\"") + u8(forme) + u8("\"")) << forme;
        // The character is the red occurrence of each line.
        const QString premiere = texte.section(QLatin1Char('\n'), 0, 0);
        // forme[2] is the character after "P_", the one written in the texts. The search starts at
        // 11 to pass over the start of the line, where "uce n°" stands.
        const qsizetype p = premiere.indexOf(QLatin1Char(forme[2]), 11);
        ASSERT_GE(p, 0) << forme;
        EXPECT_EQ(couleurA(pane, static_cast<int>(p) - 1), QColor(255, 0, 0)) << forme;
    }
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

// The export of a concordance from the unit file: the progress window
// counts the units beyond 35; an empty list is said and writes nothing.
TEST_F(Dictionnaires, ExportProgressAndEmptyList) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    // Counts the showings of the progress window.
    struct Montrees : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) ++n;
            // False lets the event go on to the window, so that counting does not change its
            // behaviour.
            return false;
        }
    } montrees;
    ASSERT_TRUE(session->progression);
    session->progression->installEventFilter(&montrees);
    PeinturesProgression peintures(session->progression.data());
    // Runs one export and returns the bytes written. The earlier file is removed first, so that an
    // export which writes nothing cannot be taken for a success; removing a file that is not there
    // is no error. The file name is given before the command because the scripted dialog answers
    // at once.
    const auto exporter = [&](std::size_t* unites) {
        const std::string fichier = tmp.path("export.txt");
        std::filesystem::remove(fichier);
        *unites = v->unitesTrouvees().size();
        dialogues.choisirFichier(u8(fichier));
        montrees.n = 0;
        v->Exporterleconcordancier1Click();
        EXPECT_FALSE(session->progression->isVisible());
        return lire(fichier);
    };
    // A frequent form (more than 35 units), then a rare one.
    std::string frequente, rare;
    for (const auto& e : v->motsPleins()) {
        const int n = std::stoi(e.effectif);
        // A count is a number of occurrences and one unit can hold several, so more than 60 leaves
        // a margin above the 35 units needed. In the other direction there is no doubt: at most 10
        // occurrences are at most 10 units.
        if (frequente.empty() && n > 60) frequente = e.formeComplete;
        if (rare.empty() && n >= 2 && n <= 10) rare = e.formeComplete;
    }
    ASSERT_FALSE(frequente.empty());
    ASSERT_FALSE(rare.empty());
    const struct {
        std::string forme;
        bool fenetre;
    } cases[] = {{frequente, true}, {rare, false}};
    for (const auto& c : cases) {
        choisirForme(v, c.forme);
        QTest::keyClick(v->grilleAffichee(), Qt::Key_Return);
        std::size_t unites = 0;
        const std::string octets = exporter(&unites);
        // Confirms on the units really found that the form chosen by its count falls on the
        // expected side of 35: 36 units must show the window, 35 must not.
        ASSERT_EQ(unites > 35, c.fenetre) << c.forme << " " << unites;
        EXPECT_EQ(montrees.n, c.fenetre ? 1 : 0) << c.forme;
        // Drawn whole before the first unit is written.
        EXPECT_EQ(peintures.dessineeAvant(u8(" Export du concordancier")), c.fenetre) << c.forme;
        // Forgets the paintings of this case; otherwise those of the frequent form would still be
        // there when the rare one, which must have none, is checked.
        peintures.peintures.clear();
        std::size_t dollars = 0;
        for (std::size_t p = octets.find("$\n"); p != std::string::npos; p = octets.find("$\n", p + 1)) ++dollars;
        EXPECT_EQ(dollars, unites) << c.forme;
    }
}

// The reduced forms and the absences offer "E&xporter le concordancier";
// with nothing found, it says so, asks for no file and writes none.
TEST_F(Dictionnaires, ExportWithNothingFoundSaysSo) {
    lancer();
    const std::string fichier = tmp.path("vide.txt");
    fenetre->FormesRduites1Click();
    QApplication::processEvents();
    auto* reduites = qobject_cast<TForm4*>(fenetre->vue(Commande::FormesReduites));
    ASSERT_TRUE(reduites && reduites->isVisible());
    fenetre->AbsencesSignificatives1Click();
    QApplication::processEvents();
    QWidget* absences = fenetre->vue(Commande::Absences);
    ASSERT_TRUE(absences && absences->isVisible());
    for (QWidget* vue : {static_cast<QWidget*>(reduites), absences}) {
        QAction* item = itemMenu(vue, "E&xporter le concordancier");
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->isVisible() && item->isEnabled()) << vue->objectName().toStdString();
        dialogues.effacer();
        // An answer is ready although no question is expected: if the command did ask for a file,
        // it would write one and the checks below would see it.
        dialogues.choisirFichier(u8(fichier));
        item->trigger();
        // One call in all, and it is the message: the file dialog would have counted as a call
        // too.
        ASSERT_EQ(dialogues.appels.size(), 1u) << vue->objectName().toStdString();
        EXPECT_EQ(dialogues.appels[0].genre, ScriptedDialogService::Appel::Message);
        EXPECT_EQ(dialogues.appels[0].texte, u8("Il n'y a pas de concordance à exporter."));
        EXPECT_FALSE(std::filesystem::exists(fichier));
        // Takes back the answer that was not used, so that it does not wait for a later file
        // dialog. effacer() is not relied on for this: elsewhere a file is chosen, effacer() is
        // called, and the export still gets its file.
        dialogues.fichiers.clear();
    }
}

// Once a double click has filled the pane, "E&xporter le concordancier" of
// the reduced forms and of the absences writes the units the pane shows:
// a "$" line end per unit, under the "****" line of its u.c.i.
TEST_F(Dictionnaires, ExportWritesTheUnitsThePaneShows) {
    lancer();
    // Collects the unit numbers in a set, because in columns a unit can take several lines, one
    // for each occurrence. A pane with the numbers 12, 12 and 15 gives two units, which is what
    // the export must write. Upper and lower case are both accepted in the heading.
    const auto unitesDuPane = [](ConcordancePane* pane) {
        std::set<int> n;
        const QRegularExpression numero(u8("uce n°\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
        for (auto it = numero.globalMatch(pane->toPlainText()); it.hasNext();) n.insert(it.next().captured(1).toInt());
        return n;
    };
    const auto exporter = [&](QWidget* vue, const std::string& nom) {
        const std::string fichier = tmp.path(nom);
        dialogues.effacer();
        dialogues.choisirFichier(u8(fichier));
        itemMenu(vue, "E&xporter le concordancier")->trigger();
        EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
        return lire(fichier);
    };
    const auto dollars = [](const std::string& t) {
        std::size_t n = 0;
        for (std::size_t p = t.find("$\n"); p != std::string::npos; p = t.find("$\n", p + 1)) ++n;
        return n;
    };

    fenetre->FormesRduites1Click();
    QApplication::processEvents();
    auto* reduites = qobject_cast<TForm4*>(fenetre->vue(Commande::FormesReduites));
    ASSERT_TRUE(reduites && reduites->isVisible());
    chooseRow(reduites, &rirazuz::EntreeDictionnaire::formeReduite, "linux", 0);
    GrilleDictionnaire* g = reduites->grilleAffichee();
    const QPoint cellule = g->visualRect(g->currentIndex()).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule);
    auto* pane = findControl<ConcordancePane>(reduites, "RichEdit1");
    const std::set<int> montrees = unitesDuPane(pane);
    ASSERT_GT(montrees.size(), 2u);
    const std::string ecrit = exporter(reduites, "reduites.txt");
    EXPECT_EQ(dollars(ecrit), montrees.size());
    // rfind with position 0 can match at the start alone, so 0 means that the file begins with the
    // stars and npos that it does not.
    EXPECT_EQ(ecrit.rfind("****", 0), 0u) << ecrit.substr(0, 80);
    EXPECT_NE(ecrit.find("linux"), std::string::npos);
    EXPECT_EQ(reduites->unitesTrouvees().size(), montrees.size());
    // A hint in the pane again: nothing to export.
    itemMenu(reduites, "En &Ligne (UCE)")->trigger();
    dialogues.effacer();
    itemMenu(reduites, "E&xporter le concordancier")->trigger();
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].texte, u8(kRienAExporter));

    fenetre->AbsencesSignificatives1Click();
    QApplication::processEvents();
    auto* absences = qobject_cast<VueTableClasses*>(fenetre->vue(Commande::Absences));
    ASSERT_TRUE(absences && absences->isVisible());
    QTableWidget* grille = absences->grille();
    // Looks for the first row whose third column is not 0, as a row with 0 would have no unit to
    // show. The rows of lignes() and of this table have the same index, with no shift for a
    // header, unlike the dictionary grids.
    for (int r = 0; r < grille->rowCount(); ++r) {
        if (rirazuz::trimBlanks(absences->lignes()[static_cast<std::size_t>(r)][2]) == "0") continue;
        grille->scrollToItem(grille->item(r, 2));
        const QPoint c = grille->visualRect(grille->model()->index(r, 2)).center();
        QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, c);
        QTest::mouseDClick(grille->viewport(), Qt::LeftButton, {}, c);
        break;
    }
    // The pane is filled piece by piece while events run, so its text is read once the filling is
    // over. The limit of 200 turns makes a filling that does not end fail in the checks below
    // instead of blocking the tests.
    for (int i = 0; i < 200 && remplissageEnCours(absences->concordance()); ++i) QApplication::processEvents();
    const std::set<int> classe = unitesDuPane(absences->concordance());
    ASSERT_FALSE(classe.empty());
    EXPECT_EQ(dollars(exporter(absences, "absences.txt")), classe.size());
}

TEST_F(Dictionnaires, ConcordanceDuFichierDesUnitesEtExport) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    choisirForme(v, "linux");
    QTest::keyClick(v->grilleAffichee(), Qt::Key_Return);  // in columns, as a double click
    auto* pane = findControl<ConcordancePane>(v, "RichEdit1");
    EXPECT_TRUE(pane->toPlainText().startsWith(u8("uce n°")));
    ASSERT_FALSE(v->unitesTrouvees().empty());
    const std::size_t trouvees = v->unitesTrouvees().size();

    // The export writes one "****" line per u.c.i. and the units' texts.
    const std::string fichier = tmp.path("export.txt");
    dialogues.choisirFichier(u8(fichier));
    v->Exporterleconcordancier1Click();
    const std::string octets = lire(fichier);
    EXPECT_EQ(octets.substr(0, 5), "**** ");
    std::size_t dollars = 0;
    for (std::size_t p = octets.find("$\n"); p != std::string::npos; p = octets.find("$\n", p + 1)) ++dollars;
    EXPECT_EQ(dollars, trouvees);
    // The mark "#" must not reach the exported text, as it must not reach the pane in the other
    // layout.
    EXPECT_EQ(octets.find('#'), std::string::npos);

    // A failed write keeps the earlier file and says so.
    fsx::testing::fail_nth_replace(1);
    dialogues.choisirFichier(u8(fichier));
    // Empties the record of dialogs after the answer is set, so the calls counted below are those
    // of this export alone. The chosen file stays in place.
    dialogues.effacer();
    v->Exporterleconcordancier1Click();
    fsx::testing::fail_nth_replace(0);
    ASSERT_EQ(dialogues.appels.size(), 2u);  // the file dialog, then the message
    EXPECT_EQ(dialogues.appels[1].titre, u8("Erreur fichier "));
    EXPECT_TRUE(
        dialogues.appels[1].texte.endsWith(u8(" n'a pas pu être écrit : plus de place sur le disque.")))
        << dialogues.appels[1].texte.toStdString();
    EXPECT_EQ(lire(fichier), octets);

    // Without the unit file: the message, and the chosen file is not touched.
    std::filesystem::remove(corpus + "&&_0/D1_UCE.121");
    dialogues.effacer();
    dialogues.choisirFichier(u8(fichier));
    v->Exporterleconcordancier1Click();
    EXPECT_TRUE(dialogues.messages().last().startsWith(u8("Pour accéder aux concordances")));
    EXPECT_EQ(lire(fichier), octets);
    QApplication::processEvents();
    EXPECT_FALSE(v->isVisible());
}

TEST_F(Dictionnaires, ConcordanceMultipleEtZoom) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    itemMenu(v, "Concordance &Multiple")->trigger();
    EXPECT_TRUE(v->modeMultiple());
    auto* selection = findControl<QTableWidget>(v, "StringGrid3");
    // The table of chosen forms ends with an empty row, so it has one row when nothing is chosen
    // and three when two forms are.
    EXPECT_EQ(selection->rowCount(), 1);
    choisirForme(v, "linux");
    v->StringGrid2DblClick();
    v->StringGrid2DblClick();  // twice: one entry
    choisirForme(v, "debian");
    v->StringGrid2DblClick();
    ASSERT_EQ(selection->rowCount(), 3);
    EXPECT_EQ(selection->item(0, 0)->text(), u8("     linux"));
    EXPECT_TRUE(selection->item(2, 0)->text().isEmpty());
    findControl<QRadioButton>(v, "et")->setChecked(true);
    v->Button1Click();
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit1")->text(), u8("\"linux\" et \"debian\""));
    auto* pane = findControl<ConcordancePane>(v, "RichEdit1");
    const QString texte = pane->toPlainText();
    ASSERT_TRUE(texte.startsWith(u8("uci n°")));
    // Every unit shown holds both forms.
    const QStringList lignes = texte.split(QLatin1Char('\n'));
    // In this layout the text of a unit is on the line after its heading, hence lignes[i + 1] and
    // the bound that leaves room for it.
    for (int i = 0; i + 1 < lignes.size(); ++i)
        if (lignes[i].startsWith(u8("uce n°"))) {
            // The texts keep the capitals of the source while the dictionary form is in lower
            // case, so both spellings are accepted.
            EXPECT_TRUE(lignes[i + 1].contains(u8("linux")) || lignes[i + 1].contains(u8("Linux")));
            EXPECT_TRUE(lignes[i + 1].contains(u8("debian")) || lignes[i + 1].contains(u8("Debian")));
        }
    saveScreenshot("rirazuz_concordance_multiple.png", v);

    // The zoom copies the pane under three title lines; the clipboard keeps
    // it. It opens centred on the screen, whole within its free part.
    auto* loupe = findControl<QToolButton>(v, "Loupe");
    QTest::mouseClick(selection->viewport(), Qt::LeftButton, {}, selection->visualItemRect(selection->item(0, 0)).center());
    ASSERT_TRUE(loupe->isEnabled());
    QTest::mouseClick(loupe, Qt::LeftButton);
    TZoom* z = v->zoom();
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->isVisible());
    const QRect ecran = z->screen()->availableGeometry();
    EXPECT_TRUE(ecran.contains(z->frameGeometry())) << z->frameGeometry().bottom() << " > " << ecran.bottom();
    // A few pixels are allowed: centring rounds halves, and the window's frame adds a title bar
    // whose height is not the same everywhere, so the vertical margin is the larger.
    EXPECT_LE(std::abs(z->frameGeometry().center().x() - ecran.center().x()), 4);
    EXPECT_LE(std::abs(z->frameGeometry().center().y() - ecran.center().y()), 16);
    // The height is 560 unless the screen is too low: 900 free pixels give 560, 570 give 540. The
    // 30 pixels left over make room for the frame.
    EXPECT_EQ(z->height(), std::min(560, ecran.height() - 30));
    EXPECT_EQ(z->code(), 3);
    EXPECT_EQ(z->texte()->toPlainText(), texte);
    const QStringList titre = z->titre()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(titre.size(), 3);
    EXPECT_EQ(titre[0], session->legende);
    EXPECT_EQ(titre[1], u8("Concordancier des formes :"));
    EXPECT_EQ(titre[2], u8("\"linux\" et \"debian\""));
    EXPECT_EQ(QApplication::clipboard()->text(), texte);
    saveScreenshot("rirazuz_zoom.png", z);

    // Removing an entry, "&Raz", an empty query.
    selection->setCurrentCell(0, 0);
    // Removing row 0 moves the others up: "debian" goes to row 0 and the empty row to row 1, which
    // is the one tried next.
    v->StringGrid3DblClick();
    EXPECT_EQ(selection->rowCount(), 2);
    selection->setCurrentCell(1, 0);
    v->StringGrid3DblClick();  // the empty last row: nothing
    EXPECT_EQ(selection->rowCount(), 2);
    v->Button2Click();
    EXPECT_EQ(selection->rowCount(), 1);
    // With no form chosen the query clears the pane instead of leaving the concordance of the
    // query before.
    v->Button1Click();
    EXPECT_TRUE(pane->toPlainText().isEmpty());
    // Leaving the multiple mode puts the category column back.
    itemMenu(v, "En &Colonne")->trigger();
    EXPECT_FALSE(v->modeMultiple());
    EXPECT_EQ(v->grilleAffichee()->cellule(2, 0), u8("  Catégorie grammaticale"));
}

TEST_F(Dictionnaires, ArchiveDesConcordances) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    choisirForme(v, "linux");
    v->StringGrid2DblClick();
    v->Envoyerverslarchiveconcordance1Click();
    // Sent twice on purpose: the second sending must add to the archive and not replace the first,
    // which the two titles counted below show.
    v->Envoyerverslarchiveconcordance1Click();
    const std::string chemin = cheminArchiveConcordance(*session->traitement);
    ASSERT_TRUE(std::filesystem::exists(chemin));
    archive::Document doc(chemin);
    ASSERT_TRUE(doc.open());
    std::string tout;
    for (const auto& p : doc.paragraphs())
        for (const auto& r : p.runs) tout += r.text + "|";
    std::size_t titres = 0;
    for (std::size_t p = tout.find("Concordancier de la forme :\"linux\""); p != std::string::npos;
         p = tout.find("Concordancier de la forme :\"linux\"", p + 1))
        ++titres;
    EXPECT_EQ(titres, 2u);
    // A write that fails is reported and keeps the archive.
    const std::string avant = lire(chemin);
    fsx::testing::fail_nth_replace(1);
    dialogues.effacer();
    v->Envoyerverslarchiveconcordance1Click();
    fsx::testing::fail_nth_replace(0);
    // The archive's path comes from the analysis and is not asked for, so the failure gives one
    // call, the message, where the export gives two.
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].titre, u8("Erreur fichier "));
    EXPECT_EQ(lire(chemin), avant);
}

TEST_F(Dictionnaires, SansFichierDesUnitesLeDictionnaireReste) {
    // Removed before the program starts, so the corpus is never read into memory. Removing it
    // later, as the export test does, leaves the concordances working and stops the export alone.
    std::filesystem::remove(corpus + "&&_0/D1_UCE.121");
    lancer();
    // Drops what the launch itself said about the missing file, so that the message checked below
    // belongs to the opening of the view.
    dialogues.effacer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    ASSERT_FALSE(dialogues.appels.empty());
    EXPECT_TRUE(dialogues.messages().last().startsWith(u8("Pour accéder aux concordances")));
    EXPECT_EQ(dialogues.appels.back().titre, u8("Problème fichier"));
    EXPECT_GT(v->motsPleins().size(), 100u);
    EXPECT_TRUE(dialogues.messages().last().endsWith(u8("Fichier : D1_UCE.121")));
    // No corpus in memory: a double click selects nothing, and the view,
    // which said it at its opening, does not say it again.
    dialogues.effacer();
    choisirForme(v, "linux");
    v->StringGrid2DblClick();
    EXPECT_TRUE(findControl<ConcordancePane>(v, "RichEdit1")->toPlainText().isEmpty());
    EXPECT_EQ(dialogues.appels.size(), 0u);
}

TEST_F(Dictionnaires, SansDictionnaireLaFenetreSeFermeEnLeDisant) {
    lancer();
    std::filesystem::remove(corpus + "A2_DICO");
    dialogues.effacer();
    fenetre->FormesComplte1Click();
    QApplication::processEvents();
    TVue* v = fenetre->vue(Commande::FormesCompletes);
    // Both outcomes count as closed: the view may be gone from the main window or still be there
    // and hidden.
    EXPECT_TRUE(!v || !v->isVisible());
    ASSERT_FALSE(dialogues.appels.empty());
    EXPECT_EQ(dialogues.appels.back().titre, u8("Problème fichier"));
    EXPECT_TRUE(dialogues.messages().last().contains(u8("A2_DICO")));
}

// ------------------------------------------------------ reduced forms

class FormesReduites : public Dictionnaires {
protected:
    TForm4* ouvrirVue() { return openView<TForm4>(&TForm1::FormesRduites1Click, Commande::FormesReduites); }
    static void choisirReduite(TForm4* v, const std::string& forme) {
        chooseRow(v, &rirazuz::EntreeDictionnaire::formeReduite, forme, 0);
    }
};

TEST_F(FormesReduites, OuvertureTrisEtRecherche) {
    lancer();
    TForm4* v = ouvrirVue();
    ASSERT_TRUE(v);
    EXPECT_TRUE(dialogues.appels.empty());
    // A reference to the view's own list, which follows its sorts: the loops below read it again
    // after each click without asking for it anew.
    const auto& l = v->motsPleins();
    ASSERT_GT(l.size(), 100u);
    for (std::size_t i = 1; i < l.size(); ++i) ASSERT_LE(l[i - 1].formeReduite, l[i].formeReduite);
    GrilleDictionnaire* g = findControl<GrilleDictionnaire>(v, "StringGrid6");
    EXPECT_EQ(g->cellule(0, 0), u8("Forme réduite"));
    EXPECT_EQ(g->cellule(2, 0), u8("Catégorie"));
    EXPECT_EQ(g->cellule(0, 1), QStringLiteral("     ") + fromCp1252(l[0].formeReduite));
    EXPECT_TRUE(findControl<ConcordancePane>(v, "RichEdit1")->toPlainText().contains(
        u8("Pour obtenir le concordancier d'une forme double-cliquez dessus.")));
    saveScreenshot("rirazuz_formes_reduites.png", v);
    // The first sort by count is descending, the second ascending.
    v->BitBtn2Click();
    std::vector<int> e;
    for (const auto& x : l) e.push_back(std::stoi(x.effectif));
    EXPECT_TRUE(std::is_sorted(e.rbegin(), e.rend()));
    v->BitBtn2Click();
    e.clear();
    for (const auto& x : l) e.push_back(std::stoi(x.effectif));
    EXPECT_TRUE(std::is_sorted(e.begin(), e.end()));
    // Typing re-sorts by reduced form, ascending, and selects.
    v->Edit4Enter();
    findControl<QLineEdit>(v, "Edit4")->setText(QStringLiteral("ma"));
    EXPECT_EQ(v->colonneTri(), 0);
    const int r = v->grilleAffichee()->ligneCourante();
    ASSERT_GE(r, 1);
    EXPECT_GE(l[static_cast<std::size_t>(r - 1)].formeReduite, "ma");
    if (r > 1) {
        EXPECT_LT(l[static_cast<std::size_t>(r - 2)].formeReduite, "ma");
    }
    // No form is less than an empty text, so the first one fits and row 1 is selected.
    findControl<QLineEdit>(v, "Edit4")->setText(QString());
    EXPECT_EQ(v->grilleAffichee()->ligneCourante(), 1);
    v->Edit4Exit();
    findControl<QTabWidget>(v, "TabbedNotebook2")->setCurrentIndex(1);
    const auto& o = v->motsOutils();
    for (std::size_t i = 1; i < o.size(); ++i) ASSERT_LE(o[i - 1].formeReduite, o[i].formeReduite);
}

// "Chercher" with a text that no form of the list begins with (a starred
// word that the corpus does not have): the search as typed selected the
// nearest row, whose concordance is not what was looked for. It says that
// nothing matches and opens nothing; a text that matches opens its form's.
TEST_F(FormesReduites, ChercherSansCorrespondanceNOuvreRien) {
    lancer();
    // What differs between the two dictionaries for this test: the names of the search box and of
    // its button, and the handler of the box. The rest goes through their common base class.
    struct Vue {
        VueDictionnaire* vue;
        const char* champ;
        const char* bouton;
        std::function<void()> entree;  // the search box's focus handler, which offscreen focus may not run
    };
    TForm4* reduites = ouvrirVue();
    ASSERT_TRUE(reduites);
    TForm3* completes = formesCompletes();
    ASSERT_TRUE(completes);
    for (const Vue& c : {Vue{reduites, "Edit4", "Button6", [reduites] { reduites->Edit4Enter(); }},
                         Vue{completes, "Edit3", "Button5", [completes] { completes->Edit3Enter(); }}}) {
        SCOPED_TRACE(c.champ);
        c.vue->activateWindow();
        auto* champ = findControl<QLineEdit>(c.vue, c.champ);
        auto* pane = findControl<ConcordancePane>(c.vue, "RichEdit1");
        // The hint shown at the opening is kept as a witness: a failed search must leave the pane
        // exactly as it was, which an empty pane would not satisfy.
        const QString indication = pane->toPlainText();
        QTest::mouseClick(champ, Qt::LeftButton);
        c.entree();
        QTest::keyClicks(champ, QStringLiteral("*sexe_h"));
        ASSERT_GE(c.vue->grilleAffichee()->ligneCourante(), 1) << "the search as typed selects the nearest row";
        dialogues.effacer();
        QTest::mouseClick(findControl<QPushButton>(c.vue, c.bouton), Qt::LeftButton);
        ASSERT_EQ(dialogues.appels.size(), 1u);
        EXPECT_EQ(dialogues.appels[0].texte,
                  u8("Aucune forme de ce dictionnaire ne commence par « *sexe_h » : aucun concordancier n'est "
                     "ouvert."));
        EXPECT_EQ(pane->toPlainText(), indication);
        EXPECT_TRUE(c.vue->unitesTrouvees().empty());
        // Return in the search box does what "Chercher" does.
        dialogues.effacer();
        QTest::keyClick(champ, Qt::Key_Return);
        EXPECT_EQ(dialogues.appels.size(), 1u);
        EXPECT_EQ(pane->toPlainText(), indication);

        champ->clear();
        // The beginning of a word is enough: "linu" opens the concordance of "linux", whereas
        // "*sexe_h" also selects a row but one that does not begin with the text.
        QTest::keyClicks(champ, QStringLiteral("linu"));
        dialogues.effacer();
        QTest::mouseClick(findControl<QPushButton>(c.vue, c.bouton), Qt::LeftButton);
        EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
        EXPECT_FALSE(c.vue->unitesTrouvees().empty());
        EXPECT_TRUE(pane->toPlainText().contains(QStringLiteral("linux"))) << pane->toPlainText().left(200).toStdString();
        champ->clear();
    }
}

TEST_F(FormesReduites, ConcordancesSimpleEtMultiple) {
    lancer();
    TForm4* v = ouvrirVue();
    ASSERT_TRUE(v);
    choisirReduite(v, "linux");
    v->StringGrid6DblClick();
    auto* pane = findControl<ConcordancePane>(v, "RichEdit1");
    EXPECT_TRUE(pane->toPlainText().startsWith(u8("uce n°")));
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit2")->text(), u8("\"linux\""));
    saveScreenshot("rirazuz_formes_reduites_concordance.png", v);

    itemMenu(v, "Concordance &Multiple")->trigger();
    auto* selection = findControl<QTableWidget>(v, "StringGrid3");
    // The form is chosen again after the change of mode, before the handler that now adds it to
    // the selection instead of opening its concordance.
    choisirReduite(v, "linux");
    v->StringGrid6DblClick();
    v->StringGrid6DblClick();  // twice: one entry
    choisirReduite(v, "paquet+");
    v->StringGrid6DblClick();
    ASSERT_EQ(selection->rowCount(), 3);
    // The cell has a blank after the form, which the caption of the query leaves out two checks
    // further on.
    EXPECT_EQ(selection->item(1, 0)->text(), u8("     paquet+ "));
    findControl<QRadioButton>(v, "et")->setChecked(true);
    v->Button1Click();
    EXPECT_EQ(findControl<QLineEdit>(v, "Edit2")->text(), u8("\"linux\" et \"paquet+\""));
    EXPECT_TRUE(pane->toPlainText().startsWith(u8("uci n°")));
    saveScreenshot("rirazuz_formes_reduites_multiple.png", v);
    v->LoupeClick();
    ASSERT_TRUE(v->zoom());
    EXPECT_EQ(v->zoom()->code(), 4);
    v->Button2Click();
    EXPECT_EQ(selection->rowCount(), 1);
    itemMenu(v, "En &Ligne (UCE)")->trigger();
    EXPECT_FALSE(v->modeMultiple());
    EXPECT_EQ(v->grilleAffichee()->cellule(2, 0), u8("Catégorie"));
    // The multiple mode changes the columns of the grid; leaving it must give back all three, with
    // the category in the last.
    EXPECT_EQ(v->grilleAffichee()->model()->columnCount(), 3);
}

// The modes of the concordance from the menu of either dictionary, as a
// click makes them: the marks, the controls of the multiple mode and the
// caption follow.
TEST_F(FormesReduites, ConcordanceModesFromTheMenus) {
    lancer();
    // The opening is kept as a function because each view is opened in its turn, after the one
    // before was closed. The caption is in Edit2 for the complete forms and in Edit1 for the
    // reduced ones.
    struct Case {
        const char* nom;
        std::function<VueDictionnaire*()> ouvrirVue;
        const char* legende;
    };
    const Case cases[] = {
        {"formes completes", [this] { return static_cast<VueDictionnaire*>(formesCompletes()); }, "Edit2"},
        {"formes reduites", [this] { return static_cast<VueDictionnaire*>(ouvrirVue()); }, "Edit1"},
    };
    for (const Case& c : cases) {
        VueDictionnaire* v = c.ouvrirVue();
        ASSERT_TRUE(v) << c.nom;
        QAction* simple = itemMenu(v, "Concordance &Simple");
        QAction* colonne = itemMenu(v, "En &Colonne");
        QAction* ligne = itemMenu(v, "En &Ligne (UCE)");
        QAction* multiple = itemMenu(v, "Concordance &Multiple");
        auto* legende = findControl<QLineEdit>(v, c.legende);
        auto* selection = findControl<QTableWidget>(v, "StringGrid3");
        // One letter for each marked item, in the order simple, column, line, multiple, and a dash
        // for each one without a mark. "S-L-" is the simple concordance in lines. Comparing the
        // whole string also catches a mark that should have gone out.
        const auto marques = [&] {
            return std::string{simple->isChecked() ? 'S' : '-', colonne->isChecked() ? 'C' : '-',
                               ligne->isChecked() ? 'L' : '-', multiple->isChecked() ? 'M' : '-'};
        };
        EXPECT_EQ(marques(), "SC--") << c.nom;
        multiple->trigger();
        EXPECT_EQ(marques(), "---M") << c.nom;
        EXPECT_TRUE(v->modeMultiple()) << c.nom;
        EXPECT_TRUE(selection->isVisible()) << c.nom;
        EXPECT_EQ(legende->text(), u8("Concordancier des formes :")) << c.nom;
        saveScreenshot((std::string("rirazuz_multiple_") + c.legende + ".png").c_str(), v);
        // Triggering a checkable item that belongs to no group flips its mark, so without care a
        // second choice of the same mode would leave no mark at all.
        multiple->trigger();  // again: the mode stays
        EXPECT_EQ(marques(), "---M") << c.nom;
        EXPECT_TRUE(selection->isVisible()) << c.nom;
        ligne->trigger();
        EXPECT_EQ(marques(), "S-L-") << c.nom;
        EXPECT_TRUE(v->modeEnLigne()) << c.nom;
        EXPECT_FALSE(selection->isVisible()) << c.nom;
        EXPECT_EQ(legende->text(), u8("Concordancier de la forme :")) << c.nom;
        ligne->trigger();  // again: it stays
        EXPECT_EQ(marques(), "S-L-") << c.nom;
        colonne->trigger();
        EXPECT_EQ(marques(), "SC--") << c.nom;
        EXPECT_FALSE(v->modeEnLigne()) << c.nom;
        v->close();
        QApplication::processEvents();
    }
}

TEST_F(FormesReduites, ImpressionEtEnregistrementParLesDialoguesDesTables) {
    lancer();
    TForm4* v = ouvrirVue();
    ASSERT_TRUE(v);
    // Printing 70 forms: the header and 70 rows on one page.
    v->Imprimer1Click();
    ASSERT_TRUE(session->impdic);
    EXPECT_TRUE(session->impdic->isVisible());
    // The dialogs wait for their button, so the number of forms and the file name are both set
    // before Button1Click, which reads them.
    session->impdic->champ()->setText(QStringLiteral("70"));
    const std::string pdf = tmp.path("reduites.pdf");
    dialogues.choisirFichier(u8(pdf));
    session->impdic->Button1Click();
    const std::string octets = lire(pdf);
    EXPECT_EQ(octets.substr(0, 5), "%PDF-");
    EXPECT_NE(octets.find("/Count 1"), std::string::npos);
    // Saving the first 3 forms of the grid shown.
    v->Enregistrersous1Click();
    ASSERT_TRUE(session->exp);
    session->exp->champ()->setText(QStringLiteral("3"));
    const std::string txt = tmp.path("reduites.txt");
    dialogues.choisirFichier(u8(txt));
    session->exp->Button1Click();
    const std::string texte = lire(txt);
    const auto& l = v->motsPleins();
    // Each cell is followed by a tab, the last one too. The form and the category have five blanks
    // before them as in the grid, while the count goes through celluleEffectif. The first line is
    // the first form, not the header.
    EXPECT_EQ(texte.substr(0, texte.find("\r\n")),
              "     " + l[0].formeReduite + "\t" + rirazuz::celluleEffectif(l[0].effectif) + "\t     " + l[0].libelleCategorie + "\t");
    std::size_t lignes = 0;
    for (std::size_t p = texte.find("\r\n"); p != std::string::npos; p = texte.find("\r\n", p + 1)) ++lignes;
    EXPECT_EQ(lignes, 3u);
}

TEST_F(FormesReduites, SansDictionnaireReduitLaFenetreSeFerme) {
    lancer();
    std::filesystem::remove(corpus + "A3_DICB");
    dialogues.effacer();
    fenetre->FormesRduites1Click();
    QApplication::processEvents();
    TVue* v = fenetre->vue(Commande::FormesReduites);
    EXPECT_TRUE(!v || !v->isVisible());
    ASSERT_FALSE(dialogues.appels.empty());
    EXPECT_TRUE(dialogues.messages().last().contains(u8("A3_DICB")));
}

// ------------------------------------------------------------------ printing

// The texts of the first page drawn at that y.
std::vector<QString> textesA(const EnregistreurDessin& d, double y) {
    std::vector<QString> r;
    for (const auto& t : d.textes()) {
        // The page number is drawn after the rows of its page, so what comes before it belongs to
        // the first page. Without this stop, a table on two pages would give its column titles
        // twice, since both pages draw them at the same height.
        if (t.texte == QStringLiteral("Page 1")) break;
        if (std::abs(hautTexte(t, &d).y() - y) < 0.5) r.push_back(t.texte);
    }
    return r;
}

TEST(ImpressionTableaux, PagesTitresEtCadres) {
    // A page of 2880 x 3969 pixels: design units are pixels.
    const QSize page(2880, 3969);
    // Row 0 gives the column titles, T0 to T3; the others give row and column, so "71.0" is the
    // first cell of row 71 and shows where the page breaks.
    const auto cellule = [](int c, int r) {
        return r == 0 ? QStringLiteral("T%1").arg(c) : QStringLiteral("%1.%2").arg(r).arg(c);
    };
    struct Cas {
        int n;
        int pages;
        int lignesPremierePage;
    };
    // The number given to DessinerTableau counts the title row: 10 draws 9 rows, 1 draws the
    // titles alone, 71 fills the page with its 70 rows, and 72 sends row 71 to a second page. Zero
    // and below draw nothing.
    const Cas cas[] = {{10, 1, 9}, {1, 1, 0}, {71, 1, 70}, {72, 2, 70}, {0, 0, 0}, {-3, 0, 0}};
    for (const Cas& c : cas) {
        EnregistreurDessin d(page);
        int nouvelles = 0;
        int pages = 0;
        {
            // The painter lives in its own block so that it has finished with the recorder before
            // the drawing is examined.
            QPainter p(&d);
            // The last argument is called to start a new page, not for the first one: once for two
            // pages, never for one. Returning true lets the printing go on.
            pages = DessinerTableau(p, page, miseEnPageFormesCompletes(false), cellule, c.n, [&] {
                ++nouvelles;
                return true;
            });
        }
        EXPECT_EQ(pages, c.pages) << c.n;
        EXPECT_EQ(nouvelles, std::max(0, c.pages - 1)) << c.n;
        if (c.pages == 0) {
            EXPECT_TRUE(d.traces.empty());
            continue;
        }
        const auto* titre = d.texte(u8("Dictionnaire des formes complètes (mots pleins)"));
        ASSERT_TRUE(titre);
        EXPECT_EQ(titre->stylo, QColor(Qt::red));
        EXPECT_TRUE(titre->police.bold());
        EXPECT_EQ(hautTexte(*titre, &d), QPointF(1000, 180));
        EXPECT_EQ(textesBarres(d), std::vector<QString>{}) << c.n;
        EXPECT_EQ(textesA(d, 290), (std::vector<QString>{"T0", "T1", "T2", "T3"}));
        EXPECT_EQ(textesA(d, 370).size(), c.lignesPremierePage > 0 ? 4u : 0u);
        // The frame's bottom follows the rows of the page.
        const double bas = 400 + 50 * c.lignesPremierePage;
        bool ligneDuBas = false;
        for (const auto& l : d.de(TraceDessin::Genre::Ligne))
            if (l.ligne.y1() == bas && l.ligne.y2() == bas && l.ligne.x1() == 380 && l.ligne.x2() == 2500)
                ligneDuBas = true;
        EXPECT_TRUE(ligneDuBas) << c.n;
        ASSERT_TRUE(d.texte(QStringLiteral("Page 1")));
        EXPECT_EQ(hautTexte(*d.texte(QStringLiteral("Page 1")), &d), QPointF(1500, 3910));
        if (c.pages == 2) {
            ASSERT_TRUE(d.texte(QStringLiteral("Page 2")));
            ASSERT_TRUE(d.texte(QStringLiteral("71.0")));
            // The later titles are black and regular.
            int titres = 0;
            // The counter moves only when the text is the title, because the second condition is
            // not evaluated otherwise. The style is looked at on the second title, and the count
            // of exactly two is checked after the loop.
            for (const auto& t : d.textes())
                if (t.texte == titre->texte && ++titres == 2) {
                    EXPECT_EQ(t.stylo, QColor(Qt::black));
                    EXPECT_FALSE(t.police.bold());
                }
            EXPECT_EQ(titres, 2);
        }
    }
}

// A picture of a printed page (its top), to look at: no text under a frame
// line.
TEST(ImpressionTableaux, PictureOfAPrintedPage) {
    // Half the size of the page used in the test above, so the drawing is scaled here instead of
    // being one pixel for one unit.
    QImage image(1440, 1985, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto cellule = [](int c, int r) {
        if (r == 0) return QStringList{u8("Forme réduite"), u8("Effectif"), u8("Catégorie")}.value(c);
        return QStringList{QStringLiteral("forme%1+").arg(r), QString::number(100 - r), u8("Noms communs")}.value(c);
    };
    {
        QPainter p(&image);
        // 12 counts the titles, so 11 rows are drawn. They fit on one page, and the empty function
        // for new pages is not called.
        DessinerTableau(p, image.size(), miseEnPageFormesReduites(false), cellule, 12, {});
    }
    const char* bin = std::getenv("TAVELOR_BIN_DIR");
    const std::filesystem::path dossier = std::filesystem::path(bin ? bin : ".") / ".." / "screenshots";
    std::filesystem::create_directories(dossier);
    // The first 500 pixels hold the whole table: its bottom is at 400 + 50 * 11 = 950 units, or
    // 475 pixels at half size.
    EXPECT_TRUE(image.copy(0, 0, 1440, 500).save(QString::fromStdString((dossier / "rirazuz_printed_table.png").string())));
}

TEST(ImpressionTableaux, ColonnesDesQuatreTables) {
    const QSize page(2880, 3969);
    const auto cellule = [](int c, int r) { return QStringLiteral("%1.%2").arg(r).arg(c); };
    struct Cas {
        // A layout with the left edges expected for its titles and for its first row. The length
        // of the lists also checks the number of columns: four, three, six and six.
        MiseEnPageImpression mise;
        std::vector<double> xEntete;
        std::vector<double> xLigne;
    };
    const Cas cas[] = {
        // Each text stands off the line on its left.
        {miseEnPageFormesCompletes(true), {400, 920, 1220, 2020}, {400, 920, 1220, 2020}},
        {miseEnPageFormesReduites(false), {400, 920, 1220}, {400, 920, 1220}},
        {miseEnPagePresences(u8("P")), {400, 920, 1120, 1320, 1520, 1820}, {400, 920, 1120, 1320, 1520, 1820}},
        {miseEnPageAbsences(u8("A")), {400, 920, 1120, 1320, 1520, 1820}, {400, 920, 1120, 1320, 1520, 1820}},
    };
    for (const Cas& c : cas) {
        EnregistreurDessin d(page);
        {
            QPainter p(&d);
            DessinerTableau(p, page, c.mise, cellule, 3, {});
        }
        std::vector<double> entete, ligne;
        for (const auto& t : d.textes()) {
            // 290 is the height of the column titles and 370 that of the first row. The exact
            // comparison holds because the page size makes one unit one pixel and the positions
            // stay whole.
            if (hautTexte(t, &d).y() == 290) entete.push_back(t.rect.left());
            if (hautTexte(t, &d).y() == 370) ligne.push_back(t.rect.left());
        }
        EXPECT_EQ(entete, c.xEntete) << c.mise.titre.toStdString();
        EXPECT_EQ(textesBarres(d), std::vector<QString>{}) << c.mise.titre.toStdString();
        EXPECT_EQ(ligne, c.xLigne) << c.mise.titre.toStdString();
    }
}

TEST_F(Dictionnaires, ImpressionEnPdf) {
    lancer();
    TForm3* v = formesCompletes();
    ASSERT_TRUE(v);
    const std::string pdf = tmp.path("dictionnaire.pdf");
    dialogues.choisirFichier(u8(pdf));
    v->ImprimerFormesCompletes(72);
    const std::string octets = lire(pdf);
    ASSERT_GT(octets.size(), 100u);
    EXPECT_EQ(octets.substr(0, 5), "%PDF-");
    std::size_t pages = 0;
    // The line end in the searched text matters: "/Type /Pages", the node that groups the pages,
    // begins in the same way and must not be counted.
    for (std::size_t p = octets.find("/Type /Page\n"); p != std::string::npos; p = octets.find("/Type /Page\n", p + 1))
        ++pages;
    // Second way of counting, for a file where the type of a page is not followed at once by a
    // line end. The twelve characters of "/Type /Pages" are compared to leave that node out.
    if (pages == 0)
        for (std::size_t p = octets.find("/Type /Page"); p != std::string::npos; p = octets.find("/Type /Page", p + 1))
            if (octets.compare(p, 12, "/Type /Pages") != 0) ++pages;
    EXPECT_EQ(pages, 2u);
    // Cancelling the file dialog prints nothing.
    std::filesystem::remove(pdf);
    // No answer was prepared for this second file dialog, as the first printing used the only one,
    // so it comes back as cancelled. The earlier PDF was removed, so any file found here would be
    // new.
    v->ImprimerFormesCompletes(10);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
