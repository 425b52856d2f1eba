// The synthesis page of the main window on the real result folders (double
// and simple classifications, cross-sort): the tree's places, the leaf pies,
// the forms of each class, the class lines; the drawings recorded (tree,
// bar, small map, printed page); the printed page in a PDF, which leaves
// the screen as it was.
#include "viewer_testing.h"

#include "rirazuz/windows/shell/class_colours.h"
#include "recording_painter.h"
#include "rirazuz/windows/shell/synthesis_drawing.h"
#include "rirazuz/windows/shell/synthesis_page.h"
#include "rirazuz/windows/trees/cdh_drawing.h"

#include "platform/file_read.h"
#include "platform/files.h"
#include "rirazuz/core/tests/result_files.h"
#include "rirazuz/core/chart_pies.h"
#include "rirazuz/core/text_lines.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include "tests/support/temp_folder.h"

namespace {

using rirazuz::Genre;
using G = TraceDessin::Genre;

class Synthese : public Visionneuse {
protected:
    PageSynthese& page() const { return *fenetre->synthese(); }
    void ouvrirTraitement(const char* id, const char* code) {
        init(id, code);
        demarrer();
        ouvrir();
        QApplication::processEvents();
    }
    QTableWidget* grille(const QString& nom) const { return fenetre->findChild<QTableWidget*>(nom); }
    QStringList colonneGrille(const QString& nom, int col) const {
        QStringList l;
        const QTableWidget* g = grille(nom);
        for (int r = 0; g && r < g->rowCount(); ++r) l << (g->item(r, col) ? g->item(r, col)->text() : QString());
        return l;
    }
};

std::string lireFichier(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return tvr::testing::readAll(in);
}

// The top of a recorded text (texts are placed by their top-left corner).
int haut(const TraceDessin& t) { return static_cast<int>(t.rect.top()) - QFontMetrics(t.police).ascent(); }

std::vector<std::pair<int, int>> placesFeuilles(const PageSynthese& p) {
    std::vector<std::pair<int, int>> v;
    for (const FeuilleDessin& f : p.feuilles()) v.emplace_back(f.x, f.classe);
    return v;
}

// The figure of a share after "soit" in a line of text ("... soit : 68.96%"
// gives "68.96"; "Cl1 13% 65uce" read from its "%" back gives "13").
std::string chiffresAvant(const std::string& t, std::size_t pourcent, bool decimale = false) {
    std::size_t debut = pourcent;
    while (debut > 0 && (std::isdigit(static_cast<unsigned char>(t[debut - 1])) || (decimale && t[debut - 1] == '.')))
        --debut;
    return t.substr(debut, pourcent - debut);
}

// One share, one figure: the report of each run gives the share of
// classified u.c.e. that the treatment list, the Résumé and the page show;
// the class shares of the page are those of the pies of the charts and of
// the descending tree's legend, and add up to 100.
TEST_F(Synthese, OneShareOneFigureInEveryView) {
    const std::string rapport = lireFichier(corpus + "&rapconv.tvr");
    struct Cas {
        const char* id;
        const char* code;
    };
    std::size_t depuis = 0;
    for (const Cas c : {Cas{"111", "s"}, Cas{"*doc_", "v"}, Cas{"121", "d"}}) {
        SCOPED_TRACE(c.id);
        // The runs were made in this order, each writing its own line.
        const std::size_t ligne = rapport.find("Nombre d'uce class\xE9" "es", depuis);
        ASSERT_NE(ligne, std::string::npos);
        depuis = ligne + 1;
        const std::string figure = chiffresAvant(rapport, rapport.find('%', ligne), true) + "%";
        TearDown();
        ouvrirTraitement(c.id, c.code);
        ASSERT_TRUE(session->ouvert);
        EXPECT_EQ(page().texteClassees().toStdString(), figure);
        // The list writes the same figure, a whole share too ("100.00%").
        const std::string& liste = session->traitement->textePourcentage;
        const std::string part = chiffresAvant(liste, liste.size() - 1, true);
        EXPECT_EQ(part + "%", figure) << liste;

        std::vector<int> parts;
        for (const ClasseDessin& k : page().classes().classes) parts.push_back(k.pourcentage);
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0), 100);
        const QStringList legende = lignesLegende(session->traitement->classes.get(), session->traitement->uceClassees);
        const auto graphiques = rirazuz::ChargerGraphiques(*session->traitement);
        ASSERT_TRUE(graphiques.donnees);
        const rirazuz::SpecPie pie = rirazuz::piesUceParClasse(*graphiques.donnees).first;
        ASSERT_EQ(static_cast<std::size_t>(legende.size()), parts.size());
        ASSERT_GE(pie.lignes.size(), parts.size());
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::string l = legende[static_cast<int>(k)].toStdString();
            EXPECT_EQ(chiffresAvant(l, l.size() - 1), std::to_string(parts[k])) << l;
            const std::string tranche = pie.lignes[k].libelle;
            EXPECT_EQ(chiffresAvant(tranche, tranche.find('%')), std::to_string(parts[k])) << tranche;
        }
    }
}

// ---------------------------------------------------------------- the page of each kind

