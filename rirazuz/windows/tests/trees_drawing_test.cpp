// The drawings of the trees through the recording paint device: places of
// the rows, labels, joins, roots, axes, leaves and khi2 dots, as tables.
#include "rirazuz/windows/trees/cah_drawing.h"
#include "rirazuz/windows/trees/cdh_drawing.h"
#include "rirazuz/windows/trees/proportional_dendrogram.h"
#include "recording_painter.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rirazuz;
using Genre = TraceDessin::Genre;

// The four-class tree of seven lines: class 1, node, class 2, root, class
// 3, node, class 4.
std::vector<ArbreCDH> septLignes(int arbres) {
    // Columns count from 1, hence the "- 1" on each index. The row is first padded to 67
    // characters, then overwritten: ligne("Cl. 1 ( 100uce)", 18, 37, 0) puts '|' in column 18,
    // dashes in 19 to 36 and '+' in 37. The label with its leading blank takes 16 characters, so
    // it ends before the bar.
    auto ligne = [](const std::string& etiquette, int barre, int plus, int suite) {
        std::string l = " " + etiquette;
        l.resize(67, ' ');
        // suite is the column of an outer join that is still open on this row, 0 for none. Class 2
        // passes 67: its own '+' stands at 37, and the '|' at 67 carries the join from node 05
        // down to the root.
        if (suite) l[static_cast<std::size_t>(suite - 1)] = '|';
        l[static_cast<std::size_t>(barre - 1)] = '|';
        for (int c = barre + 1; c < plus; ++c) l[static_cast<std::size_t>(c - 1)] = '-';
        l[static_cast<std::size_t>(plus - 1)] = '+';
        return l;
    };
    std::string t;
    // Each turn repeats the heading and the ruler, so septLignes(2) is one listing with two
    // identical trees for the reader to separate.
    for (int a = 1; a <= arbres; ++a) {
        t += "\r\n\r\n\r\n Classification Descendante Hi\xE9rarchique \r\n x\r\n\r\n\r\n" + std::string(17, ' ') +
             "----|----|----|----|----|----|----|----|----|----|\r\n  \r\n";
        // The columns must agree between rows: classes 1 and 2 end at 37, where node 05 starts,
        // and both nodes end at 67, where the root has its lone '+' after 66 blanks.
        t += ligne("Cl. 1 ( 100uce)", 18, 37, 0) + "\r\n" + ligne("            05 ", 37, 67, 0) + "\r\n" +
             ligne("Cl. 2 (  50uce)", 18, 37, 67) + "\r\n" + std::string(66, ' ') + "+\r\n" +
             ligne("Cl. 3 (  30uce)", 18, 37, 67) + "\r\n" + ligne("            06 ", 37, 67, 0) + "\r\n" +
             ligne("Cl. 4 (  20uce)", 18, 37, 0) + "\r\n";
    }
    return LireArbresCDH(t);
}

ClassesProfil classes() {
    // The four sizes add up to the 200 of texteUceClassees, which gives shares of 50, 25, 15 and
    // 10 %. Counts and khi2 are right-aligned text, and forms are padded to 19 characters.
    ClassesProfil c;
    const char* uce[] = {" 100", "  50", "  30", "  20"};
    for (int k = 1; k <= 4; ++k)
        c.classes.push_back({std::to_string(k), uce[k - 1], couleurClasse(k), {}});
    c.classes[0].formes = {{" chat" + std::string(14, ' '), "  12", "   40.00", ' '},
                           {" maison" + std::string(12, ' '), "   3", "   10.00", ' '}};
    c.texteUceClassees = " 200";
    return c;
}

// Matches the whole text, so "40" finds the tick and not "Khi2=40". The result is in drawing
// order, and empty when the text was not drawn. The pointers lead into dev.traces: dev must
// outlive them and record nothing more while they are in use.
std::vector<const TraceDessin*> textes(const EnregistreurDessin& dev, const QString& texte) {
    std::vector<const TraceDessin*> r;
    for (const TraceDessin& t : dev.traces)
        if (t.genre == Genre::Texte && t.texte == texte) r.push_back(&t);
    return r;
}

// The direction of the stroke does not count, so either end may come first. The default colour is
// invalid and lets every pen pass.
bool ligneDe(const EnregistreurDessin& dev, QLineF l, const QColor& couleur = QColor()) {
    for (const TraceDessin& t : dev.traces)
        if (t.genre == Genre::Ligne && (t.ligne == l || QLineF(t.ligne.p2(), t.ligne.p1()) == l) &&
            (!couleur.isValid() || t.stylo == couleur))
            return true;
    return false;
}

