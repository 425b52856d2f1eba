// The synthesis page of the main window on the real result folders (double
// and simple classifications, cross-sort): the tree's places, the leaf pies,
// the forms of each class, the class lines; the drawings recorded (tree,
// bar, small map, printed page); the printed page in a PDF, which leaves
// the screen as it was.
#include "viewer_testing.h"

#include "class_colours.h"
#include "recording_painter.h"
#include "synthesis_drawing.h"
#include "synthesis_page.h"

#include "platform/files.h"
#include "text_lines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTableWidget>

#include <filesystem>
#include <fstream>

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

// The top of a recorded text (texts are placed by their top-left corner).
int haut(const TraceDessin& t) { return static_cast<int>(t.rect.top()) - QFontMetrics(t.police).ascent(); }

std::vector<std::pair<int, int>> placesFeuilles(const PageSynthese& p) {
    std::vector<std::pair<int, int>> v;
    for (const FeuilleDessin& f : p.feuilles()) v.emplace_back(f.x, f.classe);
    return v;
}

// ---------------------------------------------------------------- the page of each kind

TEST_F(Synthese, DoubleClassification) {
    ouvrirTraitement("121", "d");
    EXPECT_TRUE(dialogues.appels.empty()) << dialogues.messages().join("|").toStdString();
    // Thirteen rows, leaves in tree order; adjacent leaves 6 and 4 a step apart.
    ASSERT_EQ(page().lignesArbre().size(), 13u);
    EXPECT_EQ(page().pasArbre(), 65);
    EXPECT_EQ(page().Image1()->width(), 16 * 65 + 5);
    EXPECT_EQ(placesFeuilles(page()), (std::vector<std::pair<int, int>>{
                                          {70, 1}, {200, 3}, {330, 2}, {460, 5}, {655, 7}, {785, 6}, {915, 4}}));
    for (const FeuilleDessin& f : page().feuilles()) EXPECT_EQ(f.y, 90 + 55);
    ASSERT_TRUE(page().geometrie().ordonneeRacine);
    EXPECT_EQ(*page().geometrie().ordonneeRacine, 110 - 68);
    EXPECT_EQ(page().texteClassees(), QStringLiteral("68.96%"));
    EXPECT_EQ(page().pourcentagesClasses(), (std::vector<int>{14, 11, 18, 16, 10, 24, 7}));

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
    EXPECT_EQ(liste->item(0)->text().toStdString(), "Classe  1      65 u.c.e.14%");
    EXPECT_EQ(liste->item(5)->text().toStdString(), "Classe  6    120 u.c.e.24%");
    EXPECT_EQ(findControl<QLabel>(fenetre.get(), "l2")->text().toStdString(), "Classe  2      54 u.c.e.11%");

    // The small factor map: one curve per class.
    EXPECT_EQ(page().miniature().nombreEnveloppes, 7);
    EXPECT_FALSE(findControl<QLabel>(fenetre.get(), "afc")->pixmap().isNull());
    saveScreenshot("rirazuz_synthesis_double.png", fenetre.get());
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

TEST_F(Synthese, MissingDendrogramKeepsTheRest) {
    std::filesystem::remove(corpus + "&&_0/C_Dendro.121");
    ouvrirTraitement("121", "d");
    EXPECT_TRUE(page().lignesArbre().empty());
    EXPECT_TRUE(page().feuilles().empty());
    EXPECT_FALSE(page().Image1()->isVisible());
    EXPECT_EQ(fenetre->findChild<QListWidget*>(QStringLiteral("Listeclasses"))->count(), 7);
    EXPECT_EQ(page().texteClassees(), QStringLiteral("68.96%"));
}

TEST_F(Synthese, UnreadableListingIsSaid) {
    // A listing cut inside its tables.
    const std::string f = corpus + "&&_0/C3_AFC.121";
    const std::string octets = *rirazuz::readBytes(f);
    std::ofstream(f, std::ios::binary | std::ios::trunc)
        << octets.substr(0, octets.find(" Tableau des contributions des lignes"));
    ouvrirTraitement("121", "d");
    ASSERT_EQ(dialogues.appels.size(), 1u);
    EXPECT_EQ(dialogues.appels[0].titre, QStringLiteral("Erreur fichier"));
    EXPECT_TRUE(dialogues.appels[0].texte.startsWith(QStringLiteral("Fichier d'Afc illisible")));
    EXPECT_EQ(page().miniature().nombreEnveloppes, 0);
}

}  // namespace
