/*
 * Paints the descending classification trees, their small pie and their legend with a QPainter,
 * from layouts computed beforehand. Class colours and counts are looked up in the chain of
 * classes, which may be null; the drawings then fall back on black or leave the coloured part out.
 * The vertical drawing returns the circles it painted, and the pie goes through that list, so both
 * show the classes in the same order. The pie and the legend take their whole percentages from one
 * shared helper and therefore agree. Blocks that change the pen, brush or font for a detail
 * restore them, because later strokes rely on the earlier settings.
 */
#include "cdh_drawing.h"

#include "rirazuz/core/shares.h"
#include "rirazuz/core/synthesis_data.h"
#include "rirazuz/core/text_lines.h"
#include "widgets/window_text.h"

#include <QFontMetrics>

#include <cmath>
#include <numbers>

using namespace rirazuz;

// Accepts one of the names in the table, matched exactly and with case, or an integer. Text that
// is neither gives black.
QColor couleurQt(const std::string& texte) {
    static const std::pair<const char*, QColor> noms[] = {
        {"clRed", QColor(255, 0, 0)},        {"clBlue", QColor(0, 0, 255)},    {"clFuchsia", QColor(255, 0, 255)},
        {"clGray", QColor(128, 128, 128)},   {"clMaroon", QColor(128, 0, 0)},  {"clGreen", QColor(0, 128, 0)},
        {"clNavy", QColor(0, 0, 128)},       {"clTeal", QColor(0, 128, 128)},  {"clPurple", QColor(128, 0, 128)},
        {"clOlive", QColor(128, 128, 0)},    {"clSilver", QColor(192, 192, 192)}, {"clBlack", QColor(0, 0, 0)},
        {"clWhite", QColor(255, 255, 255)}};
    for (const auto& [nom, c] : noms)
        if (texte == nom) return c;
    const auto v = parseInteger(texte);
    if (!v) return Qt::black;
    // The lowest byte is red, then green, then blue: 255 gives pure red and 16711680 (0xFF0000)
    // gives pure blue. Bits above the third byte are ignored.
    return QColor(static_cast<int>(*v & 0xFF), static_cast<int>((*v >> 8) & 0xFF), static_cast<int>((*v >> 16) & 0xFF));
}

// A null chain, or a class the chain does not return, is drawn in black.
QColor couleurDeClasse(const ClassesProfil* chaine, int numero) {
    const Cl* c = chaine ? chaine->classe(numero) : nullptr;
    return c ? couleurQt(c->couleur) : QColor(Qt::black);
}

// Here y is the top of the text, whereas drawText expects the baseline, hence the added ascent.
// The metrics are those of the painter's current font on its own device, so set the font before
// calling.
void ecrire(QPainter& p, int x, int y, const QString& texte) {
    const QFontMetrics fm(p.font(), p.device());
    p.drawText(QPoint(x, y + fm.ascent()), texte);
}

QFont policeDessin(int points, bool gras, const char* famille) {
    QFont f(QString::fromLatin1(famille));
    f.setPointSize(points);
    f.setBold(gras);
    return f;
}

namespace {

QPen stylo(const QColor& c, int largeur) {
    QPen s(c);
    s.setWidth(largeur);
    return s;
}

// The box of side 6 is centred on the point. Saving the painter keeps the caller's wider pen for
// the lines that follow.
void disque(QPainter& p, int x, int y, const QColor& c) {
    p.save();
    p.setPen(stylo(c, 1));
    p.setBrush(c);
    p.drawEllipse(QRect(x - 3, y - 3, 6, 6));
    p.restore();
}

int entier(const std::string& t) { return static_cast<int>(valeurEntiere(t)); }

// The integer shares of the classes of the chain, in its order: those of
// the synthesis page.
std::vector<int> partsDesClasses(const ClassesProfil& chaine, int U) {
    // The result follows positions in chaine.classes, not class numbers.
    return partsEntieres(effectifsClasses(&chaine, static_cast<int>(chaine.classes.size())), U);
}

}  // namespace

