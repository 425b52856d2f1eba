// The views that describe the classes, opened from the main window on the
// fixture's real treatment "121": presences and absences with their sorts,
// colours and concordances, the class concordance dialog, the
// characteristic u.c.e. with the class export, the categorical keys and the
// repeated segments with their printing. A screenshot of each view.
#include "viewer_testing.h"

#include <algorithm>

#include "rirazuz/windows/class_views/absences_view.h"
#include "rirazuz/windows/dictionaries/class_concordance_dialog.h"
#include "rirazuz/core/class_units.h"
#include "rirazuz/windows/class_views/class_view_parts.h"
#include "rirazuz/windows/class_views/keys_view.h"
#include "rirazuz/windows/class_views/presences_view.h"
#include "recording_painter.h"
#include "rirazuz/windows/class_views/segments_view.h"
#include "rirazuz/windows/dictionaries/concordance_export.h"
#include "rirazuz/windows/dictionaries/styled_text.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/core/concordance.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/windows/class_views/units_view.h"
#include "widgets/testing/file_dialog_typing.h"
#include "rirazuz/core/text_lines.h"
#include "widgets/window_text.h"
#include "rirazuz/windows/dictionaries/zoom_window.h"

#include <QToolButton>
#include <QPlainTextEdit>

#include "platform/files.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTabBar>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <sstream>

namespace {

using rirazuz::Commande;

class VuesClasses : public Visionneuse {
protected:
    void SetUp() override {
        Visionneuse::SetUp();
        openTreatment121();
    }
    template <typename V>
    V* ouvrirVue(void (TForm1::*commande)()) {
        (fenetre.get()->*commande)();
        QApplication::processEvents();
        return dynamic_cast<V*>(fenetre->vue(commandeDe<V>()));
    }
    template <typename V>
    static Commande commandeDe();
    static QString cellule(QTableWidget* g, int r, int c) {
        return g->item(r, c) ? g->item(r, c)->text() : QString();
    }
    static std::string lire(const std::string& chemin) {
        std::ifstream f(chemin, std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

template <> Commande VuesClasses::commandeDe<TForm7>() { return Commande::Presences; }
template <> Commande VuesClasses::commandeDe<TForm8>() { return Commande::Absences; }
template <> Commande VuesClasses::commandeDe<TForm9>() { return Commande::Uce; }
template <> Commande VuesClasses::commandeDe<TForm31>() { return Commande::Cles; }
template <> Commande VuesClasses::commandeDe<TForm15>() { return Commande::Segments; }

TEST_F(VuesClasses, PresencesSortedByKhi2WithTheirLabels) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_EQ(v->windowTitle(), u8("Présences significatives Traitement 121"));
    ASSERT_EQ(v->onglets()->count(), 7);
    EXPECT_EQ(v->onglets()->tabText(6), u8("Classe 7"));
    EXPECT_EQ(v->edit(1)->text(), u8("65"));
    EXPECT_EQ(v->edit(6)->text(), u8("491"));
    EXPECT_EQ(v->edit(3)->text(), u8("13.24 %"));
    ASSERT_GT(v->lignes().size(), 5u);
    EXPECT_EQ(v->grille()->rowCount(), static_cast<int>(v->lignes().size()));
    for (std::size_t i = 1; i < v->lignes().size(); ++i) EXPECT_GE(v->lignes()[i - 1][1], v->lignes()[i][1]);
    EXPECT_TRUE(v->enteteColonne(1)->property("descendant").toBool());
    // Labels from "Tvr_cle".
    bool noms = false;
    for (const auto& l : v->lignes()) noms |= l[5] == "Noms communs";
    EXPECT_TRUE(noms);
    saveScreenshot("rirazuz_presences.png", v);

    // "Khi2" once more: ascending under the up triangle; "UCE cl": descending.
    v->BitBtnClick(1);
    EXPECT_LE(v->lignes().front()[1], v->lignes().back()[1]);
    EXPECT_FALSE(v->enteteColonne(1)->property("descendant").toBool());
    EXPECT_TRUE(v->enteteColonne(1)->icon().isNull() == false);
    v->BitBtnClick(2);
    EXPECT_GE(v->lignes().front()[2], v->lignes().back()[2]);
    EXPECT_TRUE(v->enteteColonne(1)->icon().isNull());

    // The second tab: class 2, its colour, sorted again by khi2.
    v->onglets()->setCurrentIndex(1);
    EXPECT_EQ(v->classeChoisie(), 2);
    EXPECT_EQ(v->onglets()->property("couleurChoisie").value<QColor>(), QColor(0, 193, 0));
    EXPECT_GE(v->lignes().front()[1], v->lignes().back()[1]);

    // A click on a form: its concordance within the class.
    v->grille()->setCurrentCell(0, 0);
    v->GrilleClick();
    EXPECT_EQ(v->edit(5)->text(), fromCp1252(v->lignes()[0][0]));
    EXPECT_TRUE(v->concordance()->toPlainText().contains(u8("Classe 2")));
    EXPECT_FALSE(v->concordance()->toPlainText().contains(u8("Classe 1 ")));
    saveScreenshot("rirazuz_presences_concordance.png", v);
    // The zoom: the same text under three title lines.
    v->LoupeClick();
    ASSERT_TRUE(v->zoom() && v->zoom()->isVisible());
    EXPECT_EQ(v->zoom()->code(), 7);
    EXPECT_EQ(v->zoom()->texte()->toPlainText(), v->concordance()->toPlainText());
    EXPECT_EQ(v->zoom()->titre()->toPlainText(),
              u8("Traitement 121\nConcordancier de la forme :\n") + fromCp1252(v->lignes()[0][0]));
}

// Each row of the presences is a form. A click on any of its cells, every
// key that moves to another row (arrows, pages, Home and End with or
// without Ctrl) and Return show that form's concordance within the class,
// never that of a figure or a category; Home and End go to the first and
// the last row; Left and Right move nothing.
TEST_F(VuesClasses, PresencesEveryCellAndKeyShowTheRowsForm) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v && v->isVisible());
    QTableWidget* g = v->grille();
    const int n = g->rowCount();
    ASSERT_GT(n, 40);
    const auto attendre = [&] {
        for (int i = 0; i < 200 && remplissageEnCours(v->concordance()); ++i) QApplication::processEvents();
        QApplication::processEvents();
    };
    // The pane shows the concordance of the form of row r.
    const auto montre = [&](int r) {
        ASSERT_EQ(g->currentRow(), r);
        EXPECT_EQ(v->edit(5)->text(), fromCp1252(v->lignes()[static_cast<std::size_t>(r)][0]));
        const QString t = v->concordance()->toPlainText();
        EXPECT_TRUE(t.contains(u8("uce n°"))) << t.left(200).toStdString();
        EXPECT_FALSE(t.contains(u8("Aucune u.c.e."))) << t.left(200).toStdString();
    };
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const int r = 2 * c + 1;
        g->scrollToItem(g->item(r, c));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, c)).center());
        attendre();
        montre(r);
    }
    g->setFocus();
    const int premiere = 0, derniere = n - 1;
    struct Touche {
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        std::function<bool(int avant, int apres)> attendue;
    };
    const auto vers = [](int r) { return [r](int, int apres) { return apres == r; }; };
    const Touche touches[] = {
        {Qt::Key_Home, Qt::NoModifier, vers(premiere)},
        {Qt::Key_Down, Qt::NoModifier, vers(1)},
        {Qt::Key_End, Qt::NoModifier, vers(derniere)},
        {Qt::Key_Up, Qt::NoModifier, vers(derniere - 1)},
        {Qt::Key_Home, Qt::ControlModifier, vers(premiere)},
        {Qt::Key_PageDown, Qt::NoModifier, [](int avant, int apres) { return apres > avant + 1; }},
        {Qt::Key_End, Qt::ControlModifier, vers(derniere)},
        {Qt::Key_PageUp, Qt::NoModifier, [](int avant, int apres) { return apres < avant - 1; }},
        {Qt::Key_Down, Qt::KeypadModifier, [](int avant, int apres) { return apres == avant + 1; }},
    };
    for (const Touche& t : touches) {
        SCOPED_TRACE(QKeySequence(t.touche | t.modificateurs).toString().toStdString());
        const int avant = g->currentRow();
        QTest::keyClick(g, t.touche, t.modificateurs);
        attendre();
        EXPECT_TRUE(t.attendue(avant, g->currentRow())) << avant << " -> " << g->currentRow();
        montre(g->currentRow());
        EXPECT_EQ(g->currentColumn(), 5) << "the column of the last click is kept";
    }
    // Left and Right: the row and the concordance stay.
    const int ligne = g->currentRow();
    const QString forme = v->edit(5)->text();
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Right}) {
        QTest::keyClick(g, k);
        attendre();
        EXPECT_EQ(g->currentRow(), ligne);
        EXPECT_EQ(v->edit(5)->text(), forme);
    }
    // A row chosen without a concordance (the table's own selection):
    // Return shows its form's.
    g->setCurrentCell(3, 1);
    QApplication::processEvents();
    EXPECT_EQ(v->edit(5)->text(), forme);
    QTest::keyClick(g, Qt::Key_Return);
    attendre();
    montre(3);
}