TEST_F(Synthese, DoubleClassification) {
    ouvrirTraitement("121", "d");
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    // Thirteen rows, leaves in tree order; adjacent leaves 6 and 4 a step apart.
    ASSERT_EQ(page().lignesArbre().size(), 13u);
    EXPECT_EQ(page().pasArbre(), 65);
    // Three steps past the last slot, the slot of the pair counted.
    EXPECT_EQ(page().Image1()->width(), (13 + 1 + 3) * 65 + 5);
    // The class lines stand whole in their labels, the one-digit share of
    // class 7 ("7%") the longest.
    for (int k = 1; k <= 7; ++k) {
        const auto* l = findControl<QLabel>(fenetre.get(), ("l" + std::to_string(k)).c_str());
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
            << l->text().toStdString();
    }
    EXPECT_TRUE(findControl<QLabel>(fenetre.get(), "l7")->text().endsWith(u8(" 7%")));
    EXPECT_EQ(placesFeuilles(page()), (std::vector<std::pair<int, int>>{
                                          {70, 1}, {200, 3}, {330, 2}, {460, 5}, {655, 7}, {785, 6}, {915, 4}}));
    for (const FeuilleDessin& f : page().feuilles()) EXPECT_EQ(f.y, 90 + 55);
    ASSERT_TRUE(page().geometrie().ordonneeRacine);
    EXPECT_EQ(*page().geometrie().ordonneeRacine, 110 - 68);
    EXPECT_EQ(page().texteClassees(), QStringLiteral("68.96%"));
    EXPECT_EQ(page().pourcentagesClasses(), (std::vector<int>{13, 11, 18, 15, 11, 25, 7}));

    // A forms grid per class under its leaf, by decreasing khi2.
    for (int c = 1; c <= 7; ++c) {
        QTableWidget* g = grille(QStringLiteral("pres%1").arg(c));
        ASSERT_NE(g, nullptr) << c;
        EXPECT_EQ(g->rowCount(), 23);
        EXPECT_EQ(g->height(), 350);
        EXPECT_TRUE(g->isVisible());
        EXPECT_FALSE(grille(QStringLiteral("cle%1").arg(c))->isVisible());
        const QStringList khi2 = colonneGrille(QStringLiteral("pres%1").arg(c), 1);
        EXPECT_EQ(khi2.front(), QStringLiteral(" Khi2"));
        for (int r = 2; r < khi2.size() && !khi2[r].isEmpty(); ++r)
            EXPECT_GE(khi2[r - 1].toDouble(), khi2[r].toDouble()) << c << " row " << r;
    }
    for (const FeuilleDessin& f : page().feuilles())
        EXPECT_EQ(grille(QStringLiteral("pres%1").arg(f.classe))->x(), f.x - 65);
    EXPECT_EQ(fenetre->findChild<QLineEdit*>(QStringLiteral("ents13"))->text(),
              QStringLiteral("  Formes               Khi2"));

    // The class lines.
    auto* liste = fenetre->findChild<QListWidget*>(QStringLiteral("Listeclasses"));
    ASSERT_EQ(liste->count(), 7);
    EXPECT_EQ(liste->item(0)->text().toStdString(), "Classe  1      65 u.c.e. 13%");
    EXPECT_EQ(liste->item(5)->text().toStdString(), "Classe  6    120 u.c.e. 25%");
    EXPECT_EQ(findControl<QLabel>(fenetre.get(), "l2")->text().toStdString(), "Classe  2      54 u.c.e. 11%");
    // Seven classes: a line each, no list.
    EXPECT_FALSE(liste->isVisible());
    EXPECT_TRUE(findControl<QLabel>(fenetre.get(), "l7")->isVisible());
    EXPECT_FALSE(findControl<QLabel>(fenetre.get(), "l8")->isVisible());
    EXPECT_FALSE(findControl<QLabel>(fenetre.get(), "z8")->isVisibleTo(fenetre.get()));

    // The small factor map: one curve per class.
    EXPECT_EQ(page().miniature().nombreEnveloppes, 7);
    EXPECT_FALSE(findControl<QLabel>(fenetre.get(), "afc")->pixmap().isNull());
    saveScreenshot("rirazuz_synthesis_double.png", fenetre.get());
}

// Ctrl+A then Ctrl+C in a class table copies the whole table, a line a row
// ("forme<tab>khi2"), its empty rows left out; a click then Ctrl+C copies
// the row clicked.
TEST_F(Synthese, CtrlAThenCtrlCCopiesTheWholeClassTable) {
    ouvrirTraitement("121", "d");
    QTableWidget* g = grille(QStringLiteral("pres3"));
    ASSERT_TRUE(g && g->isVisible());
    QStringList attendu;
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && !g->item(r, 0)->text().isEmpty())
            attendu << g->item(r, 0)->text().trimmed() + QLatin1Char('\t') + g->item(r, 1)->text().trimmed();
    ASSERT_GT(attendu.size(), 3);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(2, 0)).center());
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), attendu.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(2, 0)).center());
    QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), attendu[2] + QLatin1Char('\n'));
}