// The value of part is the length of the grey bar at the root, cut to an integer; without it no
// bar is drawn.
void DessinerArbreHorizontal(QPainter& p, const DispositionHorizontale& d, const ClassesProfil* chaine,
                             const std::string& texteUceClassees, std::optional<double> part) {
    const int s = d.s;
    for (std::size_t t = 0; t < d.arbres.size(); ++t) {
        const ArbreHorizontal& a = d.arbres[t];
        p.setFont(policeDessin(12, true));
        p.setPen(Qt::red);
        ecrire(p, a.titre.x, a.titre.y,
               u8(t == 0 ? "1ère classification descendante" : "2ème classification descendante"));
        // This pen serves the stems, the joints and the root line below, so the blocks between
        // them must restore it.
        p.setPen(stylo(Qt::blue, 2));
        for (const RangeeH& r : a.rangees) {
            // A stem of length zero is skipped, since drawing it would still leave a dot.
            if (r.longueurTige != 0) p.drawLine(r.xTige, r.y, r.xTige + r.longueurTige, r.y);
            if (r.classe) {
                p.save();
                p.setFont(policeDessin(8, true));
                p.setPen(couleurDeClasse(chaine, r.numeroClasse));
                ecrire(p, 0, r.y - 10 * s, fromCp1252(r.texte));
                p.restore();
            } else if (r.point) {
                disque(p, r.xTige, r.y, Qt::blue);
            }
        }
        for (const TraitVertical& j : a.jointures) p.drawLine(j.x, j.y1, j.x, j.y2);
        if (a.racine) {
            const Point R = *a.racine;
            p.drawLine(R.x, R.y, R.x + 20, R.y);
            p.save();
            p.setFont(policeDessin(8));
            p.setPen(Qt::black);
            ecrire(p, R.x + 30 * s + 90, R.y - 7 * s, fromCp1252(texteUceClassees) + u8(" u.c.e. classées"));
            p.restore();
            disque(p, R.x, R.y, Qt::blue);
            if (part) {
                p.save();
                p.setPen(stylo(Qt::blue, 1));
                p.setBrush(QColor(192, 192, 192));
                p.drawRect(QRect(QPoint(R.x + 20, R.y - 15), QPoint(R.x + 20 + static_cast<int>(*part), R.y + 15)));
                p.restore();
            }
        }
        // The 0 % - 100 % axis.
        p.save();
        p.setPen(stylo(Qt::black, 1));
        p.drawLine(145 * s, a.axeY, 485 * s, a.axeY);
        p.setFont(policeDessin(8));
        for (int k = 0; k <= 10; ++k) {
            // Ten steps of 34 lead from 145 to 485, the ends of the axis: k = 5 falls at 315 and
            // is labelled 50%.
            const int x = 145 + 34 * k;
            p.setPen(stylo(Qt::red, 1));
            p.drawLine(x * s, a.axeY - 5 * s, x * s, a.axeY + 5 * s);
            p.setPen(Qt::black);
            ecrire(p, (x - 5) * s, a.axeY + 7 * s, QString::number(10 * k) + u8("%"));
        }
        p.restore();
    }
}

std::vector<CercleCDH> DessinerArbreVertical(QPainter& p, const DispositionVerticale& d, const ClassesProfil* chaine,
                                             const std::string& texteUceClassees, std::optional<double> part) {
    std::vector<CercleCDH> cercles;
    const int U = entier(texteUceClassees);
    // Declared outside the loop over the trees: each circle's slice starts where the previous
    // circle's ended, even from one tree to the next.
    double theta = 0;
    for (const ArbreVertical& a : d.arbres) {
        p.setPen(stylo(Qt::blue, 2));
        for (const LigneVerticale& l : a.lignes) {
            if (l.tige == 0) continue;
            p.drawLine(l.x, l.y, l.x, l.y - l.tige);
            if (l.noeud) disque(p, l.x, l.y, Qt::blue);
        }
        for (const ClasseVerticale& c : a.classes) {
            const QColor couleur = couleurDeClasse(chaine, c.classe);
            if (c.cercle) {
                const Cl* cl = chaine ? chaine->classe(c.classe) : nullptr;
                const int u = cl ? entier(cl->nombreUce) : 0;
                // The class's share of the full turn: 30 units out of 120 give a quarter turn. A
                // total of zero gives an empty slice instead of a division by zero.
                const double balayage = U > 0 ? 2 * std::numbers::pi * u / U : 0;
                const QRect boite(c.x - 25, c.y, 50, 50);
                p.save();
                p.setPen(stylo(QColor(192, 192, 192), 1));
                // Qt counts pie angles in sixteenths of a degree, anticlockwise from three
                // o'clock. Both ends are rounded from the running angle, so neighbouring slices
                // meet exactly. With theta 0 and a quarter turn, debut is 0 and fin 1440.
                const int debut = static_cast<int>(std::lround(theta * 180 / std::numbers::pi * 16));
                const int fin = static_cast<int>(std::lround((theta + balayage) * 180 / std::numbers::pi * 16));
                p.setBrush(couleur);
                if (fin != debut) p.drawPie(boite, debut, fin - debut);
                p.setBrush(Qt::white);
                // White fills the rest of the disc, 4320 sixteenths after a quarter slice. It is
                // skipped when the class takes the full turn.
                if (fin - debut < 360 * 16) p.drawPie(boite, fin, 360 * 16 - (fin - debut));
                p.restore();
                theta += balayage;
                // The recorded point lies 5 below the circle's box, which is 50 high.
                cercles.push_back({c.x, c.y + 55, c.classe, a.arbre});
            }
            p.save();
            p.setFont(policeDessin(c.taillePolice, true));
            p.setPen(couleur);
            ecrire(p, c.libelle.x, c.libelle.y, u8(" Classe"));
            ecrire(p, c.x + 25, c.libelle.y, QString::number(c.classe));
            p.restore();
        }
        p.setPen(stylo(Qt::blue, 2));
        for (const TraitHorizontal& j : a.jointures) p.drawLine(j.x1, j.y, j.x2, j.y);
        if (a.racine) {
            const Point R = *a.racine;
            p.drawLine(R.x, R.y, R.x, R.y - 20);
            disque(p, R.x, R.y, Qt::blue);
            p.save();
            p.setFont(policeDessin(8));
            p.setPen(Qt::black);
            ecrire(p, R.x - 50, 20, u8("Total u.c.e. classées"));
            if (part) {
                const Rect b = barreRacineVerticale(R, *part);
                p.setPen(stylo(Qt::blue, 1));
                p.setBrush(QColor(192, 192, 192));
                p.drawRect(QRect(b.x, b.y, b.largeur, b.hauteur));
            }
            // Written after the bar so that the bar cannot cover it.
            p.setPen(Qt::white);
            ecrire(p, R.x - 25, 47, fromCp1252(texteUceClassees) + u8(" u.c.e."));
            p.restore();
        }
    }
    return cercles;
}