// The absences open a concordance by a double click: on any cell, or by
// Return, it is that of the row's form; a single click or an arrow moves
// the selection only.
TEST_F(VuesClasses, AbsencesEveryCellOpensTheRowsForm) {
    TForm8::sensPartages() = {};
    TForm8* v = ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click);
    ASSERT_TRUE(v && v->isVisible());
    QTableWidget* g = v->grille();
    ASSERT_GT(g->rowCount(), 8);
    const auto attendre = [&] {
        for (int i = 0; i < 200 && remplissageEnCours(v->concordance()); ++i) QApplication::processEvents();
        QApplication::processEvents();
    };
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        const int r = c + 1;
        const QPoint cellule = g->visualRect(g->model()->index(r, c)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule);
        attendre();
        EXPECT_NE(v->edit(5)->text(), fromCp1252(v->lignes()[static_cast<std::size_t>(r)][0]));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule);
        attendre();
        EXPECT_EQ(v->edit(5)->text(), fromCp1252(v->lignes()[static_cast<std::size_t>(r)][0]));
    }
    g->setFocus();
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    attendre();
    EXPECT_EQ(g->currentRow(), g->rowCount() - 1);
    EXPECT_EQ(v->edit(5)->text(), fromCp1252(v->lignes()[6][0]));
    QTest::keyClick(g, Qt::Key_Return);
    attendre();
    EXPECT_EQ(v->edit(5)->text(), fromCp1252(v->lignes().back()[0]));
}

TEST_F(VuesClasses, ClassConcordanceOfTheStrongestForms) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    v->BitBtnClick(1);  // ascending: the dialog sorts descending again
    v->Concordanceparclasse1Click();
    TForm13* d = v->dialogueConcordance();
    ASSERT_TRUE(d && d->isVisible());
    EXPECT_GE(v->lignes().front()[1], v->lignes().back()[1]);
    EXPECT_EQ(d->nombre()->currentText(), QString::number(v->RowCount() / 2));
    saveScreenshot("rirazuz_concordance_classe.png", d);
    // More forms than the table holds: refused, the dialog stays.
    d->nombre()->setEditText(QStringLiteral("  5000"));
    EXPECT_EQ(d->option(), 2);
    d->Button2Click();
    EXPECT_TRUE(dialogues.messages().contains(u8("Le nombre de formes choisi est incorect, veuillez le modifier.")));
    EXPECT_TRUE(d->isVisible());
    // The two strongest forms, the first one first.
    d->nombre()->setEditText(QStringLiteral("  2"));
    d->Button2Click();
    EXPECT_FALSE(d->isVisible());
    const QString texte = v->concordance()->toPlainText();
    const QString f1 = u8("Concordance de la forme :") + fromCp1252(v->lignes()[0][0]);
    const QString f2 = u8("Concordance de la forme :") + fromCp1252(v->lignes()[1][0]);
    ASSERT_TRUE(texte.contains(f1)) << texte.left(300).toStdString();
    EXPECT_LT(texte.indexOf(f1), texte.indexOf(f2));
    EXPECT_TRUE(texte.contains(u8("Classe n°   1"))) << texte.left(600).toStdString();
    EXPECT_EQ(v->edit(4)->text(), u8("Concordancier de la classe : "));
    EXPECT_EQ(v->edit(5)->text(), u8(" Classe 1"));
    EXPECT_TRUE(v->effacerConcordance);
    saveScreenshot("rirazuz_presences_classe.png", v);
}

// --------------------------------------------- class concordance in slices

// The class concordance of the first `lignes` rows of the table as the view
// made it before it read the unit file once: one scan of the file per
// complete form, the class display read back from the file.
rirazuz::ConcordanceDeClasse concordanceParScans(const TForm7& v, std::size_t lignes) {
    const TraitementOuvert& t = *v.traitement();
    const std::string uce = t.fichierResultat(rirazuz::noms::kUce);
    const auto dico = rirazuz::LireFormesCompletes(t.dossierAnalyse + std::string(rirazuz::noms::kDictionnaire), {});
    rirazuz::ConcordanceDeClasse r;
    for (std::size_t i = 0; i < lignes && i < v.lignes().size(); ++i) {
        const rirazuz::LigneTable& l = v.lignes()[i];
        const std::string forme(rirazuz::trimBlanks(l[0]));
        if (forme.empty() || forme[0] == '*') continue;
        r.unitesTrouvees.clear();
        r.unitesAChercher = 0;
        for (char ch : l[2])
            if (ch >= '0' && ch <= '9') r.unitesAChercher = r.unitesAChercher * 10 + (ch - '0');
        r.texte.ajouter("\n", rirazuz::Couleur::Noir, true, true);
        r.texte.ajouter("Concordance de la forme :" + l[0], rirazuz::Couleur::Noir, true, true);
        r.texte.ajouter("\n", rirazuz::Couleur::Noir, true, true);
        for (const auto& e : *dico) {
            if (r.unitesAChercher <= 0) break;
            if (e.formeReduite.substr(0, 18) != forme) continue;
            rirazuz::ChercherFormeClasse(uce, e.formeComplete + " ",
                                         static_cast<int>(rirazuz::parseInteger(e.effectif).value_or(0)),
                                         v.classeChoisie(), r.unitesAChercher, r.unitesTrouvees);
        }
        r.texte.ajouter(*rirazuz::AfficherConcordanceClasse(uce, r.unitesTrouvees));
    }
    return r;
}


std::vector<std::pair<long long, long long>> unites(const rirazuz::UnitesTrouvees& l) {
    std::vector<std::pair<long long, long long>> r;
    for (const auto& u : l)
        for (const auto& o : u.occurrences) r.emplace_back(u.positionUce, o.position);
    return r;
}

void attendreRemplissage(const ConcordancePane* pane) {
    for (int i = 0; i < 200000 && remplissageEnCours(pane); ++i) QApplication::processEvents();
    ASSERT_FALSE(remplissageEnCours(pane));
}

// Counts the paintings of a widget.
struct CompteurPeintures : QObject {
    int peintures = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++peintures;
        return false;
    }
};

class ConcordanceEnTranches : public VuesClasses {
protected:
    void SetUp() override {
        VuesClasses::SetUp();
        // One line a slice: the fixture's concordances fill as a large one does.
        reglerTranches(1, 0);
    }
    void TearDown() override {
        reglerTranches(0, 0);
        VuesClasses::TearDown();
    }
    // "Par Classe", then "Ok" with "Toutes".
    void lancerToutes(TForm7* v) {
        findControl<QAction>(v, "Concordanceparclasse1")->trigger();
        TForm13* d = v->dialogueConcordance();
        ASSERT_TRUE(d && d->isVisible());
        ASSERT_EQ(d->option(), 0);
        QTest::mouseClick(findControl<QPushButton>(d, "Button2"), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    }
};

// "Toutes": the pane ends with the text, colours and styles of the scans of
// the file form by form, and the export keeps the units of the last form.
TEST_F(ConcordanceEnTranches, EveryFormOfTheClassAsTheScansFormByFormGaveIt) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    lancerToutes(v);
    EXPECT_TRUE(remplissageEnCours(v->concordance()));
    EXPECT_FALSE(v->effacerConcordance);
    attendreRemplissage(v->concordance());
    const rirazuz::ConcordanceDeClasse attendue = concordanceParScans(*v, v->lignes().size());
    ASSERT_GT(attendue.texte.segments.size(), 100u);
    EXPECT_EQ(v->concordance()->toPlainText(), fromCp1252(attendue.texte.texte()));
    const rirazuz::ConcordanceText& montre = v->concordance()->text();
    EXPECT_EQ(montre.slice(0, montre.size()).segments, attendue.texte.segments);
    EXPECT_EQ(v->concordance()->fontPointSize(), 9);
    EXPECT_EQ(unites(v->unitesTrouvees), unites(attendue.unitesTrouvees));
    EXPECT_EQ(v->unitesAChercher, attendue.unitesAChercher);
    EXPECT_TRUE(v->effacerConcordance);
    EXPECT_EQ(v->concordance()->position(), 0u);
    EXPECT_FALSE(v->concordance()->hasSelection());
    EXPECT_FALSE(session->progression->isVisible());
}