TEST_F(Synthese, SimpleClassification) {
    ouvrirTraitement("111", "s");
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    ASSERT_EQ(page().lignesArbre().size(), 7u);
    EXPECT_EQ(page().pasArbre(), 65);
    // (7 + 1) x 65 = 520 < 654: the tree is centred.
    EXPECT_EQ(page().Image1()->width(), 10 * 65 + 67);
    EXPECT_EQ(placesFeuilles(page()).size(), 4u);
    EXPECT_EQ(page().feuilles().front().x, 65 + 67);
    EXPECT_EQ(page().miniature().nombreEnveloppes, 4);
    saveScreenshot("rirazuz_synthesis_simple.png", fenetre.get());
}

TEST_F(Synthese, CrossSort) {
    ouvrirTraitement("*doc_", "v");
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    ASSERT_EQ(page().lignesArbre().size(), 9u);
    // Leaves named by the rank of their modality: faq 3, reference 5,
    // aptitude 1, devref 2, guide 4.
    std::vector<int> classes;
    for (const FeuilleDessin& f : page().feuilles()) classes.push_back(f.classe);
    EXPECT_EQ(classes, (std::vector<int>{3, 5, 1, 2, 4}));
    for (const FeuilleDessin& f : page().feuilles()) EXPECT_EQ(f.y, 91 + 55);
    QTableWidget* g = grille(QStringLiteral("pres1"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->rowCount(), 16);
    EXPECT_EQ(g->height(), 245);
    EXPECT_EQ(findControl<QLabel>(fenetre.get(), "labdess")->text(),
              QStringLiteral("Croisement de la variable $doc_ avec le corpus"));
    EXPECT_TRUE(findControl<QLabel>(fenetre.get(), "labcah")->isVisible());
    saveScreenshot("rirazuz_synthesis_cross.png", fenetre.get());

    // Opening another treatment replaces the page's controls.
    liste()->show();
    ouvrirTraitement("121", "d");
    EXPECT_EQ(fenetre->findChildren<QLabel*>(QStringLiteral("labdess")).size(), 0);
    EXPECT_EQ(fenetre->findChildren<QTableWidget*>(QStringLiteral("pres1")).size(), 1);
}

// A cross-sort whose dendrogram joins two modalities at height zero: each
// drawn as a lone "+", their join in the leaves' column (the tree of
// "$src_" of a user's corpus, on the modalities of "*doc_"). Every class
// shows once, with its pie and its forms, under a whole tree.
TEST_F(Synthese, CrossSortWithAJoinAtHeightZero) {
    // A file written here, not by a run: read without the seals.
    sansSceaux();
    std::ofstream(corpus + "&&_0/C_Dendro.$doc_", std::ios::binary | std::ios::trunc)
        << rirazuz::testdata::dendrogrammeHauteurZero(
               "$doc_", {"*doc_devref", "*doc_faq", "*doc_reference", "*doc_aptitude", "*doc_guide"});
    ouvrirTraitement("*doc_", "v");
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    ASSERT_EQ(page().lignesArbre().size(), 9u);
    // The leaves in tree order, each class once: aptitude 1, devref 2,
    // faq 3, guide 4, reference 5.
    std::vector<int> classes;
    for (const FeuilleDessin& f : page().feuilles()) classes.push_back(f.classe);
    EXPECT_EQ(classes, (std::vector<int>{2, 3, 5, 1, 4}));
    // A join for each of the four, the root's between the two groups.
    EXPECT_EQ(page().geometrie().jonctions.size(), 4u);
    ASSERT_TRUE(page().geometrie().ordonneeRacine);
    EXPECT_EQ(*page().geometrie().ordonneeRacine, page().geometrie().rangs[5].y);
    // Each class's forms under its own pie.
    for (const FeuilleDessin& f : page().feuilles()) {
        QTableWidget* g = grille(QStringLiteral("pres%1").arg(f.classe));
        ASSERT_NE(g, nullptr) << f.classe;
        EXPECT_EQ(g->x(), f.x - 65);
        EXPECT_EQ(fenetre->findChildren<QTableWidget*>(QStringLiteral("pres%1").arg(f.classe)).size(), 1);
    }
    saveScreenshot("rirazuz_synthesis_cross_zero_join.png", fenetre.get());
}

// A cross-sort without a dendrogram gets the default tree of two leaves,
// kept as it is written; the classes it cannot place still stand on the
// page, each once with its pie and its table, to the right of the tree,
// and the page says which and why.
TEST_F(Synthese, CrossSortWithoutADendrogramShowsTheClassesTheTreeCannotPlace) {
    std::filesystem::remove(corpus + "&&_0/C_Dendro.$doc_");
    ouvrirTraitement("*doc_", "v");
    EXPECT_EQ(lireFichier(corpus + "&&_0/C_Dendro.$doc_"), rirazuz::texteDendroParDefaut());
    std::vector<int> classes;
    for (const FeuilleDessin& f : page().feuilles()) classes.push_back(f.classe);
    EXPECT_EQ(classes, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(page().classesHorsArbre(), (std::vector<int>{3, 4, 5}));
    QWidget* feuille = findControl<QScrollArea>(fenetre.get(), "ScrollBox1")->widget();
    int droite = 0;
    for (const FeuilleDessin& f : page().feuilles()) {
        QTableWidget* g = grille(QStringLiteral("pres%1").arg(f.classe));
        ASSERT_NE(g, nullptr) << f.classe;
        EXPECT_TRUE(g->isVisible()) << f.classe;
        EXPECT_EQ(g->x(), f.x - 65);
        // Side by side, each on the page.
        EXPECT_GT(g->x(), droite) << f.classe;
        droite = g->geometry().right();
        EXPECT_LE(droite, feuille->width());
        EXPECT_EQ(fenetre->findChildren<QTableWidget*>(QStringLiteral("pres%1").arg(f.classe)).size(), 1);
    }
    EXPECT_GE(page().Image1()->width(), page().feuilles().back().x + 36);
    const auto* note = findControl<QLabel>(fenetre.get(), "labhors");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), u8("Classes 3, 4, 5 hors de l'arbre (le tri croisé n'a pas de dendrogramme et l'arbre par "
                               "défaut n'a que deux classes) : elles sont montrées à droite, sans branche."));
    saveScreenshot("rirazuz_synthesis_cross_default_tree.png", fenetre.get());

    // A treatment whose tree places every class says nothing of the kind.
    liste()->show();
    ouvrirTraitement("121", "d");
    EXPECT_TRUE(page().classesHorsArbre().empty());
    EXPECT_EQ(fenetre->findChildren<QLabel*>(QStringLiteral("labhors")).size(), 0);
}

