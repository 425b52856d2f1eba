/*
 * Draws the classification of one class with a QPainter, through one routine for screen and paper.
 * DessinerArbreCAH and ImprimerArbreCAH both end in dessiner, which takes a layout already
 * computed and coloured, and a Sortie that turns layout coordinates into device pixels. For paper,
 * ImprimerArbreCAH fills the Sortie from pageCAH, lays the tree out again and calls dessiner once
 * per page with a growing shift. The leaves come first in the node and position lists, the merges
 * follow and the root is last; the drawing relies on that order.
 */
#include "cah_drawing.h"

#include "cdh_drawing.h"
#include "widgets/window_text.h"

#include "rirazuz/core/text_lines.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace rirazuz;

namespace {

// Where a point of the screen drawing lands: on the screen as it is, on
// the printer scaled by d and moved by the margins and the page's shift.
struct Sortie {
    // The defaults of d, f, e and D leave screen coordinates unchanged apart from the cut to whole
    // pixels.
    double d = 1;
    double f = 0;
    double e = 0;
    // Distance by which a later page is moved up; 0 on the first page and on the screen.
    double D = 0;
    bool imprime = false;

    int X(double ecran) const { return static_cast<int>(d * ecran + f); }
    // The header and the axis lines pass `decale` as false, so they stay at the same place on each
    // page while the leaves and the tree move up by D.
    int Y(double y, bool decale = true) const { return static_cast<int>(d * y + e - (decale ? D : 0)); }
};

QPen stylo(const QColor& c, int largeur) {
    QPen s(c);
    s.setWidth(largeur);
    return s;
}

// Writes a text narrowed, when it is wider than `largeur`, so that it ends
// within it: a leaf's form never runs into the branch that starts after it.
void ecrireDansLaPlace(QPainter& p, int x, int y, const QString& texte, int largeur) {
    // Measured for the painter's own device: a printer has many more pixels per point than the
    // screen, and screen metrics would give a width of another scale.
    const int naturelle = QFontMetrics(p.font(), p.device()).horizontalAdvance(texte);
    if (largeur <= 0 || naturelle <= largeur) {
        ecrire(p, x, y, texte);
        return;
    }
    p.save();
    QFont etroite = p.font();
    // The first try comes from the proportion: a text 120 wide in a place of 90 starts at 90 * 100
    // / 120 + 1 = 76 percent, then goes down by 2 until it fits. No stretch under 50 is tried.
    for (int etirement = std::max(50, largeur * 100 / naturelle + 1); etirement >= 50; etirement -= 2) {
        etroite.setStretch(etirement);
        if (QFontMetrics(etroite, p.device()).horizontalAdvance(texte) <= largeur) break;
    }
    p.setFont(etroite);
    ecrire(p, x, y, texte);
    p.restore();
}

void dessiner(QPainter& p, const ArbreCAH& a, const DispositionCAH& dis, const EchelleCAH& e,
              const ClasseDessinCAH& classe, const Sortie& s, const QFont& police) {
    const double g = e.g;
    const double pe = e.p;
    const int w = kOrigineArbre;
    const double H = dis.hauteur;
    // The khi2 at the far left end of the scale; the axis beside the forms stands for 0.
    const int K = khi2Maximum(classe.formes);
    const QColor gris(128, 128, 128);
    p.setFont(police);

    // Header and axes.
    p.setPen(stylo(gris, 2));
    p.save();
    p.setPen(Qt::black);
    ecrire(p, s.X(pe * (w - 30)), s.Y(5, false), u8("Formes"));
    p.restore();
    const int xAxe = s.X(pe * (w - 25));
    const int basAxe = s.Y(H - 3 * g + 5, false);
    p.drawLine(xAxe, s.Y(20, false), xAxe, basAxe);
    p.drawLine(xAxe, s.Y(20, false), xAxe - 5, s.Y(30, false));
    p.drawLine(xAxe, s.Y(20, false), xAxe + 5, s.Y(30, false));
    p.save();
    p.setPen(Qt::black);
    ecrire(p, s.X(5), s.Y(H - 3 * g, false), u8("Khi2"));
    p.restore();
    p.drawLine(s.X(40), basAxe, xAxe, basAxe);
    p.drawLine(s.X(40), basAxe, s.X(45), s.Y(H - 3 * g + 10, false));
    p.drawLine(s.X(40), basAxe, s.X(45), s.Y(H - 3 * g, false));
    for (int i = 0; i <= 5; ++i) {
        // Six graduations from the axis (i = 0, at w - 25) to the left end (i = 5, at 25). The
        // labels are cut to whole numbers: with K = 37 they read 0, 7, 14, 22, 29 and 37.
        const int x = s.X(pe * ((w - 25) - (w - 50) * i / 5));
        p.save();
        p.setPen(Qt::black);
        ecrire(p, x, s.Y(H - 3 * g + 15), QString::number(static_cast<long long>(K) * i / 5));
        p.restore();
        p.save();
        p.setPen(stylo(gris, 1));
        p.drawLine(x, s.Y(H - 3 * g + 5), x, s.Y(H - 3 * g + 10));
        p.restore();
    }

    // Leaves: the form, its khi2 text, line and dot.
    for (int k = 0; k < a.nombreFeuilles; ++k) {
        // Node k and position k describe the same leaf, so one index serves both lists.
        const NoeudCAH& f = a.noeuds[static_cast<std::size_t>(k)];
        const double Y = dis.positions[static_cast<std::size_t>(k)].y;
        p.setPen(Qt::black);
        const int xForme = s.X(pe * (w - 20));
        ecrireDansLaPlace(p, xForme, s.Y(Y + g / 2 + 5), fromCp1252(f.forme), s.X(pe * w) - xForme - 2);
        const std::string T = khi2Feuille(classe.formes, f);
        // A damaged profile may hold anything in the khi2 field: what is not
        // a number draws at 0 (its reader has said so).
        const long long v = std::clamp(parseInteger(T).value_or(0), -1'000'000'000LL, 1'000'000'000LL);
        // The khi2 runs leftwards from the axis: half of K lands halfway along the scale. When K
        // is 0 the printed mark stays on the axis, which avoids a division by zero.
        const int xv = s.imprime ? s.X(pe * ((w - 25) - (K > 0 ? (w - 50) * v / K : 0))) : xKhi2(v, K, e);
        p.save();
        if (s.imprime) {
            p.setPen(Qt::black);
        } else {
            QFont petite = police;
            petite.setPointSizeF(7 * 0.8);
            p.setFont(petite);
            p.setPen(Qt::red);
        }
        ecrire(p, xv - 50, s.Y(Y + g / 2 + 5), u8("Khi2=") + u8(T));
        p.restore();
        const int yl = s.Y(Y + g / 2 + 12);
        p.setPen(stylo(Qt::red, 1));
        p.drawLine(xv, yl, xAxe, yl);
        p.setPen(stylo(gris, 1));
        p.drawLine(xAxe, yl, xAxe + 5, yl);
        p.save();
        p.setPen(stylo(Qt::red, 1));
        p.setBrush(Qt::red);
        if (s.imprime) {
            const double u = (w - 40) - (K > 0 ? (w - 80) * v / K : 0);
            p.drawEllipse(QRect(QPoint(s.X(pe * u), s.Y(Y + g / 2 + 9)),
                                QPoint(static_cast<int>(s.d * (pe * u + 6) + s.f), s.Y(Y + g / 2 + 15))));
        } else {
            p.drawEllipse(QRect(QPoint(xv - 2, s.Y(Y + g / 2 + 9)), QPoint(xv + 2, s.Y(Y + g / 2 + 15))));
        }
        p.restore();
    }

    // The tree.
    auto xh = [&](double h) { return s.X((w + h) * pe); };
    // Each merge draws its two children: a horizontal branch from the child's height to its
    // parent's height, then the line joining the two. `benjamin` and `aine` count nodes from 1,
    // hence the - 1: children 1 and 2 are positions 0 and 1.
    for (std::size_t n = static_cast<std::size_t>(a.nombreFeuilles); n < dis.positions.size(); ++n) {
        const PositionNoeud& N = dis.positions[n];
        const PositionNoeud& b = dis.positions[static_cast<std::size_t>(N.benjamin - 1)];
        const PositionNoeud& aa = dis.positions[static_cast<std::size_t>(N.aine - 1)];
        const int yb = s.Y(b.y + g);
        const int ya = s.Y(aa.y + g);
        p.setPen(stylo(couleurRvb(b.couleur), 2));
        p.drawLine(xh(b.hauteur), yb, xh(b.hauteurParent), yb);
        p.drawLine(xh(b.hauteurParent), yb, xh(aa.hauteurParent), ya);
        p.setPen(stylo(couleurRvb(aa.couleur), 2));
        p.drawLine(xh(aa.hauteur), ya, xh(aa.hauteurParent), ya);
    }

    // The root and the class label.
    const PositionNoeud& r = dis.positions.back();
    const QPoint R(xh(r.hauteur), s.Y(r.y + g));
    p.setPen(stylo(Qt::black, 2));
    p.drawLine(R, R + QPoint(20, 0));
    p.save();
    QFont grasse = police;
    grasse.setBold(true);
    p.setFont(grasse);
    p.setPen(classe.couleur);
    if (s.imprime)
        ecrire(p, R.x() + 30, static_cast<int>(R.y() - g / 2 + 8), u8("Classe ") + QString::number(classe.numero));
    else
        ecrire(p, R.x() + 20, static_cast<int>(R.y() - g / 2 + 40), u8("Classe ") + QString::number(classe.numero));
    p.restore();

    // The class's share of the classified u.c.e.
    if (!s.imprime && classe.uceClassees > 0) {
        const QPointF c(R.x() + 45, R.y());
        // The share as an angle: 300 u.c.e. of 1,200 give a quarter turn, and the label line
        // leaves at half of it, 45 degrees. The sines are negated because y grows downwards on the
        // device.
        const double a1 = 2 * std::numbers::pi * static_cast<double>(classe.nombreUce) / static_cast<double>(classe.uceClassees);
        const double m = a1 / 2;
        const QPointF bout = c + QPointF(35 * std::cos(m), -35 * std::sin(m));
        p.save();
        p.setPen(stylo(QColor(192, 192, 192), 1));
        p.drawLine(c + QPointF(25 * std::cos(m), -25 * std::sin(m)), bout);
        const QRect boite(R.x() + 20, R.y() - 25, 50, 50);
        p.setBrush(classe.couleur);
        // drawPie counts in sixteenths of a degree, so a quarter turn is 90 * 16 = 1440. A share
        // that rounds to 0 gets no slice, just the empty circle.
        const int balayage = static_cast<int>(std::lround(a1 * 180 / std::numbers::pi * 16));
        if (balayage > 0) p.drawPie(boite, 0, balayage);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(boite);
        p.setFont(police);
        p.setPen(classe.couleur);
        // A label on the left half of the circle is moved 10 pixels further left, away from the
        // end of its line.
        const int x = static_cast<int>(bout.x()) - (bout.x() < c.x() ? 10 : 0);
        ecrire(p, x, static_cast<int>(bout.y()) - 5,
               QString::number(classe.part) + u8("%"));
        p.restore();
    }
    p.setPen(stylo(Qt::black, 2));
    p.setBrush(Qt::white);
}

}  // namespace