// While "Toutes" fills, the view repaints and the progress window's
// "Annuler" stops it: the pane keeps whole lines from the start of the
// text, the export the units of the last form shown; a new "Ok" then gives
// the whole text.
TEST_F(ConcordanceEnTranches, AnnulerStopsTheFillingAndLeavesItConsistent) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    CompteurPeintures compteur;
    v->concordance()->viewport()->installEventFilter(&compteur);
    lancerToutes(v);
    ASSERT_TRUE(remplissageEnCours(v->concordance()));
    TForm6* progres = session->progression;
    ASSERT_TRUE(progres && progres->isVisible());
    EXPECT_EQ(progres->windowTitle(), u8(" Recherche concordance"));
    for (int i = 0; i < 30; ++i) QApplication::processEvents();
    ASSERT_TRUE(remplissageEnCours(v->concordance()));
    EXPECT_GT(compteur.peintures, 0);
    saveScreenshot("rirazuz_concordance_en_cours.png", v);
    QTest::mouseClick(findControl<QPushButton>(progres, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(progres->isVisible());
    attendreRemplissage(v->concordance());

    const rirazuz::ConcordanceDeClasse entiere = concordanceParScans(*v, v->lignes().size());
    const QString tout = fromCp1252(entiere.texte.texte());
    const QString montre = v->concordance()->toPlainText();
    ASSERT_FALSE(montre.isEmpty());
    EXPECT_LT(montre.size(), tout.size());
    EXPECT_TRUE(tout.startsWith(montre));
    EXPECT_TRUE(montre.endsWith(QLatin1Char('\n')));
    EXPECT_TRUE(v->effacerConcordance);
    // The units kept are those of the last form whose heading is shown.
    const QString titre = u8("Concordance de la forme :");
    const qsizetype dernier = montre.lastIndexOf(titre);
    ASSERT_GE(dernier, 0);
    const QString forme = montre.mid(dernier + titre.size()).section(QLatin1Char('\n'), 0, 0);
    std::size_t rang = 0;
    while (rang < v->lignes().size() && fromCp1252(v->lignes()[rang][0]) != forme) ++rang;
    ASSERT_LT(rang, v->lignes().size());
    EXPECT_EQ(unites(v->unitesTrouvees), unites(concordanceParScans(*v, rang + 1).unitesTrouvees));

    // The dialog sorts the table again: rows of equal khi2 may change places.
    lancerToutes(v);
    attendreRemplissage(v->concordance());
    const rirazuz::ConcordanceDeClasse ensuite = concordanceParScans(*v, v->lignes().size());
    EXPECT_EQ(v->concordance()->toPlainText(), fromCp1252(ensuite.texte.texte()));
    EXPECT_EQ(unites(v->unitesTrouvees), unites(ensuite.unitesTrouvees));
}

// A click on a cell while "Toutes" fills: the cell's concordance takes the
// pane and its list; the class concordance stops.
TEST_F(ConcordanceEnTranches, ACellClickedWhileItFillsTakesThePane) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    lancerToutes(v);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    ASSERT_TRUE(remplissageEnCours(v->concordance()));
    QTableWidget* g = v->grille();
    const QRect cellule = g->visualRect(g->model()->index(0, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule.center());
    attendreRemplissage(v->concordance());
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(v->edit(4)->text(), u8("Concordancier de la forme :"));
    const QString texte = v->concordance()->toPlainText();
    EXPECT_FALSE(texte.contains(u8("Concordance de la forme :")));
    EXPECT_TRUE(texte.contains(u8("uce n°"))) << texte.left(200).toStdString();
    // The list is the form's units, one per unit the pane shows.
    EXPECT_EQ(static_cast<qsizetype>(v->unitesTrouvees.size()), texte.count(u8("uce n°")));
    EXPECT_FALSE(session->progression->isVisible());
}

// What a rich-text pane holding the same runs gives: the pane the
// concordances were shown in before, its document written at once.
class PaneRicheDeReference {
public:
    PaneRicheDeReference(const QFont& police, const rirazuz::TexteStyle& texte, double taille) {
        pane_.setReadOnly(true);
        pane_.setFont(police);
        auto* doc = new QTextDocument(&pane_);
        doc->setUndoRedoEnabled(false);
        doc->setDefaultFont(pane_.font());
        QTextCursor c(doc);
        insererTexteStyle(c, texte, taille);
        pane_.setDocument(doc);
    }
    QTextEdit& pane() { return pane_; }
    void choisir(std::size_t de, std::size_t a) {
        QTextCursor c(pane_.document());
        c.setPosition(static_cast<int>(de));
        c.setPosition(static_cast<int>(a), QTextCursor::KeepAnchor);
        pane_.setTextCursor(c);
    }

private:
    QTextEdit pane_;
};

// The clipboard's formats, read whole.
struct Copie {
    QStringList formats;
    QString texte;
    QByteArray html;
    QByteArray markdown;
    QByteArray odf;
};

// The dates of the entries of a zip archive (the OpenDocument text) are
// those of the copy: they are left out of the comparison.
QByteArray sansDatesZip(QByteArray z) {
    for (qsizetype i = 0; (i = z.indexOf("PK\x03\x04", i)) >= 0; i += 4)
        if (i + 14 <= z.size()) z.replace(i + 10, 4, QByteArray(4, '\0'));
    for (qsizetype i = 0; (i = z.indexOf("PK\x01\x02", i)) >= 0; i += 4)
        if (i + 16 <= z.size()) z.replace(i + 12, 4, QByteArray(4, '\0'));
    return z;
}

Copie lireCopie(const QMimeData* m) {
    Copie c;
    if (!m) return c;
    c.formats = m->formats();
    c.texte = m->text();
    c.html = m->data(QStringLiteral("text/html"));
    c.markdown = m->data(QStringLiteral("text/markdown"));
    c.odf = sansDatesZip(m->data(QStringLiteral("application/vnd.oasis.opendocument.text")));
    return c;
}

void comparerCopies(const Copie& nouvelle, const Copie& ancienne, const std::string& cas) {
    EXPECT_EQ(nouvelle.formats, ancienne.formats)
        << cas << ": " << nouvelle.formats.join(',').toStdString() << " / " << ancienne.formats.join(',').toStdString();
    EXPECT_EQ(nouvelle.texte, ancienne.texte) << cas;
    EXPECT_EQ(nouvelle.html, ancienne.html) << cas;
    EXPECT_EQ(nouvelle.markdown, ancienne.markdown) << cas;
    EXPECT_FALSE(ancienne.odf.isEmpty()) << cas;
    EXPECT_EQ(nouvelle.odf, ancienne.odf) << cas;
}

// "Toutes", then a click in the pane, Ctrl+A and Ctrl+C: the clipboard holds
// the plain text, the HTML and the OpenDocument text that the rich-text
// pane gave for the same concordance, byte for byte; so does the copy of
// parts of it (a mouse drag, a part within a line, parts across lines).
TEST_F(ConcordanceEnTranches, TheCopyIsTheRichTextPanesCopy) {
    reglerTranches(0, 0);
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    lancerToutes(v);
    attendreRemplissage(v->concordance());
    ConcordancePane* pane = v->concordance();
    const rirazuz::TexteStyle texte = concordanceParScans(*v, v->lignes().size()).texte;
    ASSERT_EQ(pane->text().slice(0, pane->text().size()).segments, texte.segments);
    PaneRicheDeReference reference(pane->font(), texte, 9);
    QClipboard* presse = QApplication::clipboard();

    reference.pane().selectAll();
    reference.pane().copy();
    const Copie ancienne = lireCopie(presse->mimeData());
    presse->clear();
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v, 2000));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(pane->hasFocus());
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pane->selectionStart(), 0u);
    EXPECT_EQ(pane->selectionEnd(), pane->text().size());
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    comparerCopies(lireCopie(presse->mimeData()), ancienne, "Ctrl+A");
    EXPECT_EQ(ancienne.texte, pane->toPlainText());

    // A drag of the mouse over the first lines.
    QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseMove(pane->viewport(), QPoint(120, 60));
    QTest::mouseRelease(pane->viewport(), Qt::LeftButton, {}, QPoint(120, 60));
    ASSERT_TRUE(pane->hasSelection());
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    const Copie glissee = lireCopie(presse->mimeData());
    reference.choisir(pane->selectionStart(), pane->selectionEnd());
    reference.pane().copy();
    comparerCopies(glissee, lireCopie(presse->mimeData()), "drag");

    const rirazuz::ConcordanceText& t = pane->text();
    ASSERT_GT(t.lineCount(), 20u);
    std::size_t l = 5;
    while (t.line(l).size() < 10) ++l;
    const std::size_t l5 = t.lineStart(l);
    struct Cas {
        const char* nom;
        std::size_t de, a;
    };
    const Cas cas[] = {
        {"within a line", l5 + 2, l5 + 2 + (t.lineEnd(l) - l5) / 2},
        {"whole lines", t.lineStart(3), t.lineStart(9)},
        {"across lines", t.lineStart(2) + 3, t.lineStart(12) + 7},
        {"from the start", 0, t.lineStart(7) + 4},
        {"to the end", t.lineStart(t.lineCount() - 10) + 1, t.size()},
    };
    for (const Cas& c : cas) {
        reference.choisir(c.de, c.a);
        reference.pane().copy();
        const Copie a = lireCopie(presse->mimeData());
        std::unique_ptr<QMimeData> n(pane->mimeData(c.de, c.a));
        comparerCopies(lireCopie(n.get()), a, c.nom);
    }
}

// Scrolling with the wheel and the keys, finding, and the selection made
// with the keyboard, on the whole class concordance.
TEST_F(ConcordanceEnTranches, ScrollFindAndSelectInTheWholeClassConcordance) {
    reglerTranches(0, 0);
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    lancerToutes(v);
    attendreRemplissage(v->concordance());
    ConcordancePane* pane = v->concordance();
    QApplication::processEvents();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(pane->firstVisibleLine(), 0u);

    // The wheel, a notch down then up.
    const QPoint centre = pane->viewport()->rect().center();
    QWheelEvent bas(centre, pane->viewport()->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton, {},
                    Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane->viewport(), &bas);
    const std::size_t apresRoue = pane->firstVisibleLine();
    EXPECT_GT(apresRoue + (pane->verticalScrollBar()->value() > 0 ? 1 : 0), 0u);
    // Page down twice goes further; Ctrl+End shows the last lines.
    QTest::keyClick(pane, Qt::Key_PageDown);
    QTest::keyClick(pane, Qt::Key_PageDown);
    EXPECT_GT(pane->firstVisibleLine(), apresRoue);
    QTest::keyClick(pane, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(static_cast<int>(pane->firstVisibleLine()), pane->verticalScrollBar()->maximum());
    EXPECT_GT(pane->verticalScrollBar()->maximum(), 0);
    const std::size_t dernier = pane->text().lineCount() - 1;
    EXPECT_EQ(pane->text().lineOf(pane->positionAt(QPoint(20, pane->viewport()->height() - 4))), dernier);
    // The pane is full: the end of the text at its bottom, the lines before
    // above it.
    EXPECT_LT(pane->text().lineOf(pane->positionAt(QPoint(20, 8))), dernier);
    saveScreenshot("rirazuz_concordance_fin.png", v);
    QTest::keyClick(pane, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(pane->firstVisibleLine(), 0u);

    // Find: the heading of the last form, from the start; it comes into view.
    const QString titre = u8("Concordance de la forme :");
    const QString tout = pane->toPlainText();
    const qsizetype dernierTitre = tout.lastIndexOf(titre);
    ASSERT_GT(dernierTitre, 0);
    const QString cherche = tout.mid(dernierTitre, tout.indexOf(QLatin1Char('\n'), dernierTitre) - dernierTitre);
    ASSERT_TRUE(pane->find(cherche, QTextDocument::FindCaseSensitively));
    EXPECT_EQ(pane->selectedText(), cherche);
    EXPECT_EQ(pane->selectionStart(), static_cast<std::size_t>(dernierTitre));
    const std::size_t ligne = pane->text().lineOf(pane->selectionStart());
    EXPECT_LE(pane->firstVisibleLine(), ligne);
    EXPECT_GE(pane->firstVisibleLine() + 20, ligne);
    EXPECT_FALSE(pane->find(cherche, QTextDocument::FindCaseSensitively));
    ASSERT_TRUE(pane->find(titre, QTextDocument::FindBackward));
    EXPECT_LT(pane->selectionStart(), static_cast<std::size_t>(dernierTitre));
    EXPECT_EQ(pane->selectedText(), titre);
    EXPECT_TRUE(pane->find(titre.toUpper()));
    EXPECT_FALSE(pane->find(titre.toUpper(), QTextDocument::FindCaseSensitively));

    // Ctrl+A, Ctrl+C: the whole text as plain text.
    QTest::keyClick(pane, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pane, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), tout);
    // A new click on a form takes the pane: nothing stays selected.
    QTableWidget* g = v->grille();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 0)).center());
    EXPECT_FALSE(pane->hasSelection());
    EXPECT_EQ(pane->firstVisibleLine(), 0u);
}