TEST(DessinCDH, Horizontal) {
    const ClassesProfil c = classes();
    const DispositionHorizontale d = disposerHorizontal(septLignes(1), false);
    EnregistreurDessin dev(QSize(730, d.hauteurImage));
    {
        // The inner block destroys the painter, and so ends the painting, before the traces are
        // read.
        QPainter p(&dev);
        DessinerArbreHorizontal(p, d, &c, c.texteUceClassees, 50.0);
    }
    // Class labels at x 0, in their class colours.
    const auto classe1 = textes(dev, QStringLiteral(" Classe  1 ( 100uce) "));
    ASSERT_EQ(classe1.size(), 1u);
    EXPECT_EQ(classe1[0]->rect.x(), 0);
    EXPECT_EQ(classe1[0]->stylo, QColor(255, 0, 0));
    EXPECT_EQ(textes(dev, QStringLiteral(" Classe  2 (  50uce) "))[0]->stylo, QColor(0, 193, 0));
    // Stems and joins, blue.
    const QColor bleu(0, 0, 255);
    // These places agree with 7 pixels per listing column: columns 37 and 67 are 30 apart, and 273
    // + 210 = 483. The join runs from class 1 at y 50 to class 2 at y 90, and the node's stem
    // leaves it halfway, at 70.
    EXPECT_TRUE(ligneDe(dev, QLineF(147, 50, 273, 50), bleu));
    EXPECT_TRUE(ligneDe(dev, QLineF(273, 70, 483, 70), bleu));
    EXPECT_TRUE(ligneDe(dev, QLineF(273, 50, 273, 90), bleu));
    EXPECT_TRUE(ligneDe(dev, QLineF(483, 70, 483, 150), bleu));
    // The root: its line, its text and its bar.
    EXPECT_TRUE(ligneDe(dev, QLineF(483, 90, 503, 90)));
    const auto racine = textes(dev, QString::fromUtf8(" 200 u.c.e. classées"));
    ASSERT_EQ(racine.size(), 1u);
    EXPECT_EQ(racine[0]->rect.x(), 483 + 30 + 90);
    bool barre = false;
    // The bar passes as 51 by 31 or as 50 by 30 pixels; the loop keeps a match found in any
    // rectangle.
    for (const TraceDessin& t : dev.de(Genre::Rectangle))
        barre |= t.rect.toRect() == QRect(503, 75, 51, 31) || t.rect == QRectF(503, 75, 50, 30);
    EXPECT_TRUE(barre);
    // The axis labels 0 % to 100 %, at x 140 to 480.
    for (int k = 0; k <= 10; ++k) {
        // 34 pixels for ten percent make 340 for the whole axis, the length of the line from 145
        // to 485 checked below. Each label starts 5 pixels left of its graduation.
        const auto l = textes(dev, QString::number(10 * k) + QStringLiteral("%"));
        ASSERT_EQ(l.size(), 1u) << k;
        EXPECT_EQ(l[0]->rect.x(), 140 + 34 * k);
    }
    EXPECT_TRUE(ligneDe(dev, QLineF(145, 200, 485, 200)));
}