QFont policeCAH(int taille) {
    QFont f(u8("DejaVu Sans"));
    // A size of 10 becomes 8 points. The floor of 1 matters because Qt refuses a point size of
    // zero or less.
    f.setPointSizeF(std::max(taille * 0.8, 1.0));
    return f;
}

void DessinerArbreCAH(QPainter& p, const ArbreCAH& arbre, const DispositionCAH& d, const EchelleCAH& e,
                      const ClasseDessinCAH& classe) {
    const QFont police = policeCAH(e.taillePolice);
    // A default Sortie means screen drawing, with the khi2 texts in small red type and the pie at
    // the root.
    dessiner(p, arbre, d, e, classe, Sortie{}, police);
}

void DessinerClasseNonCalculee(QPainter& p, bool endommagee) {
    p.save();
    const QFont police = policeCAH(10);
    p.setFont(police);
    p.setPen(Qt::black);
    ecrire(p, 20, 100,
           endommagee ? u8("Cette classification ne peut pas être lue : le fichier est endommagé")
                      : u8("Cette classification n'a pas été calculée"));
    p.restore();
}

PageCAH pageCAH(QSize page) {
    PageCAH c;
    // A page of 2880 by 3969 pixels gives both scales 1, a factor of 3, margins of 450 and 300 and
    // a font size of 8. At twice that width the factor is 6, the left margin 600 and the font size
    // 16.
    c.echelleVerticale = static_cast<float>(page.height()) / 3969.0f;
    c.echelleHorizontale = static_cast<float>(page.width()) / 2880.0f;
    c.facteur = 3 * c.echelleHorizontale;
    c.margeHaut = 450 * c.echelleVerticale;
    c.margeGauche = 300 * c.echelleHorizontale;
    c.taillePolice = static_cast<int>(8 * c.echelleHorizontale);
    return c;
}