// A drag that leaves the pane keeps scrolling while the button is held
// outside it, as text views do, the selection growing with it; it stops when
// the mouse comes back or the button is let go.
TEST_F(ConcordanceEnTranches, ADragHeldBelowOrAboveThePaneKeepsScrolling) {
    reglerTranches(0, 0);
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    lancerToutes(v);
    attendreRemplissage(v->concordance());
    ConcordancePane* pane = v->concordance();
    QWidget* vue = pane->viewport();
    ASSERT_GT(pane->verticalScrollBar()->maximum(), 40);
    const QPoint dessous(60, vue->height() + 30);
    const std::size_t ancre = pane->positionAt(QPoint(30, 12));
    QTest::mousePress(vue, Qt::LeftButton, {}, QPoint(30, 12));
    QTest::mouseMove(vue, dessous);
    const std::size_t apresMouvement = pane->firstVisibleLine();
    const std::size_t finApresMouvement = pane->selectionEnd();
    // The mouse stands still below the pane: the pane goes on.
    QTest::qWait(600);
    const std::size_t tenu = pane->firstVisibleLine();
    EXPECT_GE(tenu, apresMouvement + 3);
    EXPECT_GT(pane->selectionEnd(), finApresMouvement);
    EXPECT_EQ(pane->selectionStart(), ancre);
    // Back inside: it stops.
    QTest::mouseMove(vue, QPoint(60, vue->height() / 2));
    const std::size_t dedans = pane->firstVisibleLine();
    QTest::qWait(300);
    EXPECT_EQ(pane->firstVisibleLine(), dedans);
    // Above the pane it goes back up, and the release stops it.
    QTest::mouseMove(vue, QPoint(60, -30));
    QTest::qWait(400);
    EXPECT_LT(pane->firstVisibleLine(), dedans);
    QTest::mouseRelease(vue, Qt::LeftButton, {}, QPoint(60, -30));
    const std::size_t relache = pane->firstVisibleLine();
    QTest::qWait(300);
    EXPECT_EQ(pane->firstVisibleLine(), relache);
}

// The absences' "Envoyer vers l'archive concordance" writes the entry that
// the rich-text pane's document gave, byte for byte.
TEST_F(VuesClasses, TheArchiveEntryIsTheRichTextPanesEntry) {
    TForm8::sensPartages() = {};
    TForm8* v = ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click);
    ASSERT_TRUE(v && v->isVisible());
    // A form of the table that the class holds in some units.
    QTableWidget* g = v->grille();
    for (int r = 0; r < g->rowCount() && v->concordance()->text().lineCount() < 4; ++r) {
        g->scrollToItem(g->item(r, 0));
        const QPoint cellule = g->visualRect(g->model()->index(r, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule);
        for (int i = 0; i < 100 && remplissageEnCours(v->concordance()); ++i) QApplication::processEvents();
    }
    const rirazuz::ConcordanceText& t = v->concordance()->text();
    ASSERT_GT(t.lineCount(), 3u);
    findControl<QAction>(v, "Envoyerverslarchiveconcordance1")->trigger();
    const std::string archive = cheminArchiveConcordance(*v->traitement());
    const std::string nouvelle = lire(archive);
    ASSERT_FALSE(nouvelle.empty());
    std::filesystem::remove(archive);
    PaneRicheDeReference reference(v->concordance()->font(), t.slice(0, t.size()), v->concordance()->fontPointSize());
    const QString partie = v->legendeOnglet() + u8("\n Absences significatives \n") + g->currentItem()->text();
    ASSERT_TRUE(EnvoyerVersArchiveConcordance(v, *v->traitement(), session->legende, partie,
                                              *reference.pane().document()));
    EXPECT_EQ(nouvelle, lire(archive));
}

// An absence that no unit of the class holds: its concordance says so, and
// the archive receives no heading without a concordance under it.
TEST_F(VuesClasses, AbsenceWithoutUnitInTheClassIsSaid) {
    TForm8::sensPartages() = {};
    TForm8* v = ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click);
    ASSERT_TRUE(v && v->isVisible());
    QTableWidget* g = v->grille();
    int sans = -1;
    for (int r = 0; r < g->rowCount() && sans < 0; ++r)
        if (rirazuz::trimBlanks(v->lignes()[static_cast<std::size_t>(r)][2]) == "0") sans = r;
    ASSERT_GE(sans, 0) << "no absence without a unit in class 1";
    g->scrollToItem(g->item(sans, 0));
    const QPoint cellule = g->visualRect(g->model()->index(sans, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule);
    for (int i = 0; i < 100 && remplissageEnCours(v->concordance()); ++i) QApplication::processEvents();
    EXPECT_EQ(v->edit(5)->text(), fromCp1252(v->lignes()[static_cast<std::size_t>(sans)][0]));
    EXPECT_TRUE(
        v->concordance()->toPlainText().contains(u8("Aucune u.c.e. de la classe ne contient cette forme.")))
        << v->concordance()->toPlainText().toStdString();
    saveScreenshot("rirazuz_absence_sans_uce.png", v);

    const std::string archive = cheminArchiveConcordance(*v->traitement());
    std::filesystem::remove(archive);
    dialogues.effacer();
    findControl<QAction>(v, "Envoyerverslarchiveconcordance1")->trigger();
    EXPECT_FALSE(std::filesystem::exists(archive));
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_TRUE(dialogues.appels.front().texte.contains(u8("pas de concordance à envoyer")));

    // A form that the class holds goes to the archive as before.
    for (int r = 0; r < g->rowCount(); ++r) {
        if (rirazuz::trimBlanks(v->lignes()[static_cast<std::size_t>(r)][2]) == "0") continue;
        g->scrollToItem(g->item(r, 0));
        const QPoint autre = g->visualRect(g->model()->index(r, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, autre);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, autre);
        break;
    }
    for (int i = 0; i < 100 && remplissageEnCours(v->concordance()); ++i) QApplication::processEvents();
    EXPECT_FALSE(v->concordance()->toPlainText().contains(u8("Aucune u.c.e.")));
    dialogues.effacer();
    findControl<QAction>(v, "Envoyerverslarchiveconcordance1")->trigger();
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join(u8("\n")).toStdString();
    EXPECT_TRUE(std::filesystem::exists(archive));
    std::filesystem::remove(archive);
}

// With no form clicked (the view just opened, or another class's tab
// chosen since), the pane invites a click: "Envoyer vers l'archive
// concordance" refuses with a message, as the export does, and the archive
// is not written.
TEST_F(VuesClasses, NoArchiveEntryWithoutAFormClicked) {
    TForm8::sensPartages() = {};
    TForm8* v = ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click);
    ASSERT_TRUE(v && v->isVisible());
    const std::string archive = cheminArchiveConcordance(*v->traitement());
    std::filesystem::remove(archive);
    const auto refuse = [&](const char* quand) {
        SCOPED_TRACE(quand);
        dialogues.effacer();
        findControl<QAction>(v, "Envoyerverslarchiveconcordance1")->trigger();
        EXPECT_FALSE(std::filesystem::exists(archive));
        ASSERT_EQ(dialogues.messages().size(), 1u);
        EXPECT_EQ(dialogues.messages().front(), u8(kRienAArchiver));
        dialogues.effacer();
        findControl<QAction>(v, "Exporterleconcordancier1")->trigger();
        ASSERT_EQ(dialogues.messages().size(), 1u);
        EXPECT_EQ(dialogues.messages().front(), u8(kRienAExporter));
    };
    refuse("at opening");
    // A form with units, then another tab: the pane invites a click again.
    QTableWidget* g = v->grille();
    for (int r = 0; r < g->rowCount(); ++r) {
        if (rirazuz::trimBlanks(v->lignes()[static_cast<std::size_t>(r)][2]) == "0") continue;
        g->scrollToItem(g->item(r, 0));
        const QPoint cellule = g->visualRect(g->model()->index(r, 0)).center();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule);
        break;
    }
    for (int i = 0; i < 100 && remplissageEnCours(v->concordance()); ++i) QApplication::processEvents();
    ASSERT_FALSE(v->concordance()->toPlainText().contains(u8("Cliquez sur une forme")));
    QTabBar* onglets = v->findChild<QTabBar*>();
    ASSERT_TRUE(onglets && onglets->count() > 1);
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
    QApplication::processEvents();
    ASSERT_TRUE(v->concordance()->toPlainText().contains(u8("Cliquez sur une forme")))
        << v->concordance()->toPlainText().toStdString();
    refuse("after another tab");
}