// Ten classes: every class line and every class of "Classif.ascendante"
// shows in the left column, none under the panels below them; the lines of
// one-digit shares, the longest, whole beside the scroll bar.
TEST_F(Synthese, TenClassesInTheLeftColumn) {
    // A file written here, not by a run: read without the seals.
    sansSceaux();
    std::vector<rirazuz::testdata::BlocClasse> blocs;
    // 689 classified, within the 712 u.c.e. of the corpus.
    const int effectifs[] = {140, 140, 140, 24, 25, 26, 27, 28, 29, 110};
    for (int c = 1; c <= 10; ++c)
        blocs.push_back({c, effectifs[c - 1], {{c, 20, 30.0 + c, false, "forme" + std::to_string(c)}}});
    std::ofstream(corpus + "&&_0/C2_PROFp.111", std::ios::binary | std::ios::trunc)
        << rirazuz::testdata::profil(10, 689, blocs);
    std::filesystem::remove(corpus + "&&_0/C_Dendro.111");
    ouvrirTraitement("111", "s");
    auto* liste = fenetre->findChild<QListWidget*>(QStringLiteral("Listeclasses"));
    ASSERT_NE(liste, nullptr);
    ASSERT_EQ(liste->count(), 10);
    EXPECT_TRUE(liste->isVisible());
    for (int k = 1; k <= 8; ++k)
        EXPECT_FALSE(findControl<QLabel>(fenetre.get(), ("l" + std::to_string(k)).c_str())->isVisible());
    EXPECT_EQ(liste->item(9)->text().toStdString(), "Classe 10    110 u.c.e. 16%");
    EXPECT_EQ(liste->item(3)->text().toStdString(), "Classe  4      24 u.c.e.   4%");
    EXPECT_EQ(liste->item(9)->foreground().color(), couleurDeClasse(10));
    // The list stays in its panel, above the pie; its last line is reached
    // by scrolling.
    const auto rectDans = [&](QWidget* w) { return QRect(w->mapTo(fenetre.get(), QPoint(0, 0)), w->size()); };
    QWidget* secteurs = findControl<QWidget>(fenetre.get(), "Panel7");
    EXPECT_LE(rectDans(liste).bottom(), rectDans(secteurs).top());
    liste->scrollToItem(liste->item(9));
    QApplication::processEvents();
    EXPECT_TRUE(liste->viewport()->rect().contains(liste->visualItemRect(liste->item(9))));
    // Each line whole beside the scroll bar.
    for (int k = 0; k < 10; ++k)
        EXPECT_LE(liste->visualItemRect(liste->item(k)).left() +
                      liste->fontMetrics().horizontalAdvance(liste->item(k)->text()) + 6,
                  liste->viewport()->width())
            << k;

    // "Classif.ascendante": ten classes, in a box that scrolls inside its
    // panel.
    auto* defilement = fenetre->findChild<QScrollArea*>(QStringLiteral("ScrollBoxCah"));
    ASSERT_NE(defilement, nullptr);
    QWidget* panneau = findControl<QWidget>(fenetre.get(), "Panafc");
    EXPECT_TRUE(panneau->rect().contains(defilement->geometry()));
    EXPECT_LE(rectDans(panneau).bottom(), rectDans(fenetre->centralWidget()).bottom());
    for (int k = 1; k <= 10; ++k) {
        auto* z = findControl<QLabel>(fenetre.get(), ("z" + std::to_string(k)).c_str());
        ASSERT_NE(z, nullptr) << k;
        EXPECT_TRUE(z->isVisibleTo(fenetre.get())) << k;
        EXPECT_EQ(z->text(), QStringLiteral("Classe %1").arg(k));
        defilement->ensureWidgetVisible(z, 0, 0);
        const QPoint haut = z->mapTo(defilement->viewport(), QPoint(0, 0));
        EXPECT_GE(haut.y(), 0) << k;
        EXPECT_LE(haut.y() + z->height(), defilement->viewport()->height()) << k;
        EXPECT_LE(haut.x() + z->fontMetrics().horizontalAdvance(z->text()), defilement->viewport()->width())
            << k;
        EXPECT_LE(z->mapTo(fenetre.get(), QPoint(0, z->height())).y(),
                  rectDans(fenetre->centralWidget()).bottom() + 1)
            << k;
    }
    saveScreenshot("rirazuz_synthesis_ten_classes.png", fenetre.get());

    // A double click on the tenth class line opens its characteristic u.c.e.
    const QPoint dixieme = liste->visualItemRect(liste->item(9)).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, dixieme);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, dixieme);
    QApplication::processEvents();
    TVue* uce = fenetre->vue(rirazuz::Commande::Uce);
    ASSERT_NE(uce, nullptr);
    EXPECT_TRUE(uce->isVisible());
    EXPECT_EQ(uce->demande().ongletInitial, 9);
}