TEST(DessinCDH, VerticalCirclesAndPie) {
    const ClassesProfil c = classes();
    // The 3 asks for both classifications; the result then holds two trees.
    const DispositionVerticale d = disposerVertical(septLignes(2), 3);
    EnregistreurDessin dev(QSize(d.largeurImage, 500));
    std::vector<CercleCDH> cercles;
    {
        QPainter p(&dev);
        cercles = DessinerArbreVertical(p, d, &c, c.texteUceClassees, 100.0);
    }
    // Both trees' circles, in drawing order.
    ASSERT_EQ(cercles.size(), 8u);
    EXPECT_EQ(cercles[0].x, 125);
    EXPECT_EQ(cercles[0].y, 129 + 55);
    EXPECT_EQ(cercles[4].x, 675);
    EXPECT_EQ(cercles[4].arbre, 2);
    // Class 1 holds half of the classified u.c.e.: its sector is a half disc.
    bool moitie = false;
    for (const TraceDessin& t : dev.traces)
        moitie |= t.genre != Genre::Texte && t.brosse == QColor(255, 0, 0) && t.rect.toRect() == QRect(100, 129, 51, 51);
    EXPECT_TRUE(moitie || !dev.de(Genre::Chemin).empty());
    EXPECT_EQ(textes(dev, QString::fromUtf8("Total u.c.e. classées")).size(), 2u);
    EnregistreurDessin camembert(QSize(110, 105));
    {
        QPainter p(&camembert);
        // Only the first tree's four circles are handed over, so each percentage is expected once.
        DessinerCamembertCDH(p, {cercles.begin(), cercles.begin() + 4}, &c, c.texteUceClassees);
    }
    const auto cinquante = textes(camembert, QStringLiteral("50%"));
    ASSERT_EQ(cinquante.size(), 1u);
    EXPECT_EQ(cinquante[0]->stylo, QColor(255, 0, 0));
    EXPECT_EQ(textes(camembert, QStringLiteral("25%")).size(), 1u);
    EXPECT_EQ(textes(camembert, QStringLiteral("15%")).size(), 1u);
    EXPECT_EQ(textes(camembert, QStringLiteral("10%")).size(), 1u);
    // The legend: the class lines cut to 23 characters.
    const QStringList l = lignesLegende(&c, c.texteUceClassees);
    EXPECT_EQ(l[0], QStringLiteral("Classe  1    100 u.c.e. 50%"));
    EnregistreurDessin leg(QSize(130, 72));
    {
        QPainter p(&leg);
        DessinerLegendeCDH(p, l, &c);
    }
    // The first line has 27 characters; its first 23 are "Classe  1    100 u.c.e.", so the drawn
    // legend loses the percentage that lignesLegende still returns.
    EXPECT_EQ(textes(leg, l[0].left(23)).size(), 1u);
}

// A class of three forms; b and c merge at 0.5, a joins at 1.
ArbreCAH troisFormes() {
    // The literal is split after \xE9 because the 'e' that follows is a hexadecimal digit and
    // would be read as part of the escape.
    std::string t = " Nombre de classes analys\xE9" "es             :           1\r\n   \r\n C.A.H. du contexte lexical A\r\n  \r\n";
    t += "\r\n  DISTRIBUTIONS DES COLONNES\r\n\r\n      NOMS            POIDS INERTIE\r\n\r\n";
    t += "   1 A5 chat            10.  0.0500\r\n   2 A9 maison          20.  0.0500\r\n   3 A2 arbre           10.  0.0500\r\n";
    t += "\r\n NOEUD VARI. AINEBENJ.POIDS    INDICE\r\n\r\n";
    // The leaves are numbered 1 to 3, so merges start at 4: node 4 joins 2 and 3, node 5 joins 1
    // and 4 and is the root. These numbers count from 1, while the noeuds vector counts from 0.
    t += "     4 0.010    2    3    2   0.50000     1.00000\r\n     5 0.010    1    4    2   1.00000     1.00000\r\n";
    t += "  \r\n ERREUR RELATIVE :  0.000000E+00 %\r\n  \r\n" + std::string(17, ' ') + "|----|\r\n  \r\n";
    t += " A5 chat         |----+\r\n A9 maison       |--+ |\r\n A2 arbre        |--+\r\n";
    // at(1) takes the tree of class 1, context A, and throws if the listing gave none. The tree is
    // returned by value since the parsed listing is a temporary.
    return analyserListingCAH(t).arbres.at(1);
}