// A starred word of a class table (the words that stand at the top of most
// classes): its concordance shows the class's u.c.e. whose u.c.i. carries
// it, as many as its "UCE cl" cell counts, each under the line of its
// u.c.i. where the word is red. "Aucune u.c.e." only where no unit of the
// class holds it. Presences by a click, absences by a double click.
TEST_F(VuesClasses, AStarredWordShowsTheUnitsOfItsUci) {
    const auto verifier = [&](TVue* vue, QTabBar* onglets, QTableWidget* g,
                              const std::vector<rirazuz::LigneTable>& (*lignes)(TVue*), ConcordancePane* (*pane)(TVue*),
                              bool doubleClic) -> std::pair<int, int> {
        int montres = 0, sans = 0;
        for (int o = 0; o < onglets->count(); ++o) {
            QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(o).center());
            QApplication::processEvents();
            for (int r = 0; r < g->rowCount(); ++r) {
                const rirazuz::LigneTable& l = lignes(vue)[static_cast<std::size_t>(r)];
                const std::string mot(rirazuz::trimBlanks(l[0]));
                if (mot.empty() || mot[0] != '*') continue;
                SCOPED_TRACE(onglets->tabText(o).toStdString() + " " + mot);
                g->scrollToItem(g->item(r, 1));
                const QPoint cellule = g->visualRect(g->model()->index(r, 1)).center();
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule);
                if (doubleClic) QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule);
                for (int i = 0; i < 200 && remplissageEnCours(pane(vue)); ++i) QApplication::processEvents();
                const QString texte = pane(vue)->toPlainText();
                const auto unites = std::stoi(std::string(rirazuz::trimBlanks(l[2])));
                if (unites == 0) {
                    EXPECT_TRUE(texte.contains(u8("Aucune u.c.e. de la classe ne contient cette forme."))) << texte.toStdString();
                    ++sans;
                    continue;
                }
                EXPECT_FALSE(texte.contains(u8("Aucune u.c.e."))) << texte.left(300).toStdString();
                EXPECT_EQ(texte.count(u8("uce n°")), unites) << texte.left(300).toStdString();
                const QString motTexte = fromCp1252(mot);
                const QStringList lignesPane = texte.split(QLatin1Char('\n'));
                int uci = 0;
                for (const QString& ligne : lignesPane) {
                    if (!ligne.startsWith(u8("uci n°"))) continue;
                    ++uci;
                    EXPECT_TRUE(ligne.split(QLatin1Char(' ')).contains(motTexte)) << ligne.toStdString();
                }
                EXPECT_GT(uci, 0);
                // The word red in the first u.c.i. line; the units' class is
                // the tab's.
                const qsizetype p = texte.indexOf(motTexte);
                if (p < 0) {
                    ADD_FAILURE() << "the word is not in the pane";
                    continue;
                }
                EXPECT_LT(p, texte.indexOf(QLatin1Char('\n')));
                EXPECT_EQ(couleurA(pane(vue), static_cast<int>(p)), QColor(255, 0, 0));
                EXPECT_EQ(texte.count(u8("Classe ") + QString::number(o + 1) + u8("  Khi2")), unites);
                ++montres;
            }
        }
        return std::pair{montres, sans};
    };
    TForm7* presences = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(presences && presences->isVisible());
    const auto [montres, sans] = verifier(
        presences, presences->onglets(), presences->grille(),
        [](TVue* v) -> const std::vector<rirazuz::LigneTable>& { return static_cast<TForm7*>(v)->lignes(); },
        [](TVue* v) { return static_cast<TForm7*>(v)->concordance(); }, false);
    EXPECT_GT(montres, 0) << "no starred word in the presences";
    EXPECT_EQ(sans, 0);
    saveScreenshot("rirazuz_presences_mot_etoile.png", presences);
    presences->close();

    TForm8::sensPartages() = {};
    TForm8* absences = ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click);
    ASSERT_TRUE(absences && absences->isVisible());
    const auto [montresAbs, sansAbs] = verifier(
        absences, absences->onglets(), absences->grille(),
        [](TVue* v) -> const std::vector<rirazuz::LigneTable>& { return static_cast<TForm8*>(v)->lignes(); },
        [](TVue* v) { return static_cast<TForm8*>(v)->concordance(); }, true);
    EXPECT_GT(montresAbs + sansAbs, 0) << "no starred word in the absences";
    EXPECT_TRUE(dialogues.messages().isEmpty()) << dialogues.messages().join(" | ").toStdString();
}

// "Formes ayant un Khi2 >=": the threshold and the chi-squares compare as
// numbers, typed with a point or a comma.
TEST_F(VuesClasses, KhiThresholdComparesNumbers) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    findControl<QAction>(v, "Concordanceparclasse1")->trigger();
    TForm13* d = v->dialogueConcordance();
    ASSERT_TRUE(d && d->isVisible());
    std::vector<double> khi2;
    for (const auto& l : v->lignes()) khi2.push_back(std::stod(std::string(rirazuz::trimBlanks(l[1]))));
    ASSERT_GE(khi2.size(), 3u);
    const auto auMoins = [&khi2](double seuil) {
        return static_cast<int>(std::count_if(khi2.begin(), khi2.end(), [seuil](double k) { return k >= seuil; }));
    };
    struct Case {
        QString texte;
        double seuil;
    };
    const Case cases[] = {{QStringLiteral("5"), 5},
                          {QStringLiteral("10"), 10},
                          {QStringLiteral("20"), 20},
                          {QStringLiteral("  7,5"), 7.5},
                          {QString::number(khi2[1], 'f', 2), std::stod(QString::number(khi2[1], 'f', 2).toStdString())}};
    for (const Case& c : cases) {
        d->seuil()->lineEdit()->clear();
        QTest::keyClicks(d->seuil()->lineEdit(), c.texte);
        EXPECT_EQ(d->option(), 1);
        const int attendu = auMoins(c.seuil);
        if (attendu < 1) continue;
        EXPECT_EQ(d->formesChoisies(), attendu) << c.texte.toStdString();
        EXPECT_LT(attendu, static_cast<int>(khi2.size())) << c.texte.toStdString();
    }
    // Ok with the second khi2 as threshold: the concordance of each form
    // chosen (the starred words have none).
    const int k = auMoins(std::stod(QString::number(khi2[1], 'f', 2).toStdString()));
    int formes = 0;
    for (int r = 0; r < k; ++r) {
        const std::string f(rirazuz::trimBlanks(v->lignes()[static_cast<std::size_t>(r)][0]));
        if (!f.empty() && f[0] != '*') ++formes;
    }
    QTest::mouseClick(findControl<QPushButton>(d, "Button2"), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(v->concordance()->toPlainText().count(u8("Concordance de la forme :")), formes);
}

// The figures typed in "Affichage des concordances" are the figures used:
// "10" is neither completed to "100.00" (threshold) nor to "100" (n=) from
// the lists; Enter confirms as the "Ok" button does.
TEST_F(VuesClasses, TypedFiguresOfTheClassConcordanceAreUsed) {
    TForm7* v = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(v);
    std::vector<double> khi2;
    std::vector<bool> etoiles;
    for (const auto& l : v->lignes()) {
        khi2.push_back(std::stod(std::string(rirazuz::trimBlanks(l[1]))));
        const std::string f(rirazuz::trimBlanks(l[0]));
        etoiles.push_back(!f.empty() && f[0] == '*');
    }
    // The concordances written for the first k rows (starred words have none).
    const auto titres = [&etoiles](int k) {
        int n = 0;
        for (int r = 0; r < k; ++r) n += etoiles[static_cast<std::size_t>(r)] ? 0 : 1;
        return n;
    };
    const int auMoinsDix =
        static_cast<int>(std::count_if(khi2.begin(), khi2.end(), [](double k) { return k >= 10; }));
    ASSERT_GT(static_cast<int>(khi2.size()), 10);
    ASSERT_GT(auMoinsDix, 0);
    const struct {
        int option;  // 1: the khi2 threshold, 2: the number of forms
        int formes;  // rows chosen by the typed "10"
    } cases[] = {{1, auMoinsDix}, {2, 10}};
    for (const auto& c : cases) {
        findControl<QAction>(v, "Concordanceparclasse1")->trigger();
        TForm13* d = v->dialogueConcordance();
        ASSERT_TRUE(d && d->isVisible());
        QComboBox* boite = c.option == 1 ? d->seuil() : d->nombre();
        QTest::mouseClick(d->findChildren<QRadioButton*>()[c.option], Qt::LeftButton);
        QLineEdit* saisie = boite->lineEdit();
        // The user's window, the box focused by the click: where a list
        // would complete what is typed.
        QApplication::setActiveWindow(d);
        QTest::mouseClick(saisie, Qt::LeftButton);
        ASSERT_TRUE(boite->hasFocus());
        QTest::keyClick(saisie, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(saisie, QStringLiteral("10"));
        EXPECT_EQ(boite->currentText(), QStringLiteral("10")) << c.option;
        QTest::keyClick(saisie, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible()) << c.option;
        EXPECT_EQ(v->concordance()->toPlainText().count(u8("Concordance de la forme :")), titres(c.formes))
            << c.option;
        EXPECT_TRUE(dialogues.messages().isEmpty());
    }
}

// The category column holds its longest label whole ("Déterminants et
// pronoms indéfinis", "Mots commençant par une majuscule"), within the view.
TEST_F(VuesClasses, CategoryLabelsShowWhole) {
    const auto verifier = [](VueTableClasses* v) {
        ASSERT_TRUE(v && v->isVisible());
        QTableWidget* g = v->grille();
        const QFontMetrics mesure(g->font());
        int plusLarge = 0;
        for (int onglet = 0; onglet < v->onglets()->count(); ++onglet) {
            v->onglets()->setCurrentIndex(onglet);
            for (int r = 0; r < g->rowCount(); ++r) {
                const QString texte = g->item(r, 5) ? g->item(r, 5)->text() : QString();
                plusLarge = std::max(plusLarge, mesure.horizontalAdvance(texte));
                EXPECT_LT(mesure.horizontalAdvance(texte), g->columnWidth(5)) << texte.toStdString();
            }
        }
        EXPECT_GT(plusLarge, 175);  // a label the former width clipped
        EXPECT_LE(g->columnViewportPosition(5) + g->columnWidth(5), g->viewport()->width());
        EXPECT_LE(g->mapTo(v, QPoint(g->width(), 0)).x(), v->width());
    };
    verifier(ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click));
    verifier(ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click));
}