TEST_F(Synthese, MissingDendrogramKeepsTheRest) {
    std::filesystem::remove(corpus + "&&_0/C_Dendro.121");
    ouvrirTraitement("121", "d");
    EXPECT_TRUE(page().lignesArbre().empty());
    // No tree, but each class with its pie, its name and its forms, which
    // the profiles give, side by side in class order.
    ASSERT_EQ(page().feuilles().size(), 7u);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(page().feuilles()[static_cast<std::size_t>(k)].classe, k + 1);
    EXPECT_TRUE(page().Image1()->isVisible());
    for (int k = 1; k <= 7; ++k) EXPECT_NE(grille(QStringLiteral("pres%1").arg(k)), nullptr) << k;
    EXPECT_EQ(fenetre->findChild<QListWidget*>(QStringLiteral("Listeclasses"))->count(), 7);
    EXPECT_EQ(page().texteClassees(), QStringLiteral("68.96%"));
}

TEST_F(Synthese, UnreadableListingIsSaid) {
    // A file written here, not by a run: read without the seals.
    sansSceaux();
    // A listing cut inside its tables.
    const std::string f = corpus + "&&_0/C3_AFC.121";
    const std::string octets = *rirazuz::readBytes(f);
    std::ofstream(f, std::ios::binary | std::ios::trunc)
        << octets.substr(0, octets.find(" Tableau des contributions des lignes"));
    ouvrirTraitement("121", "d");
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].titre, QStringLiteral("Problème fichier"));
    EXPECT_TRUE(dialogues.appels[0].texte.startsWith(u8("Le fichier de l'analyse factorielle est endommagé")))
        << dialogues.appels[0].texte.toStdString();
    EXPECT_TRUE(dialogues.appels[0].texte.endsWith(QStringLiteral("Fichier : C3_AFC.121")));
    EXPECT_EQ(page().miniature().nombreEnveloppes, 0);
}

// ---------------------------------------------------------------- recorded drawings

ClassesDessin deuxClasses() {
    ClassesDessin c;
    c.totalUce = 200;
    c.uceClassees = 100;
    c.classes = {{1, 30, couleurDeClasse(1), 30, {{QStringLiteral("alpha"), QStringLiteral("12.50")}}},
                 {2, 70, couleurDeClasse(2), 70, {}}};
    return c;
}

std::vector<QLineF> lignes(const EnregistreurDessin& d, const QColor& c) {
    std::vector<QLineF> v;
    for (const TraceDessin& t : d.de(G::Ligne))
        if (t.stylo == c) v.push_back(t.ligne);
    return v;
}

TEST(SyntheseDessin, TreeOfTwoClasses) {
    const std::string d = "\r\n\r\n" + std::string(17, ' ') + "----|\r\n  \r\n Cl. 1 (  00uce) |" +
                          std::string(48, '-') + "+\r\n" + std::string(66, ' ') + "+\r\n Cl. 2 (  00uce) |" +
                          std::string(48, '-') + "+\r\n\r\n";
    const auto t = rirazuz::LireDendrogramme(d, Genre::Variable, rirazuz::RegleArbre::Ecran);
    const auto g = rirazuz::placerArbre(t.lignes, rirazuz::echelleEcran(2, 3));
    EnregistreurDessin dev(QSize(654, 137));
    std::vector<FeuilleDessin> feuilles;
    {
        QPainter p(&dev);
        feuilles = dessinerArbre(p, t.lignes, g, deuxClasses());
    }
    ASSERT_EQ(feuilles.size(), 2u);
    EXPECT_EQ(feuilles[0].x, 227);
    EXPECT_EQ(feuilles[0].y, 91 + 55);
    EXPECT_EQ(feuilles[1].x, 427);
    EXPECT_EQ(feuilles[1].classe, 2);
    // Branches, the join, the root mark: blue lines.
    EXPECT_EQ(lignes(dev, Qt::blue), (std::vector<QLineF>{QLineF(227, 91, 227, 43), QLineF(427, 91, 427, 43),
                                                           QLineF(227, 43, 427, 43), QLineF(327, 43, 327, 23)}));
    // The pies: the class's share in its colour, the rest in white, in the
    // box (x - 10, y) to (x + 10, y + 21).
    const auto pies = dev.de(G::Chemin);
    ASSERT_EQ(pies.size(), 4u);
    EXPECT_EQ(pies[0].brosse, couleurDeClasse(1));
    EXPECT_EQ(pies[1].brosse, QColor(Qt::white));
    EXPECT_EQ(pies[2].brosse, couleurDeClasse(2));
    for (const auto& pie : pies) EXPECT_TRUE(QRectF(216, 90, 222, 23).contains(pie.rect) || QRectF(416, 90, 22, 23).contains(pie.rect));
    // The root node and the bar of classified u.c.e. (50 %) centred on it.
    const auto ronds = dev.de(G::Ellipse);
    ASSERT_EQ(ronds.size(), 1u);
    EXPECT_EQ(ronds[0].rect.center(), QPointF(327, 23));
    const auto barres = dev.de(G::Rectangle);
    ASSERT_EQ(barres.size(), 1u);
    EXPECT_EQ(barres[0].rect.left(), 302);
    EXPECT_EQ(barres[0].rect.top(), 10);
    EXPECT_EQ(barres[0].brosse, QColor(192, 192, 192));
    // "Classe" and the number under each pie, the bar's text in white.
    const TraceDessin* classe = dev.texte(QStringLiteral("Classe"));
    ASSERT_NE(classe, nullptr);
    EXPECT_EQ(classe->rect.left(), 191);
    EXPECT_EQ(haut(*classe), 110);
    EXPECT_EQ(classe->stylo, couleurDeClasse(1));
    EXPECT_EQ(dev.texte(QStringLiteral("2"))->rect.left(), 441);
    const TraceDessin* classees = dev.texte(QString::fromUtf8("Classées"));
    ASSERT_NE(classees, nullptr);
    EXPECT_EQ(classees->rect.left(), 307);
    EXPECT_EQ(haut(*classees), 13);
    EXPECT_EQ(classees->stylo, QColor(Qt::white));
}