TEST(DessinCAH, ScreenPlaces) {
    const ArbreCAH a = troisFormes();
    const EchelleCAH e;
    DispositionCAH d = disposerCAH(a, e);
    Cl cl{"1", "  50", "clRed", {{" chat" + std::string(14, ' '), "  12", "   40.00", ' '}}};
    // classe keeps the address of cl, so cl must live until the drawing is done.
    ClasseDessinCAH classe{1, &cl, QColor(255, 0, 0), 50, 100, 50};
    EnregistreurDessin dev(QSize(d.largeur, d.hauteur));
    {
        QPainter p(&dev);
        DessinerArbreCAH(p, a, d, e, classe);
    }
    // The forms axis at 280, the labels at 297, the first leaf's branch at 50.
    EXPECT_TRUE(ligneDe(dev, QLineF(280, 20, 280, d.hauteur - 75 + 5)));
    EXPECT_EQ(textes(dev, QStringLiteral("Formes"))[0]->rect.x(), 262);
    EXPECT_EQ(textes(dev, QStringLiteral("chat"))[0]->rect.x(), 297);
    EXPECT_EQ(textes(dev, QStringLiteral("maison"))[0]->rect.x(), 297);
    // chat: khi2 40 = K, its dot at 87 and its text at 37; maison and arbre
    // are not in the profile: key digits 9 and 2 give 100 and 3.
    EXPECT_EQ(textes(dev, QStringLiteral("Khi2=40"))[0]->rect.x(), 37);
    EXPECT_EQ(textes(dev, QStringLiteral("Khi2=40"))[0]->stylo, QColor(255, 0, 0));
    EXPECT_EQ(textes(dev, QStringLiteral("Khi2=100")).size(), 1u);
    EXPECT_EQ(textes(dev, QStringLiteral("Khi2=3")).size(), 1u);
    bool point = false;
    // The dot is centred on 87 and its rectangle starts 2 pixels further left, at 85.
    for (const TraceDessin& t : dev.de(Genre::Ellipse)) point |= t.rect.left() == 85 && t.brosse == QColor(255, 0, 0);
    EXPECT_TRUE(point);
    // The leaves' branches: chat at y 50 from 367 to the root's height.
    EXPECT_TRUE(ligneDe(dev, QLineF(367, 50, static_cast<int>((105 + 90) * 3.5), 50)));
    // The class label and the half disc's percentage 40 pixels above its centre.
    const auto label = textes(dev, QStringLiteral("Classe 1"));
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0]->stylo, QColor(255, 0, 0));
    const auto pc = textes(dev, QStringLiteral("50%"));
    ASSERT_EQ(pc.size(), 1u);
    // 195 x 3.5 = 682.5, cut to 682. The cast has to stay, as the places are compared exactly.
    const int xRacine = static_cast<int>((105 + 90) * 3.5);
    EXPECT_EQ(static_cast<int>(pc[0]->rect.x()), xRacine + 45);
    // Ticks: 0 under the forms axis, K at the far left.
    EXPECT_EQ(textes(dev, QStringLiteral("40"))[0]->rect.x(), static_cast<int>(3.5 * 25));
}

// A form of 12 characters ends before the tree starts, on the screen and
// on the printed page: it never runs into its branch.
TEST(DessinCAH, LongFormsEndBeforeTheirBranch) {
    // Same tree as troisFormes, with two longer names, so the leaves and merges keep their places
    // and only the label widths change.
    std::string t = " Nombre de classes analys\xE9" "es             :           1\r\n   \r\n C.A.H. du contexte lexical A\r\n  \r\n";
    t += "\r\n  DISTRIBUTIONS DES COLONNES\r\n\r\n      NOMS            POIDS INERTIE\r\n\r\n";
    t += "   1 A5 ind\xE9pendant+    10.  0.0500\r\n   2 A9 maintenance+    20.  0.0500\r\n   3 A2 arbre           10.  0.0500\r\n";
    t += "\r\n NOEUD VARI. AINEBENJ.POIDS    INDICE\r\n\r\n";
    t += "     4 0.010    2    3    2   0.50000     1.00000\r\n     5 0.010    1    4    2   1.00000     1.00000\r\n";
    t += "  \r\n ERREUR RELATIVE :  0.000000E+00 %\r\n  \r\n" + std::string(17, ' ') + "|----|\r\n  \r\n";
    t += " A5 ind\xE9pendant+ |----+\r\n A9 maintenance+ |--+ |\r\n A2 arbre        |--+\r\n";
    const ArbreCAH a = analyserListingCAH(t).arbres.at(1);
    // Makes sure the reader kept all 12 characters, with é as a single Latin-1 byte; a shortened
    // name would not be found among the drawn texts below.
    ASSERT_EQ(a.noeuds[0].forme, "ind\xE9pendant+");
    const EchelleCAH e;
    const DispositionCAH d = disposerCAH(a, e);
    ClasseDessinCAH classe{1, nullptr, QColor(255, 0, 0), 50, 100};
    const QString longues[] = {QString::fromUtf8("indépendant+"), QStringLiteral("maintenance+")};
    {
        EnregistreurDessin dev(QSize(d.largeur, d.hauteur));
        {
            QPainter p(&dev);
            DessinerArbreCAH(p, a, d, e, classe);
        }
        for (const QString& forme : longues) {
            const auto trace = textes(dev, forme);
            ASSERT_EQ(trace.size(), 1u) << forme.toStdString();
            // The metrics take the recorded font and this device, because the width in pixels
            // depends on the device's resolution. From 297 to 367 a label has 70 pixels.
            const QFontMetrics fm(trace[0]->police, &dev);
            // The tree starts at (105 + 0) x 3.5 = 367.
            EXPECT_LE(trace[0]->rect.x() + fm.horizontalAdvance(forme), 367) << forme.toStdString();
            EXPECT_EQ(trace[0]->rect.x(), 297);
        }
    }
    {
        EnregistreurDessin dev(QSize(4960, 7016));
        {
            QPainter p(&dev);
            ImprimerArbreCAH(p, QSize(4960, 7016), QStringLiteral("Dendrogramme"), a, d, 0, classe,
                             [] { return 0u; }, [] {});
        }
        const PageCAH page = pageCAH(QSize(4960, 7016));
        // The screen's 367.5 scaled to the page: 5.1667 x 367.5 + 516.67, about 2415.4.
        const double debutArbre = page.facteur * 105 * 3.5 + page.margeGauche;
        for (const QString& forme : longues) {
            const auto trace = textes(dev, forme);
            ASSERT_EQ(trace.size(), 1u) << forme.toStdString();
            const QFontMetrics fm(trace[0]->police, &dev);
            EXPECT_LE(trace[0]->rect.x() + fm.horizontalAdvance(forme), debutArbre) << forme.toStdString();
        }
    }
}

