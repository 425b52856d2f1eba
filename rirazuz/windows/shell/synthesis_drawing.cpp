/*
 * Paints the synthesis drawings through a QPainter: a tree with a pie at each class leaf, a
 * percentage bar, a pie of the classes, a small factor map and a printed page that draws its own
 * version of them all. Each routine works from data already computed and leaves its last pen,
 * brush and font on the painter, so a caller that mixes drawings has to set its own again. Screen
 * routines use fixed pixel places, while the printed page scales design units to the device. The
 * leaf pies share a running angle: each starts where the one before stopped, so leaves must be
 * visited in row order.
 */
#include "synthesis_drawing.h"

#include "class_colours.h"
#include "rirazuz/core/shares.h"
#include "widgets/window_text.h"

#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

using rirazuz::LigneArbre;

// Linear search by class number, not by place in the vector; the first match wins. The pointer
// leads into `classes`, so it holds only while that vector is left unchanged, and callers must
// expect null for a number that is not there.
const ClasseDessin* ClassesDessin::classe(int numero) const {
    for (const ClasseDessin& c : classes)
        if (c.numero == numero) return &c;
    return nullptr;
}

double ClassesDessin::pourcentageClassees() const {
    return static_cast<double>(rirazuz::partPourCent(uceClassees, totalUce));
}