TEST(SyntheseDessin, BarOfClassifiedUnits) {
    struct Case {
        long long total, classees;
        const char* pct;
        const char* elimines;
        const char* pctElimines;
        QLineF versClassees, versElimines;
    };
    const Case cases[] = {
        {712, 491, "68.96%", "221 u.c.e.", "31.04%", QLineF(44, 40, 35, 55), QLineF(94, 40, 90, 55)},
        {712, 712, "100.00%", "0 u.c.e.", "0.00%", QLineF(60, 40, 35, 55), QLineF(110, 40, 90, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pct);
        ClassesDessin k;
        k.totalUce = c.total;
        k.uceClassees = c.classees;
        EnregistreurDessin dev(QSize(118, 95));
        QString texte;
        {
            QPainter p(&dev);
            texte = dessinerClassees(p, k);
        }
        EXPECT_EQ(texte, QString::fromUtf8(c.pct));
        struct Place {
            QString texte;
            int x, y;
        };
        const Place places[] = {{QStringLiteral("Total u.c.e."), 15, 7},
                                {QStringLiteral(" (%1)").arg(c.total), 73, 6},
                                {QString::fromUtf8("Classées"), 15, 52},
                                {QStringLiteral("%1 u.c.e.").arg(c.classees), 14, 65},
                                {QString::fromUtf8(c.pct), 15, 78},
                                {QString::fromUtf8("Eliminées"), 70, 52},
                                {QString::fromUtf8(c.elimines), 69, 65},
                                {QString::fromUtf8(c.pctElimines), 70, 78}};
        for (const Place& pl : places) {
            const TraceDessin* t = dev.texte(pl.texte);
            ASSERT_NE(t, nullptr) << pl.texte.toStdString();
            EXPECT_EQ(t->rect.left(), pl.x) << pl.texte.toStdString();
            EXPECT_EQ(haut(*t), pl.y) << pl.texte.toStdString();
        }
        EXPECT_EQ(lignes(dev, Qt::black), (std::vector<QLineF>{c.versClassees, c.versElimines}));
    }
    // No u.c.e. known (their table unreadable): no division by zero, and a
    // question mark rather than a share of 0.
    EnregistreurDessin dev(QSize(118, 95));
    QPainter p(&dev);
    EXPECT_EQ(dessinerClassees(p, ClassesDessin{}), QStringLiteral("?"));
    p.end();
    EXPECT_EQ(lignes(dev, Qt::black), (std::vector<QLineF>{QLineF(10, 40, 35, 55), QLineF(60, 40, 90, 55)}));
}

TEST_F(Synthese, SmallFactorMapRecorded) {
    ouvrirTraitement("121", "d");
    const rirazuz::MiniatureDonnees& m = page().miniature();
    ASSERT_TRUE(m.dessinable);
    EnregistreurDessin dev(QSize(81, 76));
    {
        QPainter p(&dev);
        dessinerMiniature(p, 81, 76, m);
    }
    const QColor gris(128, 128, 128);
    EXPECT_EQ(lignes(dev, gris), (std::vector<QLineF>{QLineF(5, 38, 79, 38), QLineF(79, 38, 71, 36),
                                                      QLineF(79, 38, 71, 40), QLineF(40, 71, 40, 2),
                                                      QLineF(40, 2, 38, 10), QLineF(40, 2, 42, 10)}));
    struct Place {
        const char* texte;
        int x, y;
    };
    for (const Place pl : {Place{"1", 74, 20}, Place{"26 %", 61, 42}, Place{"2", 31, 2}, Place{"19 %", 45, 2}}) {
        const TraceDessin* t = dev.texte(QString::fromUtf8(pl.texte));
        ASSERT_NE(t, nullptr) << pl.texte;
        EXPECT_EQ(t->rect.left(), pl.x) << pl.texte;
        EXPECT_EQ(haut(*t), pl.y) << pl.texte;
    }
    // One curve of 79 points per class, in the class's colour, centred
    // where the axes cross.
    const auto courbes = dev.de(G::Polygone);
    ASSERT_EQ(courbes.size(), 7u);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_EQ(courbes[k].stylo, couleurDeClasse(static_cast<int>(k) + 1));
        ASSERT_EQ(courbes[k].points.size(), 79);
        const rirazuz::PointCourbe& e = m.enveloppes[k][0];
        EXPECT_EQ(courbes[k].points[0], QPointF(static_cast<int>(40 + e.x * m.echelle),
                                                static_cast<int>(38 - e.y * m.echelle)));
    }
}