TEST_F(VuesClasses, AbsencesTabsByClassNumber) {
    TForm8::sensPartages() = {};
    TForm8* v = ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click);
    ASSERT_TRUE(v && v->isVisible());
    ASSERT_EQ(v->onglets()->count(), 7);
    EXPECT_EQ(v->onglets()->tabText(0), u8("Classe  1"));
    // The colour of class 1, found by the number in the caption.
    EXPECT_EQ(v->onglets()->property("couleurChoisie").value<QColor>(), QColor(255, 0, 0));
    ASSERT_GE(v->lignes().size(), 2u);
    // The strongest absence first, under the down triangle.
    for (std::size_t i = 1; i < v->lignes().size(); ++i) {
        const std::string a(rirazuz::trimBlanks(v->lignes()[i - 1][1]));
        const std::string b(rirazuz::trimBlanks(v->lignes()[i][1]));
        EXPECT_GE(-std::stod(a), -std::stod(b));
    }
    EXPECT_TRUE(v->enteteColonne(1)->property("descendant").toBool());
    for (const auto& l : v->lignes()) EXPECT_NE(l[1].find('-'), std::string::npos);
    saveScreenshot("rirazuz_absences.png", v);
    v->onglets()->setCurrentIndex(2);
    EXPECT_EQ(v->onglets()->property("couleurChoisie").value<QColor>(), QColor(0, 0, 255));
}

// A key label padded with blanks in "Tvr_cle" widens nothing: a label is
// measured without its trailing blanks. A label longer than the screen
// widens the key column and the view only as far as the screen holds them.
TEST_F(VuesClasses, PresencesKeyLabelsNeverWidenPastTheScreen) {
    const std::string liste = corpus + "Tvr_cle";
    const std::string original = lire(liste);
    const auto ouvrir = [this] {
        findControl<QAction>(fenetre.get(), "PrsencesSignificatives1")->trigger();
        QApplication::processEvents();
        return dynamic_cast<TForm7*>(fenetre->vue(Commande::Presences));
    };
    TForm7* v = ouvrir();
    ASSERT_TRUE(v && v->isVisible());
    const int largeurVue = v->width();
    const int largeurCle = v->grille()->columnWidth(5);
    v->close();
    QApplication::processEvents();

    // The line of "Noms communs", its label padded or made one long word.
    const auto avecLibelle = [&](const std::string& libelle) {
        std::string texte;
        std::istringstream lignes(original);
        for (std::string l; std::getline(lignes, l);)
            texte += (l.rfind("N 1 Noms communs", 0) == 0 ? "N 1 " + libelle : l) + "\n";
        std::ofstream(liste, std::ios::binary) << texte;
    };
    struct Case {
        const char* nom;
        std::string libelle;
        bool commeAvant;  // the view as wide as with the plain label
    };
    const Case cases[] = {
        {"padded with blanks", "Noms communs" + std::string(10000 - 12, ' '), true},
        {"one long word", std::string(10000, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        avecLibelle(c.libelle);
        v = ouvrir();
        ASSERT_TRUE(v && v->isVisible());
        const QRect disponible = v->screen()->availableGeometry();
        const QRect cadre = v->frameGeometry();
        EXPECT_TRUE(disponible.contains(cadre)) << cadre.x() << " " << cadre.width();
        EXPECT_LE(v->grille()->columnWidth(5), disponible.width());
        if (c.commeAvant) {
            EXPECT_EQ(v->width(), largeurVue);
            EXPECT_EQ(v->grille()->columnWidth(5), largeurCle);
        } else {
            EXPECT_GT(v->grille()->columnWidth(5), largeurCle);
        }
        bool libelle = false;
        for (const auto& l : v->lignes()) libelle |= l[5] == c.libelle;
        EXPECT_TRUE(libelle);
        saveScreenshot(c.commeAvant ? "rirazuz_presences_label_padded.png" : "rirazuz_presences_label_long.png", v);
        v->close();
        QApplication::processEvents();
    }
    std::ofstream(liste, std::ios::binary) << original;
}

TEST_F(VuesClasses, MissingFilesAreSaid) {
    // The key list: the categories keep their letters, the table is sorted.
    std::filesystem::remove(corpus + "Tvr_cle");
    TForm7* p = ouvrirVue<TForm7>(&TForm1::PrsencesSignificatives1Click);
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_TRUE(dialogues.messages().contains(u8("Impossible d'exécuter l'ouverture du dossier Tvr_cle")));
    EXPECT_EQ(p->lignes().front()[5].size(), 1u);
    EXPECT_GE(p->lignes().front()[1], p->lignes().back()[1]);
    // The anti-profile file: the view says which file and closes.
    std::filesystem::remove(corpus + "&&_0/C2_ANTIP.121");
    dialogues.effacer();
    TForm8* a = ouvrirVue<TForm8>(&TForm1::AbsencesSignificatives1Click);
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->isVisible());
    ASSERT_FALSE(dialogues.appels.empty());
    EXPECT_EQ(dialogues.appels.front().titre, u8("Problème fichier"));
    EXPECT_TRUE(dialogues.appels.front().texte.contains(u8("C2_ANTIP.121")));
}

// The view is narrower than its tool bar's buttons and separator: the
// separator gives way, so that no button hides behind the bar's "»".
TEST_F(VuesClasses, CharacteristicUnitsShowEveryToolButton) {
    findControl<QAction>(fenetre.get(), "UceCaractristiques1")->trigger();
    QApplication::processEvents();
    TForm9* v = dynamic_cast<TForm9*>(fenetre->vue(Commande::Uce));
    ASSERT_TRUE(v && v->isVisible());
    QApplication::processEvents();
    BarreVue* barre = v->barre();
    for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 11, 10}) {
        QAction* a = barre->bouton(n);
        ASSERT_TRUE(a) << n;
        QWidget* w = barre->widgetForAction(a);
        ASSERT_TRUE(w) << n;
        EXPECT_TRUE(w->isVisible()) << "button " << n;
        EXPECT_LE(w->geometry().right(), barre->width()) << "button " << n;
    }
    auto* extension = barre->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!extension || !extension->isVisible());
}

TEST_F(VuesClasses, CharacteristicUnitsAndTheClassExport) {
    TForm9* v = ouvrirVue<TForm9>(&TForm1::UceCaractristiques1Click);
    ASSERT_TRUE(v && v->isVisible());
    ASSERT_EQ(v->onglets()->count(), 9);
    EXPECT_EQ(v->onglets()->tabText(7), u8("Non classés"));
    EXPECT_EQ(v->onglets()->tabText(8), u8("Toutes les classes"));
    ASSERT_FALSE(v->passages().empty());
    EXPECT_EQ(v->passages()[0].couleur, rirazuz::kVertUci);
    bool marque = false;
    for (const auto& p : v->passages()) marque |= p.gras && p.couleur == rirazuz::kRougeMarque;
    EXPECT_TRUE(marque);
    EXPECT_TRUE(v->texte()->toPlainText().startsWith(u8("uci n°")));
    EXPECT_FALSE(v->texte()->toPlainText().contains(QLatin1Char('#')));
    saveScreenshot("rirazuz_uce.png", v);
    v->Trisurlekhi21Click();
    saveScreenshot("rirazuz_uce_khi2.png", v);

    // The class shown, exported as a corpus.
    v->onglets()->setCurrentIndex(1);
    const std::string attendu = rirazuz::corpusDeLOnglet(*v->traitement()->corpus, 1, 7);
    const std::string fichier = tmp.path("classe2.txt");
    dialogues.choisirFichier(u8(fichier));
    v->Exportationdeclasses1Click();
    EXPECT_EQ(lire(fichier), attendu);
    EXPECT_EQ(dialogues.appels.back().texte, u8(corpus + "&&_0/"));
    // A name without extension gets ".txt"; an existing file is replaced
    // only when the user says so.
    std::ofstream(tmp.path("classe3.txt"), std::ios::binary) << "ancien";
    dialogues.choisirFichier(u8(tmp.path("classe3")));
    dialogues.repondre(QMessageBox::No);
    v->Exportationdeclasses1Click();
    EXPECT_EQ(lire(tmp.path("classe3.txt")), "ancien");
    dialogues.choisirFichier(u8(tmp.path("classe3")));
    dialogues.repondre(QMessageBox::Yes);
    v->Exportationdeclasses1Click();
    EXPECT_EQ(lire(tmp.path("classe3.txt")), attendu);
    // A failed write is said, and the file is left as it was.
    fsx::testing::fail_nth_replace(1);
    dialogues.choisirFichier(u8(fichier));
    std::ofstream(fichier, std::ios::binary) << "ancien";
    v->Exportationdeclasses1Click();
    fsx::testing::fail_nth_replace(0);
    EXPECT_EQ(lire(fichier), "ancien");
    EXPECT_EQ(dialogues.appels.back().titre, u8("Erreur fichier"));
    EXPECT_EQ(dialogues.appels.back().texte,
              u8("Le fichier « classe2.txt » n'a pas pu être écrit : plus de place sur le disque."));
    // Cancelled: nothing written.
    const auto avant = dialogues.appels.size();
    v->Exportationdeclasses1Click();
    EXPECT_EQ(dialogues.appels.size(), avant + 1);
}