QFont policeSynthese(Police p, double points, bool gras, bool ecran) {
    // ArialEtroite has no family of its own: it is the sans-serif face with a condensed stretch,
    // so a request for it changes the width and not the design of the letters.
    QFont f(p == Police::Times ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    if (p == Police::ArialEtroite) f.setStretch(QFont::Condensed);
    // The system's fonts are wider than those of the design: a little
    // smaller on screen, so that the texts keep to their places.
    if (ecran)
        f.setPixelSize(static_cast<int>(std::lround(points * 1.2)));
    else
        f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

namespace {

constexpr double kDeuxPi = 2 * std::numbers::pi;

// A text whose top-left corner is at (x, y).
void texte(QPainter& p, int x, int y, const QString& t) {
    // drawText takes the baseline, while the places in this code are top-left corners, hence the
    // ascent added to y. The metrics are asked for the painter's own device, since the same font
    // has another height in dots on a printer than on a screen.
    p.drawText(x, y + QFontMetrics(p.font(), p.device()).ascent(), t);
}

// The pen and the font's colour are one in the design: a text is drawn with
// the pen.
void crayon(QPainter& p, const QColor& c, int largeur = 1) { p.setPen(QPen(c, largeur)); }

// The slice of the ellipse in `cadre` from angle a counterclockwise to b
// (radians).
void secteur(QPainter& p, const QRect& cadre, double a, double b) {
    // Qt counts pie angles in sixteenths of a degree, counterclockwise from three o'clock: a
    // quarter turn, pi/2, becomes 90 * 16 = 1440 and a full turn 5760.
    const int debut = static_cast<int>(std::lround(a * 180.0 / std::numbers::pi * 16.0));
    const int etendue = static_cast<int>(std::lround((b - a) * 180.0 / std::numbers::pi * 16.0));
    // A slice that rounds to nothing, such as that of a class without units, is left out
    // altogether, outline included.
    if (etendue != 0) p.drawPie(cadre, debut, etendue);
}

// The pie of a leaf of the tree in `cadre`: from angle a, the class's share
// of the classified units in its colour (none for an unknown class, drawn
// black), then the rest of the turn in white; a moves past the share.
void drawLeafPie(QPainter& p, const QRect& cadre, const ClasseDessin* cl, long long uceClassees, double& a) {
    // With 25 units out of 100 and a = 0, b is pi/2: a quarter in colour, then white from b round
    // to a + 2 pi. Without a class or without classified units b stays at a, the first slice is
    // skipped and the white one takes the whole turn.
    const double b = uceClassees > 0 && cl
                         ? a + static_cast<double>(cl->effectif) * kDeuxPi / static_cast<double>(uceClassees)
                         : a;
    p.setBrush(cl ? cl->couleur : QColor(Qt::black));
    secteur(p, cadre, a, b);
    p.setBrush(Qt::white);
    secteur(p, cadre, b, a + kDeuxPi);
    // Handed back through the reference, so that the next leaf's share begins here. Callers start
    // at 0 and pass the same variable for the leaves of one tree.
    a = b;
}

QString chiffres(long long n) { return QString::number(n); }
// The u.c.e. of the corpus are unknown when their table was unreadable: a
// question mark, never a share of 0.
bool totalConnu(const ClassesDessin& c) { return c.totalUce > 0; }
// The share of `partie` among the u.c.e. of the corpus, as the report
// writes it.
QString partTexte(const ClassesDessin& c, long long partie) {
    // `u8` followed by a parenthesis is a function call here, not the prefix of a literal. The
    // test on the total comes first, so an unknown corpus size never reaches the computation of
    // the share.
    return totalConnu(c) ? u8(rirazuz::textePartDecimale(partie, c.totalUce)) + u8("%") : u8("?");
}
QString eliminees(const ClassesDessin& c) {
    // With 120 units in the corpus and 100 classified this gives "20"; the difference means
    // nothing while the total is unknown, hence the question mark.
    return totalConnu(c) ? chiffres(c.totalUce - c.uceClassees) : u8("?");
}

// The page's curves are drawn with their first 79 points.
constexpr int kPointsTraces = 79;

}  // namespace

// ---------------------------------------------------------------- the tree

std::vector<FeuilleDessin> dessinerArbre(QPainter& p, const std::vector<LigneArbre>& lignes,
                                         const rirazuz::GeometrieArbre& g, const ClassesDessin& c) {
    std::vector<FeuilleDessin> feuilles;
    p.setFont(policeSynthese(Police::Arial, 8));
    double a = 0;
    // Row u and rank u describe the same line of the tree; the loop ends with the shorter of the
    // two lists.
    for (std::size_t u = 0; u < lignes.size() && u < g.rangs.size(); ++u) {
        const auto& r = g.rangs[u];
        const int x = r.x, y = r.y;
        if (lignes[u].branche != 0) {
            crayon(p, Qt::blue);
            p.drawLine(x, y, x, r.yHaut);
            p.setBrush(Qt::blue);
            // Only inner nodes get a dot; on a leaf the pie takes that place.
            if (!r.feuille) p.drawEllipse(QPoint(x, y), 3, 3);
        }
        if (r.feuille && r.classe) {
            const int numero = *r.classe;
            const ClasseDessin* cl = c.classe(numero);
            // 20 wide and 21 high, centred on the branch, with its top edge where the branch ends.
            const QRect cadre(x - 10, y, 20, 21);
            crayon(p, QColor(192, 192, 192));
            drawLeafPie(p, cadre, cl, c.uceClassees, a);
            feuilles.push_back({x, y + 55, numero});
            p.setFont(policeSynthese(Police::Arial, 11));
            crayon(p, cl ? cl->couleur : QColor(Qt::black));
            texte(p, x - 36, y + 19, QStringLiteral("Classe"));
            texte(p, x + 14, y + 19, QString::number(numero));
            // Back to the font set before the loop, since the larger one is for the class label
            // only.
            p.setFont(policeSynthese(Police::Arial, 8));
        }
        // The pie leaves a white brush and the label the class's colour; both are put back before
        // the next row.
        p.setBrush(Qt::NoBrush);
        crayon(p, Qt::blue);
    }
    crayon(p, Qt::blue);
    for (const auto& j : g.jonctions) p.drawLine(j.x1, j.y, j.x2, j.y);

    // The root has a place only when both values are set; without them the mark and its bar are
    // left out.
    if (g.xRacine && g.ordonneeRacine) {
        const int rx = *g.xRacine, oy = *g.ordonneeRacine;
        const double pc = c.pourcentageClassees();
        p.drawLine(rx, oy, rx, oy - 20);
        p.setBrush(Qt::blue);
        p.drawEllipse(QPoint(rx, oy - 20), 3, 3);
        crayon(p, QColor(192, 192, 192));
        p.setBrush(QColor(192, 192, 192));
        // One pixel per cent, centred on the root: with 80 per cent and rx = 200 the bar runs from
        // 160 to 240. The corner below takes droite - 1 because a QRect built from two points
        // includes its bottom-right one.
        const int gauche = static_cast<int>(rx - pc * 0.5);
        const int droite = static_cast<int>(rx + pc - pc * 0.5);
        p.drawRect(QRect(QPoint(gauche, 10), QPoint(droite - 1, 29)));
        crayon(p, Qt::white);
        texte(p, rx - 20, 13, u8("Classées"));
        p.setBrush(Qt::white);
        crayon(p, Qt::black);
    }
    return feuilles;
}

// ---------------------------------------------------------------- the bar

QString dessinerClassees(QPainter& p, const ClassesDessin& c) {
    const double pc = c.pourcentageClassees();
    const QColor argent(192, 192, 192), gris(128, 128, 128), marine(0, 0, 128);
    p.fillRect(QRect(0, 0, p.device()->width(), p.device()->height()), Qt::white);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRect(10, 30, 100, 20));
    p.setBrush(argent);
    // The frame is 100 pixels wide, so a pixel stands for one per cent and fractions are cut: 85.5
    // fills 85.
    p.drawRect(QRect(10, 30, static_cast<int>(10 + pc) - 10, 20));
    crayon(p, Qt::black);
    p.setBrush(Qt::NoBrush);
    // The outline comes after the fill, with no brush, so that the silver part does not cover its
    // edge.
    p.drawRect(QRect(10, 30, 100, 20));

    crayon(p, marine);
    p.setFont(policeSynthese(Police::ArialEtroite, 8, true));
    texte(p, 15, 7, u8("Total u.c.e."));
    p.setFont(policeSynthese(Police::ArialEtroite, 8));
    texte(p, 73, 6, u8(" (") + (totalConnu(c) ? chiffres(c.totalUce) : u8("?")) + u8(")"));

    const QString classees = partTexte(c, c.uceClassees);
    crayon(p, Qt::black);
    // The leader starts from the middle of the filled part: at 80 per cent from x = 50, down to
    // the caption.
    p.drawLine(static_cast<int>(pc * 0.5 + 10), 40, 35, 55);
    crayon(p, gris);
    texte(p, 15, 52, u8("Classées"));
    texte(p, 14, 65, chiffres(c.uceClassees) + u8(" u.c.e."));
    texte(p, 15, 78, classees);
    crayon(p, Qt::black);
    // The same from the middle of the unfilled part: at 80 per cent, 110 - 10 = 100.
    p.drawLine(static_cast<int>(110 - (100 - pc) * 0.5), 40, 90, 55);
    texte(p, 70, 52, u8("Eliminées"));
    texte(p, 69, 65, eliminees(c) + u8(" u.c.e."));
    // With an unknown total the difference passed here would be negative, but partTexte then
    // answers with a question mark without using it.
    texte(p, 70, 78, partTexte(c, c.totalUce - c.uceClassees));
    return classees;
}

// ---------------------------------------------------------------- the pie of the classes

void dessinerSecteurs(QPainter& p, const QRect& cadre, const ClassesDessin& c) {
    // The turn is divided by the sum of the classes themselves, not by `uceClassees`, so the
    // slices close the circle whatever that field says. Counts of 30, 50 and 20 give 108, 180 and
    // 72 degrees. A sum of zero draws nothing and avoids the division.
    long long total = 0;
    for (const ClasseDessin& k : c.classes) total += k.effectif;
    if (total <= 0) return;
    crayon(p, QColor(192, 192, 192));
    double a = 0;
    for (const ClasseDessin& k : c.classes) {
        const double b = a + static_cast<double>(k.effectif) * kDeuxPi / static_cast<double>(total);
        p.setBrush(k.couleur);
        secteur(p, cadre, a, b);
        a = b;
    }
    p.setBrush(Qt::NoBrush);
}

// ---------------------------------------------------------------- the small factor map

namespace {

QColor couleurCourbe(std::size_t classe) {
    // Entry m - 1 of the colour table for the first fifteen classes, black
    // beyond.
    return classe < 15 ? couleurDeTexte(rirazuz::kCouleursClasses[classe]) : QColor(Qt::black);
}

}  // namespace

void dessinerMiniature(QPainter& p, int W, int H, const rirazuz::MiniatureDonnees& m, int dx, int dy) {
    const QColor gris(128, 128, 128);
    p.fillRect(QRect(0, 0, W, H), Qt::white);
    crayon(p, gris);
    // Smaller than the page's size 8, for the place of the texts.
    p.setFont(policeSynthese(Police::ArialEtroite, 6.5));
    p.drawLine(5, H / 2, W - 2, H / 2);
    p.drawLine(W - 2, H / 2, W - 10, H / 2 - 2);
    p.drawLine(W - 2, H / 2, W - 10, H / 2 + 2);
    texte(p, W - 24, H / 2 - 18, u8("Axe"));
    texte(p, W - 7, H / 2 - 18, u8("1"));
    texte(p, W - 20, H / 2 + 4, u8(m.texteAxe1));
    p.drawLine(W / 2, H - 5, W / 2, 2);
    p.drawLine(W / 2, 2, W / 2 - 2, 10);
    p.drawLine(W / 2, 2, W / 2 + 2, 10);
    texte(p, W / 2 - 27, 2, u8("Axe"));
    texte(p, W / 2 - 9, 2, u8("2"));
    texte(p, W / 2 + 5, 2, u8(m.texteAxe2));
    // A map that cannot be drawn still shows its axes and inertia texts; only the curves are
    // missing.
    if (!m.dessinable) return;
    // The curves are centred where the axes cross.
    for (std::size_t k = 0; k < m.enveloppes.size(); ++k) {
        const auto& e = m.enveloppes[k];
        // An empty curve is passed over but keeps its index, so the following classes do not
        // change colour.
        if (e.empty()) continue;
        crayon(p, couleurCourbe(k));
        p.setBrush(couleurCourbe(k));
        QPolygon l;
        // y is subtracted because device ordinates grow downwards. With W = 200, H = 160, a scale
        // of 50 and no shift, the point (0.5, 0.5) falls at (125, 55). A positive dx moves the
        // curves left and a positive dy moves them up, while the axes stay.
        for (int i = 0; i < kPointsTraces && i < static_cast<int>(e.size()); ++i)
            l << QPoint(static_cast<int>(W / 2 + e[static_cast<std::size_t>(i)].x * m.echelle - dx),
                        static_cast<int>(H / 2 - e[static_cast<std::size_t>(i)].y * m.echelle - dy));
        p.drawPolyline(l);
    }
    p.setBrush(Qt::NoBrush);
}

// ---------------------------------------------------------------- the printed page

void DessinerSynthese(QPainter& p, const QSize& page, int dpi, const PageImprimee& d) {
    // Width and height are scaled apart, so a page of other proportions stretches the layout. X
    // and Y turn design units into dots and cut the fraction; on a page 7938 dots wide X(300) is
    // 600.
    const double sx = page.width() / 3969.0, sy = page.height() / 2880.0;
    const auto X = [sx](double x) { return static_cast<int>(x * sx); };
    const auto Y = [sy](double y) { return static_cast<int>(y * sy); };
    // The dots of the design are those of a 300 dpi printer.
    const double point = dpi / 300.0;
    // For strokes and small marks, which follow the resolution and not the page size: dots(2) is 4
    // at 600 dpi. The floor of 1 keeps thin lines from rounding to a width of 0 at low
    // resolutions.
    const auto dots = [point](double n) { return std::max(1, static_cast<int>(std::lround(n * point))); };
    const QColor argent(192, 192, 192), gris(128, 128, 128), marine(0, 0, 128);
    const auto police = [](Police f, double taille, bool gras = false) {
        // The last argument asks for real point sizes, which the device turns into dots itself.
        return policeSynthese(f, taille, gras, false);
    };

    p.fillRect(QRect(QPoint(0, 0), page), Qt::white);
    const int N = static_cast<int>(d.classes.classes.size());
    const int y0 = Y(800);

    // Step and margin of the tree; a tree too wide for the page is narrowed
    // into its frame.
    int B = 0, A = 0;
    double F = 8;
    if (N >= 6) {
        B = X(190);
        F = 7;
        // The margin shrinks as classes are added: 7 classes leave two steps, 380 units. From 9
        // classes on it falls below 150 units, and the test further down then sets the tree into
        // its frame.
        A = N == 10 ? X(120) : (9 - N) * B;
    } else {
        B = X(350);
        A = X(300) + (5 - N) * B;
    }
    const int pas = static_cast<int>(d.lignes.size()) + rirazuz::pairesFeuilles(d.lignes) + 1;
    if (A < X(150) || pas * B + A > X(3900)) {
        A = X(150);
        // Shares the room between 150 and 3900 units among the steps: 25 steps get 150 units each
        // instead of 190. The minimum only ever narrows the step, and the inner maximum keeps the
        // divisor above zero.
        B = std::min(B, (X(3900) - A) / std::max(pas, 1));
    }

    rirazuz::EchelleArbre e;
    e.B = B;
    e.A = A;
    e.base = y0;
    e.parCaractere = dots(5);
    // All places are settled before anything is drawn. The loop below reads one rank for each row
    // of `d.lignes`, so the two lists must keep the same order and length.
    const rirazuz::GeometrieArbre g = rirazuz::placerArbre(d.lignes, e);

    // The tree: branches, nodes, pies, and under each pie the class's forms.
    p.setFont(police(Police::ArialEtroite, F));
    std::vector<FeuilleDessin> feuilles;
    double a = 0;
    for (std::size_t u = 0; u < d.lignes.size(); ++u) {
        const auto& r = g.rangs[u];
        const int x = r.x, y = r.y;
        if (d.lignes[u].branche != 0) {
            crayon(p, Qt::blue, dots(2));
            p.drawLine(x, y, x, r.yHaut);
            p.setBrush(Qt::blue);
            if (!r.feuille) p.drawEllipse(QPoint(x, y), dots(3), dots(3));
        }
        if (r.feuille && r.classe) {
            const ClasseDessin* cl = d.classes.classe(*r.classe);
            // The pie grows with the step of the tree: B = 350 gives 58 dots on either side of the
            // branch and a height to match, so that it stays round.
            const QRect cadre(QPoint(x - B / 6, y), QPoint(x + B / 6, y + B / 3));
            crayon(p, argent, dots(1));
            drawLeafPie(p, cadre, cl, d.classes.uceClassees, a);
            const FeuilleDessin f{x, static_cast<int>(y + 55 * sx), *r.classe};
            feuilles.push_back(f);
            const QColor couleur = cl ? cl->couleur : QColor(Qt::black);
            crayon(p, couleur);
            p.setFont(police(Police::ArialEtroite, F, true));
            texte(p, f.x - B, f.y + B / 3, u8("Formes"));
            texte(p, f.x + B / 2 - X(25), f.y + B / 3, u8("Khi2"));
            texte(p, f.x - B, f.y + Y(900), u8("Clés catégorielles"));
            texte(p, f.x + B / 2 - X(25), f.y + Y(900), u8("Khi2"));
            p.setFont(police(Police::ArialEtroite, F));
            // A class number without an entry keeps its headings, in black, but has no forms to
            // list.
            if (cl) {
                for (std::size_t k = 0; k < cl->formes.size() && k < 20; ++k) {
                    // At F = 8 and a scale of 1 the lines are 32 apart, the first 192 below f.y
                    // and the twentieth at 800, just above the second heading at 900. A larger
                    // font or more forms would run into that heading.
                    const int yf = static_cast<int>((static_cast<double>(k) + 6) * 4 * F * sy + f.y);
                    texte(p, f.x - B, yf, cl->formes[k].first.trimmed());
                    texte(p, f.x + B / 3, yf, cl->formes[k].second.trimmed());
                }
            }
            // The label rises by dots(5) for each character of the row's text, the same amount
            // given to the layout as `parCaractere`; a text of 12 characters lifts it 60 dots at
            // 300 dpi.
            const int yc = y0 + B / 3 - dots(5) * static_cast<int>(d.lignes[u].texte.size());
            texte(p, x + X(100) - B / 3, yc, u8(d.lignes[u].texte.substr(0, 7)));
            texte(p, x + X(100), yc, QString::number(*r.classe));
        }
        p.setBrush(Qt::NoBrush);
        // Besides the next row, the join lines after the loop rely on this pen.
        crayon(p, Qt::blue, dots(2));
    }
    for (const auto& j : g.jonctions) p.drawLine(j.x1, j.y, j.x2, j.y);

    // The classified u.c.e.: the bar above the root, and the section.
    const double pc = d.classes.pourcentageClassees();
    const int G = Y(25);
    if (g.xRacine && g.ordonneeRacine) {
        const int rx = *g.xRacine, oy = *g.ordonneeRacine;
        p.drawLine(rx, oy, rx, oy - Y(60));
        p.setBrush(Qt::blue);
        p.drawEllipse(QPoint(rx, oy - Y(60)), dots(3), dots(3));
        crayon(p, argent, dots(1));
        p.setBrush(argent);
        // Three units on either side for each per cent: 80 per cent spans 480 units, and 100 would
        // span 600, the full width of the bar in the section below.
        p.drawRect(QRect(QPoint(static_cast<int>(rx - 3 * pc * sx), Y(260)),
                         QPoint(static_cast<int>(rx + 3 * pc * sx), Y(330))));
        crayon(p, Qt::white);
        p.setFont(police(Police::ArialEtroite, 7));
        texte(p, rx - X(100), Y(275), u8("u.c.e. classées"));
    }
    p.setFont(police(Police::ArialEtroite, 8));
    crayon(p, Qt::black, dots(1));
    p.setBrush(Qt::black);
    p.drawRect(QRect(QPoint(X(300), Y(2380) + G), QPoint(X(900), Y(2450) + G)));
    crayon(p, argent, dots(1));
    p.setBrush(argent);
    // Laid over the black bar from its left end, six units per cent: at 80 it stops at 780 of 900,
    // and the black left showing is the eliminated part. The frame follows, so that its edge stays
    // whole.
    p.drawRect(QRect(QPoint(X(300), Y(2380) + G), QPoint(X(6 * pc + 300), Y(2450) + G)));
    crayon(p, Qt::black, dots(1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(X(300), Y(2380) + G), QPoint(X(900), Y(2450) + G)));
    crayon(p, marine);
    p.setFont(police(Police::ArialEtroite, 10));
    texte(p, X(400), Y(1970), u8("Partitionnement du corpus"));
    p.setFont(police(Police::ArialEtroite, 8));
    crayon(p, gris);
    texte(p, X(450), Y(2230), u8("Total u.c.e."));
    texte(p, X(620), Y(2230), u8(" (") + (totalConnu(d.classes) ? chiffres(d.classes.totalUce) : u8("?")) + u8(")"));
    texte(p, X(325), Y(2500) + G, u8("Classées"));
    texte(p, X(325), Y(2550) + G, chiffres(d.classes.uceClassees) + u8(" u.c.e."));
    // Taken as the caller gives it, while the eliminated share is worked out here from
    // `d.classes`; the two agree only if the caller made this text from the same counts.
    texte(p, X(325), Y(2600) + G, d.texteClassees);
    crayon(p, Qt::black);
    texte(p, X(700), Y(2500) + G, u8("Eliminées"));
    texte(p, X(700), Y(2550) + G, eliminees(d.classes) + u8(" u.c.e."));
    texte(p, X(700), Y(2600) + G, partTexte(d.classes, d.classes.totalUce - d.classes.uceClassees));

    // The classes: a coloured box and a line each; many classes closer.
    crayon(p, marine);
    p.setFont(police(Police::ArialEtroite, 10));
    texte(p, X(1280), Y(1970), u8("Répartition des u.c.e. classées"));
    p.setFont(police(Police::ArialEtroite, 8));
    const int L = N;
    // Up to nine classes keep lines of 60 units; beyond that they share 600 units, so 12 classes
    // get 50 each.
    const int pasLegende = L > 9 ? 600 / L : 60;
    // Centres a short list by putting half of the free lines above it: 3 classes leave six, so the
    // list starts 180 units lower.
    const int dl = std::max(0, (9 - L) * 30);
    for (int i = 0; i < L; ++i) {
        const ClasseDessin& k = d.classes.classes[static_cast<std::size_t>(i)];
        crayon(p, Qt::black, dots(1));
        p.setBrush(k.couleur);
        // Keeps a gap of 10 units between boxes once the lines close up: 40 high for 12 classes
        // instead of 50.
        const int h = std::min(50, pasLegende - 10);
        p.drawRect(QRect(QPoint(X(1325), Y(i * pasLegende + dl + 2160)),
                         QPoint(X(1375), Y(i * pasLegende + dl + 2160 + h))));
        p.setBrush(Qt::NoBrush);
        texte(p, X(1400), Y(i * pasLegende + dl + 2160),
              u8("Classe ") + QString::number(k.numero) + u8(" : ") + chiffres(k.effectif) + u8(" u.c.e. soit ") +
                  QString::number(k.pourcentage) + u8("%"));
    }

    // The pie of the leaves.
    crayon(p, marine);
    p.setFont(police(Police::ArialEtroite, 10));
    texte(p, X(2150), Y(1970), u8("Répartition en secteurs des u.c.e. classées"));
    p.setFont(police(Police::ArialEtroite, 8));
    const int D = X(400);
    // D is already in dots, so only the offsets are scaled here. Both sides come from the width,
    // which keeps the circle round when the two scales differ.
    const QRect carre(static_cast<int>(D / 2 + 2150 * sx), static_cast<int>(D / 2 + 2025 * sy), D, D);
    const QPointF centre = QRectF(carre).center();
    a = 0;
    // Goes through the leaves in tree order, not class order, from angle 0 and with the same
    // shares: each slice therefore lies at the angle it has in the pie under its leaf.
    for (const FeuilleDessin& f : feuilles) {
        const ClasseDessin* cl = d.classes.classe(f.classe);
        if (!cl || d.classes.uceClassees <= 0) continue;
        crayon(p, argent, dots(1));
        p.setBrush(cl->couleur);
        const double b =
            a + static_cast<double>(cl->effectif) * kDeuxPi / static_cast<double>(d.classes.uceClassees);
        // The percentage sits on the slice's middle angle, with the sine negated because y grows
        // downwards: a first slice of a quarter turn has its label up and to the right.
        const double m = (a + b) / 2;
        const QPointF dedans = centre + QPointF(std::cos(m), -std::sin(m)) * (D / 2.0);
        QPointF dehors = centre + QPointF(std::cos(m), -std::sin(m)) * (D / 2.0 + dots(100));
        p.drawLine(dedans, dehors);
        secteur(p, carre, a, b);
        // A text extends to the right of its corner, so on the left side it is moved a little
        // further from the pie.
        if (dehors.x() < centre.x()) dehors.rx() -= dots(10);
        dehors.ry() -= dots(5);
        crayon(p, cl->couleur, dots(2));
        texte(p, static_cast<int>(dehors.x()), static_cast<int>(dehors.y()),
              QString::number(cl->pourcentage) + u8("%"));
        a = b;
    }
    p.setBrush(Qt::NoBrush);

    // The factor map.
    crayon(p, marine);
    p.setFont(police(Police::ArialEtroite, 10));
    texte(p, X(3150), Y(1970), u8("Analyse factorielle des correspondances"));
    crayon(p, gris, dots(1));
    p.setFont(police(Police::ArialEtroite, 8));
    const auto ligne = [&](int x1, int y1, int x2, int y2) { p.drawLine(X(x1), Y(y1), X(x2), Y(y2)); };
    ligne(3100, 2450, 3925, 2450);
    ligne(3925, 2450, 3915, 2445);
    ligne(3925, 2450, 3915, 2455);
    texte(p, X(3830), Y(2400), u8("Axe"));
    texte(p, X(3900), Y(2400), u8("1"));
    texte(p, X(3830), Y(2465), u8(d.miniature.texteAxe1));
    ligne(3512, 2775, 3512, 2125);
    ligne(3512, 2125, 3507, 2135);
    ligne(3512, 2125, 3517, 2135);
    texte(p, X(3410), Y(2125), u8("Axe"));
    texte(p, X(3480), Y(2125), u8("2"));
    texte(p, X(3525), Y(2125), u8(d.miniature.texteAxe2));
    if (d.miniature.dessinable) {
        // A coordinate equal to `etendue` lands 400 units from the crossing of the axes at (3512,
        // 2450): with an extent of 2, x = 2 falls at 3912, just inside the arrow at 3925.
        const double S = 400.0 / d.miniature.etendue;
        for (std::size_t k = 0; k < d.miniature.enveloppes.size(); ++k) {
            const auto& env = d.miniature.enveloppes[k];
            if (env.empty()) continue;
            crayon(p, couleurCourbe(k), dots(1));
            QPolygon l;
            for (int i = 0; i < kPointsTraces && i < static_cast<int>(env.size()); ++i)
                l << QPoint(X(env[static_cast<std::size_t>(i)].x * S + 3512),
                            Y(2450 - env[static_cast<std::size_t>(i)].y * S));
            p.drawPolyline(l);
        }
    }

    // Title, corpus line, frames.
    crayon(p, Qt::black);
    p.setFont(police(Police::ArialEtroite, 12));
    texte(p, X(1850), Y(70), u8("TRAITEMENT ") + d.traitement);
    crayon(p, argent);
    p.setFont(police(Police::ArialEtroite, 8));
    texte(p, X(1450), Y(2825), d.entete);
    crayon(p, argent, dots(1));
    // The frames are drawn last, over everything else; without this a brush left from earlier
    // would fill them and hide the page.
    p.setBrush(Qt::NoBrush);
    const auto cadre = [&](int x1, int y1, int x2, int y2) { p.drawRect(QRect(QPoint(X(x1), Y(y1)), QPoint(X(x2), Y(y2)))); };
    // Four columns, 975 units apart and 875 wide, each with a heading box above its content: the
    // last ends at 3075 + 875 = 3950, the right edge of the two wide frames. The headings and
    // sections drawn above use fixed places inside these boxes and must move with them.
    for (int i = 0; i < 4; ++i) {
        cadre(150 + 975 * i, 2100, 1025 + 975 * i, 2800);
        cadre(150 + 975 * i, 1950, 1025 + 975 * i, 2050);
    }
    cadre(150, 50, 3950, 150);
    cadre(150, 200, 3950, 1900);
}