// ---------------------------------------------------------------- printing

TEST_F(Synthese, PrintedPageRecorded) {
    ouvrirTraitement("121", "d");
    PageImprimee d;
    d.lignes = rirazuz::LireDendrogrammeFichier(corpus + "&&_0/C_Dendro.121", Genre::Double,
                                                rirazuz::RegleArbre::Impression)
                   .lignes;
    d.classes = page().classes();
    d.miniature = page().miniature();
    d.texteClassees = page().texteClassees();
    d.traitement = QStringLiteral("1.2.1");
    d.entete = QStringLiteral("Corpus : corpus.txt");
    // A page of the design's own size at 300 dpi: one unit, one dot.
    EnregistreurDessin dev(QSize(3969, 2880));
    {
        QPainter p(&dev);
        DessinerSynthese(p, QSize(3969, 2880), 300, d);
    }
    struct Place {
        const char* texte;
        int x, y;
    };
    const Place places[] = {
        {"TRAITEMENT 1.2.1", 1850, 70},
        {"Partitionnement du corpus", 400, 1970},
        {"Répartition des u.c.e. classées", 1280, 1970},
        {"Répartition en secteurs des u.c.e. classées", 2150, 1970},
        {"Analyse factorielle des correspondances", 3150, 1970},
        {"Total u.c.e.", 450, 2230},
        {"Classées", 325, 2525},
        {"491 u.c.e.", 325, 2575},
        {"68.96%", 325, 2625},
        {"221 u.c.e.", 700, 2575},
        {"Classe 1 : 65 u.c.e. soit 13%", 1400, 2220},
        {"Corpus : corpus.txt", 1450, 2825},
        {"26 %", 3830, 2465},
    };
    for (const Place& pl : places) {
        const TraceDessin* t = dev.texte(QString::fromUtf8(pl.texte));
        ASSERT_NE(t, nullptr) << pl.texte;
        EXPECT_EQ(t->rect.left(), pl.x) << pl.texte;
        EXPECT_EQ(haut(*t), pl.y) << pl.texte;
    }
    // Seven classes: B = 190, A = (9 - 7) x 190; the first leaf at 570,
    // its forms under it from its best khi2.
    const TraceDessin* formes = dev.texte(QStringLiteral("Formes"));
    ASSERT_NE(formes, nullptr);
    EXPECT_EQ(formes->rect.left(), 570 - 190);
    const QString premiere = page().classes().classe(1)->formes.front().first;
    const TraceDessin* forme = dev.texte(premiere);
    ASSERT_NE(forme, nullptr);
    EXPECT_EQ(forme->rect.left(), 570 - 190);
    // The frames: eight boxes of the lower band, the title's and the tree's.
    // The page as a sheet of 150 dpi shows, for a person to look at.
    QImage feuille(1754, 1240, QImage::Format_RGB32);
    {
        QPainter p(&feuille);
        DessinerSynthese(p, feuille.size(), 150, d);
    }
    QLabel vue;
    vue.setPixmap(QPixmap::fromImage(feuille));
    vue.resize(feuille.size());
    saveScreenshot("rirazuz_synthesis_print.png", &vue);

    EXPECT_EQ(dev.de(G::Rectangle).size() - 1 /* the white page */ - 3 /* bars */ - 7 /* class boxes */ -
                  1 /* bar above the root */,
              10u);
}