int ImprimerArbreCAH(QPainter& p, QSize page, const QString& legende, const ArbreCAH& arbre, DispositionCAH d,
                     int xRegle, const ClasseDessinCAH& classe, const std::function<std::uint32_t()>& hasard,
                     const std::function<void()>& nouvellePage) {
    const PageCAH c = pageCAH(page);
    p.setPen(Qt::red);
    ecrire(p, 1000, 180, legende);
    p.setPen(Qt::black);
    QFont police(u8("DejaVu Sans"));
    police.setPointSize(std::max(c.taillePolice, 1));
    const EchelleCAH e;  // spacing 25, scale 3.5
    // Computed afresh at the print's own spacing and scale, so a zoom on the screen does not
    // change the paper. `d` is a copy, and the caller's layout stays as it was.
    d = disposerCAH(arbre, e);
    // 44 leaves take one page, 45 already take two and 100 take three.
    const int pages = arbre.nombreFeuilles / 45 + 1;
    for (int m = 0; m < pages; ++m) {
        Sortie s;
        s.d = c.facteur;
        s.f = c.margeGauche;
        s.e = c.margeHaut;
        // On a page 5760 pixels wide the horizontal scale is 2, so the second page (m = 1) is
        // shifted up by 7800 pixels.
        s.D = static_cast<int>(m * 3900 * c.echelleHorizontale);
        s.imprime = true;
        colorerRegle(d.positions, xRegle, e, hasard);
        dessiner(p, arbre, d, e, classe, s, police);
        // Not called after the last page, which would otherwise be followed by a blank one.
        if (m + 1 < pages && nouvellePage) nouvellePage();
    }
    return pages;
}