void DessinerCamembertCDH(QPainter& p, const std::vector<CercleCDH>& cercles, const ClassesProfil* chaine,
                          const std::string& texteUceClassees) {
    const int U = entier(texteUceClassees);
    const std::vector<int> parts = chaine ? partsDesClasses(*chaine, U) : std::vector<int>{};
    const QRect cercle(25, 25, 50, 50);
    const QPointF centre(50, 50);
    double angle = 0;
    p.save();
    p.setFont(policeDessin(7));
    for (const CercleCDH& c : cercles) {
        const Cl* cl = chaine ? chaine->classe(c.numero) : nullptr;
        // A skipped circle does not advance the angle. This test also protects the division and
        // the index into parts, which is empty without a chain.
        if (!cl || U <= 0) continue;
        const double s = static_cast<double>(entier(cl->nombreUce)) / U;
        // The pointer difference turns the class into its position in the chain, the order in
        // which parts is filled.
        const int part = parts[static_cast<std::size_t>(cl - chaine->classes.data())];
        const QColor couleur = couleurQt(cl->couleur);
        const double milieu = angle + std::numbers::pi * s;
        // The leader runs from the rim, radius 25, to radius 35 along the middle of the slice. The
        // sine is negated because y grows downwards: a first slice of 25% has its middle at 45
        // degrees, so the leader goes from about (67.7, 32.3) to (74.7, 25.3).
        const QPointF a = centre + QPointF(25 * std::cos(milieu), -25 * std::sin(milieu));
        const QPointF b = centre + QPointF(35 * std::cos(milieu), -35 * std::sin(milieu));
        p.setPen(stylo(QColor(192, 192, 192), 1));
        p.drawLine(a, b);
        p.setBrush(couleur);
        const int debut = static_cast<int>(std::lround(angle * 180 / std::numbers::pi * 16));
        const int fin = static_cast<int>(std::lround((angle + 2 * std::numbers::pi * s) * 180 / std::numbers::pi * 16));
        if (fin != debut) p.drawPie(cercle, debut, fin - debut);
        angle += 2 * std::numbers::pi * s;
        p.setPen(couleur);
        p.setBrush(Qt::white);
        // Labels left of the centre move 10 further left, away from the leader.
        const int x = static_cast<int>(b.x()) - (b.x() < centre.x() ? 10 : 0);
        ecrire(p, x, static_cast<int>(b.y()) - 5, QString::number(part) + u8("%"));
    }
    p.restore();
}

// One line per class in chain order; a null chain gives an empty list.
QStringList lignesLegende(const ClassesProfil* chaine, const std::string& texteUceClassees) {
    QStringList r;
    if (!chaine) return r;
    const std::vector<int> parts = partsDesClasses(*chaine, entier(texteUceClassees));
    // The class lines of the synthesis page.
    for (std::size_t k = 0; k < chaine->classes.size(); ++k) {
        const Cl& c = chaine->classes[k];
        r << u8(ligneClasse(c.numero, c.nombreUce, parts[k]));
    }
    return r;
}

void DessinerLegendeCDH(QPainter& p, const QStringList& lignes, const ClassesProfil* chaine) {
    // Each line takes 12, plus 24 for the margins: five lines give 84.
    const int hauteur = 12 * static_cast<int>(lignes.size()) + 24;
    p.save();
    p.setPen(stylo(QColor(192, 192, 192), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(1, 1), QPoint(130 - 2, hauteur - 2)));
    p.setFont(policeDessin(7, false, "DejaVu Sans Mono"));
    for (int i = 0; i < lignes.size(); ++i) {
        // Line i takes the colour of class number i + 1, so the lines must come in the order of
        // class numbers, starting at 1.
        p.setPen(couleurDeClasse(chaine, i + 1));
        // The frame has a fixed width, so longer lines are cut to 23 characters.
        ecrire(p, 10, 12 * i + 12, lignes[i].left(23));
    }
    p.restore();
}