TEST_F(Synthese, PrintedIntoAPdfLeavesTheScreen) {
    ouvrirTraitement("121", "d");
    const qint64 image = page().Image1()->pixmap().cacheKey();
    const int grilles = static_cast<int>(fenetre->findChildren<QTableWidget*>().size());
    const QString ligne = fenetre->findChild<QListWidget*>(QStringLiteral("Listeclasses"))->item(0)->text();
    const std::string pdf = tmp.path("synthese.pdf");
    dialogues.choisirFichier(QString::fromStdString(pdf));
    fenetre->Imprimer1Click();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string octets = fsx::read_file(pdf).bytes;
    EXPECT_EQ(octets.substr(0, 5), "%PDF-");
    EXPECT_NE(octets.find("/Count 1"), std::string::npos);
    EXPECT_EQ(page().Image1()->pixmap().cacheKey(), image);
    EXPECT_EQ(static_cast<int>(fenetre->findChildren<QTableWidget*>().size()), grilles);
    EXPECT_EQ(fenetre->findChild<QListWidget*>(QStringLiteral("Listeclasses"))->item(0)->text(), ligne);
    EXPECT_EQ(grille(QStringLiteral("pres4"))->rowCount(), 23);

    // Cancelled: nothing printed.
    std::filesystem::remove(pdf);
    fenetre->Imprimer1Click();
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // A file that cannot be made is said with its cause by the dialog,
    // which stays open for another name.
    dialogues.effacer();
    dialogues.choisirFichier(QString::fromStdString(tmp.path("absent/synthese.pdf")));
    fenetre->Imprimer1Click();
    ASSERT_EQ(dialogues.appels.size(), 2u);
    EXPECT_EQ(dialogues.appels[1].genre, ScriptedDialogService::Appel::Message);
    EXPECT_TRUE(dialogues.appels[1].texte.contains(u8("« synthese.pdf » ne peut pas être écrit : le dossier")) &&
                dialogues.appels[1].texte.contains(u8("n'existe pas")))
        << dialogues.appels[1].texte.toStdString();
    EXPECT_FALSE(std::filesystem::exists(tmp.path("absent")));
}

// In a folder without seals (analysed before they existed) a dendrogram of
// another analysis of the corpus may stay beside this one's profiles. Its
// classes are not the profiles' ones: the page and the CDH window name it
// as damage and draw no tree of it; the page shows the profiles' classes,
// none more.
TEST_F(Synthese, ADendrogramWhoseClassesAreNotTheProfilesIsDamage) {
    struct Case {
        const char* nom;
        std::function<std::string(const std::string& propre, const std::string& autre)> dendrogramme;
        const char* defaut;  // the start of what is wrong, as the boxes name it
    };
    const Case cases[] = {
        {"another analysis's tree of 7 classes", [](const std::string&, const std::string& autre) { return autre; },
         "arbre 1 : 7 classes, le fichier des profils en compte 4)"},
        {"a class drawn with other u.c.e.",
         [](const std::string& propre, const std::string&) {
             std::string t = propre;
             const std::size_t p = t.find(" Cl. 1 (");
             if (p != std::string::npos) t.replace(p + 8, 4, " 999");
             return t;
         },
         "arbre 1 : classe 1 de 999 u.c.e., le fichier des profils lui en donne "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nom);
        TearDown();
        dialogues.effacer();
        corpus = rirazuz::resultats::copierCorpus(tmp, std::string("sans sceaux ") + c.nom);
        sansSceaux();
        const std::string dendrogramme = corpus + "&&_0/C_Dendro.111";
        const std::string propre = lireFichier(dendrogramme);
        ASSERT_TRUE(fsx::replace_file(dendrogramme, c.dendrogramme(propre, lireFichier(corpus + "&&_0/C_Dendro.121"))));
        ouvrirTraitement("111", "s");
        ASSERT_TRUE(session->ouvert);
        ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
        EXPECT_TRUE(dialogues.appels[0].texte.startsWith(u8("Le dendrogramme est endommagé (") + u8(c.defaut)))
            << dialogues.appels[0].texte.toStdString();
        EXPECT_TRUE(dialogues.appels[0].texte.endsWith(u8("Fichier : C_Dendro.111")))
            << dialogues.appels[0].texte.toStdString();
        // The profiles' four classes, in class order, without branches.
        EXPECT_TRUE(page().lignesArbre().empty());
        std::vector<int> classes;
        for (const FeuilleDessin& f : page().feuilles()) classes.push_back(f.classe);
        EXPECT_EQ(classes, (std::vector<int>{1, 2, 3, 4}));
        if (&c == cases) saveScreenshot("rirazuz_synthesis_foreign_tree.png", fenetre.get());

        // The CDH window (F2) says so too and draws no tree, lying or
        // standing.
        dialogues.effacer();
        QTest::keyClick(fenetre.get(), Qt::Key_F2);
        QApplication::processEvents();
        auto* cdh = dynamic_cast<TForm17*>(fenetre->vue(rirazuz::Commande::CDH));
        ASSERT_TRUE(cdh && cdh->isVisible());
        ASSERT_EQ(dialogues.appels.size(), 1u) << dialogues.messages().join("|").toStdString();
        EXPECT_TRUE(dialogues.appels[0].texte.startsWith(u8("Le dendrogramme est endommagé (") + u8(c.defaut)))
            << dialogues.appels[0].texte.toStdString();
        EXPECT_TRUE(cdh->dispositionHorizontale().arbres.empty() ||
                    cdh->dispositionHorizontale().arbres[0].rangees.empty());
        if (&c == cases) saveScreenshot("rirazuz_cdh_foreign_tree.png", cdh);
        // A second trigger of the item stands the tree up.
        findControl<QAction>(cdh, "Vertical1")->trigger();
        findControl<QAction>(cdh, "Vertical1")->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(cdh->vertical());
        EXPECT_TRUE(cdh->dispositionVerticale().arbres.empty() ||
                    cdh->dispositionVerticale().arbres[0].classes.empty());
        cdh->close();
    }
}

}  // namespace