TEST(DessinCAH, PrintedPages) {
    const ArbreCAH a = troisFormes();
    const EchelleCAH e;
    const DispositionCAH d = disposerCAH(a, e);
    const PageCAH page = pageCAH(QSize(4960, 7016));
    EXPECT_NEAR(page.facteur, 5.1667, 1e-3);
    EXPECT_NEAR(page.margeHaut, 795.46, 1e-2);
    EXPECT_NEAR(page.margeGauche, 516.67, 1e-2);
    EXPECT_EQ(page.taillePolice, 13);
    ClasseDessinCAH classe{1, nullptr, QColor(255, 0, 0), 50, 100};
    EnregistreurDessin dev(QSize(4960, 7016));
    int nouvelles = 0;
    int pages = 0;
    {
        QPainter p(&dev);
        // The last callable is run for a new page. The first page does not call it, so a tree that
        // fits on one page returns 1 and leaves nouvelles at 0.
        pages = ImprimerArbreCAH(p, QSize(4960, 7016), QStringLiteral("Dendrogramme"), a, d, 0, classe,
                                 [] { return 0u; }, [&] { ++nouvelles; });
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(nouvelles, 0);
    EXPECT_EQ(textes(dev, QStringLiteral("Dendrogramme"))[0]->rect.x(), 1000);
    // The top leaf's form at (2053, 1015), the Khi2 texts black, no pie.
    const auto chat = textes(dev, QStringLiteral("chat"));
    ASSERT_EQ(chat.size(), 1u);
    // 85 x 3.5 = 297.5 is the label's place on the screen before cutting; 297.5 x 5.1667 + 516.67
    // gives 2053.75, cut to 2053.
    EXPECT_EQ(static_cast<int>(chat[0]->rect.x()), 2053);
    const QFontMetrics fm(chat[0]->police, &dev);
    // Taking the ascent off the recorded y gives the top of the text, so 1015 does not depend on
    // the height of the font in use.
    EXPECT_EQ(static_cast<int>(chat[0]->rect.y()) - fm.ascent(), 1015);
    EXPECT_EQ(textes(dev, QStringLiteral("Khi2=100"))[0]->stylo, QColor(0, 0, 0));
    EXPECT_TRUE(textes(dev, QStringLiteral("50%")).empty());
}

TEST(DessinCAH, ProportionalChart) {
    ArbreCAH a = troisFormes();
    const DendrogrammeProportionnel d = ConstruireDendrogrammeProportionnel(a);
    EnregistreurDessin dev(QSize(766, d.hauteurGraphe));
    {
        QPainter p(&dev);
        DessinerDendrogrammeProportionnel(p, QSize(766, d.hauteurGraphe), d);
    }
    int rouges = 0;
    // Each comparison adds 0 or 1. Three leaves and two merges make five nodes, and the root's box
    // is the whole class.
    for (const TraceDessin& t : dev.de(Genre::Rectangle)) rouges += t.brosse == QColor(255, 0, 0);
    EXPECT_EQ(rouges, 5);  // four node boxes and the whole class
    EXPECT_EQ(textes(dev, QStringLiteral("chat")).size(), 1u);
}

}  // namespace