// The writers replace a file whose name differs only in case: the class
// export named "Notes" in the results folder, where the user keeps
// "notes.txt", asks in the real dialog before that file is replaced, naming
// it; "Non" returns to the dialog, "Oui" writes that file.
TEST_F(VuesClasses, ClassExportAsksBeforeReplacingAFileNamedInAnotherCase) {
    TForm9* v = ouvrirVue<TForm9>(&TForm1::UceCaractristiques1Click);
    ASSERT_TRUE(v && v->isVisible());
    const std::string resultats = corpus + "&&_0/";
    std::ofstream(resultats + "notes.txt", std::ios::binary) << "continuer\r\n";
    const std::string attendu =
        rirazuz::corpusDeLOnglet(*v->traitement()->corpus, v->onglets()->currentIndex(), 7);
    auto* exporter = v->findChild<QAction*>(QStringLiteral("Exportationdeclasses1"));
    ASSERT_TRUE(exporter);
    DialogService* scriptes = installerDialogs(nullptr);  // the real file dialog
    RefusDeRemplacement vu;
    refuserLeRemplacement(QStringLiteral("Notes"), vu);
    exporter->trigger();
    EXPECT_TRUE(vu.resteOuvert);
    EXPECT_TRUE(vu.question.contains(QString::fromUtf8("« notes.txt »"))) << vu.question.toStdString();
    EXPECT_EQ(lire(resultats + "notes.txt"), "continuer\r\n");
    QString question;
    quandDialogueFichier([&](QFileDialog* d) {
        taperDansDialogueFichier(d, QStringLiteral("Notes"), [&] {
            cliquerDansLaBoite(QMessageBox::Yes, [&question](QMessageBox* boite) { question = boite->text(); });
        });
    });
    exporter->trigger();
    installerDialogs(scriptes);
    EXPECT_FALSE(question.isEmpty());
    EXPECT_EQ(lire(resultats + "notes.txt"), attendu);
    EXPECT_FALSE(std::filesystem::exists(resultats + "Notes.txt"));
}

// No export replaces a file of the analysis: the class export named
// "Formes" in the results folder, where Tavelor keeps "formes.txt", is
// refused in the real dialog with its reason, and the dialog stays open
// for another name, which is written; the list of cross-sorts stays whole.
TEST_F(VuesClasses, ClassExportNeverReplacesAFileOfTheAnalysis) {
    TForm9* v = ouvrirVue<TForm9>(&TForm1::UceCaractristiques1Click);
    ASSERT_TRUE(v && v->isVisible());
    const std::string resultats = corpus + "&&_0/";
    std::ofstream(resultats + "formes.txt", std::ios::binary) << "$doc_1\r\n";
    const std::string attendu =
        rirazuz::corpusDeLOnglet(*v->traitement()->corpus, v->onglets()->currentIndex(), 7);
    auto* exporter = v->findChild<QAction*>(QStringLiteral("Exportationdeclasses1"));
    ASSERT_TRUE(exporter);
    DialogService* scriptes = installerDialogs(nullptr);  // the real file dialog
    QString refus;
    bool resteOuvert = false;
    quandDialogueFichier([&](QFileDialog* d) {
        taperDansDialogueFichier(d, QStringLiteral("Formes"), [&] {
            cliquerDansLaBoite(QMessageBox::Ok, [&refus](QMessageBox* boite) { refus = boite->text(); });
        });
        resteOuvert = d->isVisible();
        taperDansDialogueFichier(d, QStringLiteral("classe"));
    });
    exporter->trigger();
    installerDialogs(scriptes);
    EXPECT_TRUE(resteOuvert);
    EXPECT_TRUE(refus.contains(u8("« formes.txt » ne peut pas être remplacé : c'est un fichier de l'analyse")))
        << refus.toStdString();
    EXPECT_EQ(lire(resultats + "formes.txt"), "$doc_1\r\n");
    EXPECT_EQ(lire(resultats + "classe.txt"), attendu);
    std::filesystem::remove(resultats + "classe.txt");
}

// Nor does it write a new file under a name that a stage reads there: the
// regrouping request "C1_choix.121" that the next run would read, a result
// of another treatment or table. Each is refused in the real dialog before
// its file exists, with the reason, and the dialog stays open; none is
// written, and the name finally chosen is.
TEST_F(VuesClasses, ClassExportWritesNoNameAStageReads) {
    TForm9* v = ouvrirVue<TForm9>(&TForm1::UceCaractristiques1Click);
    ASSERT_TRUE(v && v->isVisible());
    const std::string resultats = corpus + "&&_0/";
    auto* exporter = v->findChild<QAction*>(QStringLiteral("Exportationdeclasses1"));
    ASSERT_TRUE(exporter);
    const char* const noms[] = {"C1_choix.121", "c1_choix.111", "C2_PROFp.999", "B2_donn.7", "D1_UCE_Z.121"};
    for (const char* nom : noms) ASSERT_FALSE(std::filesystem::exists(resultats + nom)) << nom;
    DialogService* scriptes = installerDialogs(nullptr);  // the real file dialog
    std::vector<QString> refus;
    bool resteOuvert = true;
    quandDialogueFichier([&](QFileDialog* d) {
        for (const char* nom : noms) {
            taperDansDialogueFichier(d, QString::fromUtf8(nom), [&] {
                cliquerDansLaBoite(QMessageBox::Ok, [&refus](QMessageBox* boite) { refus.push_back(boite->text()); });
            });
            resteOuvert = resteOuvert && d->isVisible();
        }
        taperDansDialogueFichier(d, QStringLiteral("classe"));
    });
    exporter->trigger();
    installerDialogs(scriptes);
    EXPECT_TRUE(resteOuvert);
    ASSERT_EQ(refus.size(), std::size(noms));
    for (std::size_t i = 0; i < refus.size(); ++i) {
        EXPECT_TRUE(refus[i].contains(u8("« %1 » ne peut pas être écrit dans ce dossier : c'est un nom de fichier de "
                                         "l'analyse")
                                          .arg(QString::fromUtf8(noms[i]))))
            << refus[i].toStdString();
        EXPECT_FALSE(std::filesystem::exists(resultats + noms[i])) << noms[i];
    }
    EXPECT_TRUE(std::filesystem::exists(resultats + "classe.txt"));
    std::filesystem::remove(resultats + "classe.txt");
}

// The folder of the name that the dialog accepted is removed or made
// read-only, or the disk fills, once the dialog has closed and just before
// the class export writes: the message says the cause as the dialog says it
// for a name it refuses, and nothing is written.
TEST_F(VuesClasses, AClassExportThatFailsOnceTheDialogClosedSaysItsCause) {
    TForm9* v = ouvrirVue<TForm9>(&TForm1::UceCaractristiques1Click);
    ASSERT_TRUE(v && v->isVisible());
    auto* exporter = v->findChild<QAction*>(QStringLiteral("Exportationdeclasses1"));
    ASSERT_TRUE(exporter);
    enum class Cas { DossierSupprime, LectureSeule, DisquePlein };
    const struct {
        Cas cas;
        const char* cause;  // after the folder's name, when it is named
    } cases[] = {
        {Cas::DossierSupprime, " n'existe pas."},
        {Cas::LectureSeule, " est en lecture seule (accès refusé)."},
        {Cas::DisquePlein, "plus de place sur le disque."},
    };
    // The folder lies where another user than root may reach it.
    ::chmod(tmp.root().c_str(), 0777);
    const uid_t moi = ::geteuid();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        const std::string dossier = tmp.path("sortie");
        std::filesystem::create_directories(dossier);
        ::chmod(dossier.c_str(), 0777);
        const std::string fichier = dossier + "/classe.txt";
        dialogues.effacer();
        dialogues.choisirFichier(u8(fichier));
        fsx::testing::change_before_nth_replace(1, [&] {
            switch (c.cas) {
                case Cas::DossierSupprime:
                    std::filesystem::remove_all(dossier);
                    break;
                case Cas::LectureSeule:
                    // Root writes in any folder: the write is made as
                    // another user.
                    ::chmod(dossier.c_str(), 0555);
                    if (moi == 0) {
                        ASSERT_EQ(::seteuid(65534), 0);
                    }
                    break;
                case Cas::DisquePlein:
                    fsx::testing::fail_nth_replace(1);
                    break;
            }
        });
        exporter->trigger();
        fsx::testing::change_before_nth_replace(0, nullptr);
        fsx::testing::fail_nth_replace(0);
        if (moi == 0 && ::geteuid() != 0) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        ASSERT_EQ(dialogues.appels.size(), 2u);
        EXPECT_EQ(dialogues.appels[1].titre, u8("Erreur fichier"));
        EXPECT_EQ(dialogues.appels[1].icone, QMessageBox::Critical);
        const std::string cause =
            c.cas == Cas::DisquePlein ? std::string(c.cause) : "le dossier « " + dossier + " »" + c.cause;
        EXPECT_EQ(dialogues.appels[1].texte.toStdString(),
                  "Le fichier « classe.txt » n'a pas pu être écrit : " + cause);
        EXPECT_FALSE(std::filesystem::exists(fichier));
        if (std::filesystem::exists(dossier)) {
            EXPECT_TRUE(std::filesystem::is_empty(dossier));
            ::chmod(dossier.c_str(), 0777);
            std::filesystem::remove_all(dossier);
        }
    }
}

TEST_F(VuesClasses, CategoricalKeysSortedAndPrinted) {
    TForm31* v = ouvrirVue<TForm31>(&TForm1::Clscatgorielles1Click);
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_EQ(v->windowTitle(), u8("Clés catégorielles - Traitement 121"));
    ASSERT_EQ(v->onglets()->count(), 7);
    ASSERT_GE(v->lignes().size(), 10u);
    EXPECT_TRUE(v->entete(1)->property("descendant").toBool());
    for (std::size_t i = 1; i < v->lignes().size(); ++i)
        EXPECT_GE(std::stoi(v->lignes()[i - 1][1]), std::stoi(v->lignes()[i][1]));
    // 2 x (8 - length) blanks and the number.
    const std::string khi2 = v->lignes().front()[1];
    const std::string nombre(rirazuz::trimBlanks(khi2));
    EXPECT_EQ(khi2, std::string(2 * (8 - nombre.size()), ' ') + nombre);
    EXPECT_EQ(cellule(v->grille(), 0, 1), u8(khi2));
    v->onglets()->setCurrentIndex(3);
    EXPECT_EQ(v->lignes().front()[0], " Nombres et symboles");
    saveScreenshot("rirazuz_cles.png", v);
    v->BitBtn3Click();
    EXPECT_EQ(v->lignes().front()[2], std::string(10, ' ') + "551");  // the nouns, 551 in class 4
    v->BitBtn3Click();
    EXPECT_FALSE(v->entete(2)->property("descendant").toBool());

    // Printing in page units: on a page of 2880 x 3969 the units are pixels.
    EnregistreurDessin page(QSize(2880, 3969));
    int pages = 1;
    {
        QPainter p(&page);
        v->dessinerImpression(p, 2880, 3969, [&] { ++pages; });
    }
    EXPECT_EQ(pages, 1);
    const TraceDessin* titre = page.texte(v->windowTitle() + u8(" Classe 4"));
    ASSERT_TRUE(titre);
    EXPECT_EQ(hautTexte(*titre, &page), QPointF(1000, 180));
    EXPECT_EQ(textesBarres(page), std::vector<QString>{});
    EXPECT_EQ(textesCoupes(page), std::vector<QString>{});
    EXPECT_EQ(titre->stylo, QColor(Qt::red));
    ASSERT_TRUE(page.texte(u8("Khi2")));
    EXPECT_EQ(hautTexte(*page.texte(u8("Khi2")), &page), QPointF(1820, 290));
    const TraceDessin* premier = page.texte(fromCp1252(v->lignes()[0][0]));
    ASSERT_TRUE(premier);
    EXPECT_EQ(hautTexte(*premier, &page), QPointF(400, 370));
    const int n = static_cast<int>(v->lignes().size());
    std::vector<QLineF> lignes;
    for (const TraceDessin& t : page.de(TraceDessin::Genre::Ligne)) lignes.push_back(t.ligne);
    EXPECT_EQ(lignes.size(), 7u);
    EXPECT_EQ(lignes[2], QLineF(380, 400 + 50 * n, 2500, 400 + 50 * n));
    EXPECT_EQ(lignes[4], QLineF(1800, 270, 1800, 400 + 50 * n));
    EXPECT_EQ(hautTexte(*page.texte(u8("Page 1")), &page), QPointF(1500, 3910));

    const std::string pdf = tmp.path("cles.pdf");
    ASSERT_TRUE(v->imprimerPdf(u8(pdf)));
    EXPECT_EQ(lire(pdf).substr(0, 4), "%PDF");
}

// A print whose printer or file cannot be opened is said, naming it.
TEST_F(VuesClasses, PrintThatCannotOpenIsSaid) {
    TForm31* v = ouvrirVue<TForm31>(&TForm1::Clscatgorielles1Click);
    ASSERT_TRUE(v && v->isVisible());
    const std::string fichier = tmp.path("absent/dossier/cles.pdf");
    const auto dialogue = dialogueImpressionVues();
    dialogueImpressionVues() = [&fichier](QPrinter& imprimante, QWidget*) {
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(u8(fichier));
        return true;
    };
    dialogues.effacer();
    findControl<QAction>(v, "Imprimer1")->trigger();
    dialogueImpressionVues() = dialogue;
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0], u8("L'impression a échoué.\n") + u8(fichier) + u8(" : le dossier « ") +
                                           u8(tmp.path("absent/dossier")) + u8(" » n'existe pas."));
}

// The long steps of the keys and segments views show the progress window,
// drawn whole (bar and "Annuler") before each step's work and again as it
// ends, and gone when they end.
TEST_F(VuesClasses, ProgressWindowsOfKeysAndSegments) {
    LegendesProgression progression(session->progression.data());
    PeinturesProgression peintures(session->progression.data());
    findControl<QAction>(fenetre.get(), "segmentsRpts1")->trigger();
    QApplication::processEvents();
    auto* s = dynamic_cast<TForm15*>(fenetre->vue(Commande::Segments));
    ASSERT_TRUE(s && s->isVisible());
    for (const char* legende :
         {" Chargement des segments répétés par classe", " Chargement des segments répétés sur tout le texte",
          " Comptage absolu des segments par classe", " Comptage absolu des segments répétés de tout le texte"}) {
        EXPECT_TRUE(progression.legendes.contains(u8(legende))) << legende;
        EXPECT_TRUE(peintures.dessineeAvant(u8(legende))) << legende;
        EXPECT_TRUE(peintures.dessineeApres(u8(legende))) << legende;
    }
    EXPECT_FALSE(session->progression->isVisible());
    progression.legendes.clear();
    QTest::mouseClick(s->onglets(), Qt::LeftButton, {}, s->onglets()->tabRect(s->onglets()->count() - 1).center());
    EXPECT_EQ(s->onglets()->currentIndex(), s->onglets()->count() - 1);
    EXPECT_EQ(progression.legendes, QStringList{u8(" Chargement des segments répétés sur tout le texte")});
    EXPECT_FALSE(session->progression->isVisible());

    findControl<QAction>(fenetre.get(), "Clscatgorielles1")->trigger();
    QApplication::processEvents();
    auto* v = dynamic_cast<TForm31*>(fenetre->vue(Commande::Cles));
    ASSERT_TRUE(v && v->isVisible());
    EXPECT_TRUE(progression.legendes.contains(u8(" Tri")));  // the first sort, by khi2
    EXPECT_TRUE(peintures.dessineeAvant(u8(" Tri")));
    progression.legendes.clear();
    QTest::mouseClick(v->entete(2), Qt::LeftButton);
    EXPECT_EQ(progression.legendes, QStringList{u8(" Tri")});
    EXPECT_FALSE(session->progression->isVisible());
}

// "Imprimer" of the keys and of the segments chooses the printer as the
// other views do: with no printer, a PDF file proposed in the analysis
// folder.
TEST_F(VuesClasses, KeysAndSegmentsPrintInTheAnalysisFolder) {
    const auto imprimer = [this](QWidget* v, const char* nom) {
        ASSERT_TRUE(v && v->isVisible()) << nom;
        const std::string pdf = tmp.path(std::string(nom) + ".pdf");
        dialogues.effacer();
        dialogues.choisirFichier(u8(pdf));
        findControl<QAction>(v, "Imprimer1")->trigger();
        ASSERT_EQ(dialogues.appels.size(), 1u) << nom;
        EXPECT_EQ(dialogues.appels[0].genre, ScriptedDialogService::Appel::Enregistrer) << nom;
        EXPECT_EQ(dialogues.appels[0].texte, u8(session->traitement->dossierAnalyse)) << nom;
        EXPECT_EQ(dialogues.appels[0].filtre, u8("Document PDF (*.pdf)")) << nom;
        EXPECT_EQ(lire(pdf).substr(0, 4), "%PDF") << nom;
    };
    imprimer(ouvrirVue<TForm31>(&TForm1::Clscatgorielles1Click), "cles");
    imprimer(ouvrirVue<TForm15>(&TForm1::segmentsRpts1Click), "segments");
}

TEST_F(VuesClasses, RepeatedSegmentsCountsAndPages) {
    TForm15* v = ouvrirVue<TForm15>(&TForm1::segmentsRpts1Click);
    ASSERT_TRUE(v && v->isVisible());
    ASSERT_EQ(v->onglets()->count(), 9);
    EXPECT_EQ(v->onglets()->tabText(8), u8("Tout le texte"));
    ASSERT_FALSE(v->lignes().empty());
    EXPECT_TRUE(v->absolu());
    EXPECT_TRUE(v->entete(0)->property("descendant").toBool());
    for (std::size_t i = 1; i < v->lignes().size(); ++i)
        EXPECT_GE(std::stoll(v->lignes()[i - 1].effectif), std::stoll(v->lignes()[i].effectif));
    for (const auto& l : v->lignes()) EXPECT_GE(std::stoll(l.effectif), std::stoll(l.effectifTexte));
    saveScreenshot("rirazuz_segments.png", v);
    // The whole text, counts as the stage wrote them.
    v->onglets()->setCurrentIndex(8);
    v->Segmentsrptsmaximaux1Click();
    EXPECT_FALSE(v->absolu());
    EXPECT_EQ(v->lignes().front().segment, " vous pouvoir ");
    EXPECT_EQ(v->lignes().front().effectif, "53");
    v->BitBtn2Click();  // decreasing first
    EXPECT_GE(v->lignes().front().segment, v->lignes().back().segment);
    v->BitBtn2Click();
    EXPECT_LE(v->lignes().front().segment, v->lignes().back().segment);
    EXPECT_TRUE(v->entete(0)->icon().isNull());

    EnregistreurDessin page(QSize(2880, 3969));
    int pages = 1;
    {
        QPainter p(&page);
        v->dessinerImpression(p, 2880, 3969, [&] { ++pages; });
    }
    const int lignes = static_cast<int>(v->lignes().size());
    EXPECT_EQ(pages, (lignes + 69) / 70);
    EXPECT_EQ(textesCoupes(page), std::vector<QString>{});
    EXPECT_TRUE(page.texte(QStringLiteral("Page %1").arg(pages)));
    const std::string pdf = tmp.path("segments.pdf");
    ASSERT_TRUE(v->imprimerPdf(u8(pdf)));
    const std::string octets = lire(pdf);
    EXPECT_EQ(octets.substr(0, 4), "%PDF");
    int pagesPdf = 0;
    for (auto p = octets.find("/Type /Page\n"); p != std::string::npos; p = octets.find("/Type /Page\n", p + 1))
        ++pagesPdf;
    if (pagesPdf > 0) {
        EXPECT_EQ(pagesPdf, pages);
    }
}

}  // namespace
