/*
 * Works out where and how the points of the correspondence analysis show on the three maps. Values
 * in axis units become pixels through one scale per map, and the mouse readings run the same
 * formula backwards. The zoom keeps a `taille` and a `hauteur` whose ratio enlarges the map, plus
 * offsets that are subtracted from the pixels. Order matters: Zoom::fin fixes the rectangle,
 * placerCarte turns it into a size and offsets, PositionnerFormes then recomputes the pixels, and
 * placerCentres needs the scale so obtained. Visibility, colour and pixels are stored in the
 * points themselves.
 */
#include "factor_map.h"

#include "afc_envelope.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace rirazuz::carte {

namespace {
// The centre and the curve of one class from its points.
void calculerEnveloppeClasse(const ModeleCarte& m, Carte k, int h, int v, const std::vector<int>& indices,
                             double longueur, EnveloppeClasse& e) {
    std::vector<PointCourbe> pts;
    pts.reserve(indices.size());
    std::uint32_t ordre = 0;
    for (int i : indices) {
        const auto& val = m.points[i].valeurs[k];
        PointCourbe p;
        // An axis beyond the point's values counts as 0, so the point still takes part, at the
        // origin of that axis.
        p.x = h < static_cast<int>(val.size()) ? val[h] : 0.0f;
        p.y = v < static_cast<int>(val.size()) ? val[v] : 0.0f;
        p.mot = ++ordre;
        pts.push_back(p);
    }
    const Enveloppe env = CalculerEnveloppe(pts, static_cast<int>(m.points.size()), static_cast<float>(longueur));
    e.centreX = env.centreX;
    e.centreY = env.centreY;
    for (const PointCourbe& p : env.points) {
        e.xs.push_back(p.x);
        e.ys.push_back(p.y);
    }
}
}  // namespace

const std::array<Couleur, 15>& couleursClasses() {
    // clRed, 49408, clBlue, 117743, clFuchsia, 15132160, clGray, clMaroon,
    // clGreen, clNavy, clTeal, clPurple, clOlive, clSilver, clBlack; the
    // numbers are blue-green-red values.
    static const std::array<Couleur, 15> table = {
        0xFF0000, 0x00C100, 0x0000FF, 0xEFCB01, 0xFF00FF, 0x00E6E6, 0x808080, 0x800000,
        0x008000, 0x000080, 0x008080, 0x800080, 0x808000, 0xC0C0C0, 0x000000};
    return table;
}

Couleur couleurContraste(Couleur fond) { return fond == kNoir ? kBlanc : kNoir; }

Couleur couleurClasse(int classe, Couleur fond) {
    if (classe >= 1 && classe <= 15) return couleursClasses()[classe - 1];
    return couleurContraste(fond);
}

std::vector<int> symbolesInitiaux(int nbClasses) {
    std::vector<int> s(std::max(nbClasses, 0) + 1, 0);
    // Entry 0 is there so that the class number itself is the index: 10 classes give 11 entries,
    // and classes 9 and 10 get symbol 1.
    for (int c = 1; c <= nbClasses; ++c) s[c] = c <= 8 ? c : 1;
    return s;
}

void fixerCouleursSymboles(ModeleCarte& m, Couleur fond, const std::vector<int>& symboles) {
    for (PointCarte& p : m.points) {
        if (p.statut == Statut::Etoile || p.categorie < 0) {
            p.symbole = 0;
            p.couleur = couleurContraste(fond);
            continue;
        }
        p.couleur = couleurClasse(p.categorie, fond);
        // A form of no class (0) reaches this line too: it has the contrast colour like a starred
        // word, but symbol 1 instead of 0.
        p.symbole = 1;
        if (p.categorie >= 1 && p.categorie < static_cast<int>(symboles.size()))
            p.symbole = symboles[p.categorie];
    }
}

void CreerCentresClasses(ModeleCarte& m) {
    m.centres.clear();
    for (int c = 1; c <= m.nbClasses; ++c) {
        PointCarte p;
        p.libelle = "Centre classe " + std::to_string(c);
        // Centre c stands at index c - 1; placerCentres finds it that way from the class number.
        p.numero = c - 1;
        p.categorie = c;
        p.couleur = couleurClasse(c, kNoir);
        p.visible = true;
        // Far off every map until the class's envelope places it.
        p.x.fill(-100000);
        p.y.fill(-100000);
        m.centres.push_back(std::move(p));
    }
}

// --------------------------------------------------------------- filters

Filtres filtresInitiaux(const ModeleCarte& m) {
    Filtres f;
    f.classes.assign(m.nbClasses + 1, true);
    // As high as the number of points, so the threshold cuts no class at the start.
    f.seuil = static_cast<int>(m.points.size());
    return f;
}

void AppliquerFiltres(ModeleCarte& m, const Filtres& f, const std::vector<int>& ordre) {
    // Points absent from `ordre` stay hidden, whatever the filters say.
    for (PointCarte& p : m.points) p.visible = false;
    auto classeCochee = [&](int c) { return c >= 0 && c < static_cast<int>(f.classes.size()) && f.classes[c]; };
    // The first `seuil` forms of each class in the list's order.
    std::vector<int> pris;  // per class + 1
    for (int i : ordre) {
        PointCarte& p = m.points[i];
        const int c = p.categorie;
        // Shifted by one so that class -1 has entry 0: for class 3 the table grows to 5 entries,
        // for -1 to 3.
        if (c + 1 >= static_cast<int>(pris.size())) pris.resize(c + 2, 0);
        if (pris[c + 1] >= f.seuil) continue;
        // The place is taken before the status and the class box are looked at, so a supplementary
        // form that stays hidden still uses up one of its class's `seuil` places.
        ++pris[c + 1];
        switch (p.statut) {
            case Statut::Analyse:
                p.visible = f.analyses && classeCochee(c);
                break;
            case Statut::Supplementaire:
                p.visible = f.supplementaires && classeCochee(c);
                break;
            case Statut::Etoile:
                p.visible = f.etoiles;
                break;
        }
    }
}

bool seuilValide(const std::string& texte, int* valeur) {
    if (texte.empty()) return false;
    // from_chars would accept a leading minus sign; this loop refuses it.
    for (char ch : texte)
        if (ch < '0' || ch > '9') return false;
    int v = 0;
    const auto r = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    // Digits alone can still overflow: with a 32-bit int, 3000000000 ends here, and `valeur` is
    // left untouched.
    if (r.ec != std::errc() || r.ptr != texte.data() + texte.size()) return false;
    if (valeur) *valeur = v;
    return true;
}

// --------------------------------------------------------------- scaling

namespace {
float etendue(const ModeleCarte& m, Carte k, int axe) {
    if (axe < 0 || axe >= static_cast<int>(m.maxi[k].size()) || axe >= static_cast<int>(m.mini[k].size()))
        return 0;
    return m.maxi[k][axe] - m.mini[k][axe];
}
float valeur(const PointCarte& p, Carte k, int axe) {
    const auto& v = p.valeurs[k];
    return axe >= 0 && axe < static_cast<int>(v.size()) ? v[axe] : 0.0f;
}
}  // namespace

double echelleCarte(const ModeleCarte& m, Carte k, int h, int v, int hauteur) {
    // The larger range serves both axes, so a unit is as long across as up. A height of 500 and a
    // range of 2.5 give 250 / 2.5 = 100 pixels per unit.
    double r = std::max(etendue(m, k, h), etendue(m, k, v));
    // Written as a negation so that a NaN falls back to 1 as well as a zero range.
    if (!(r > 0)) r = 1;
    return (hauteur / 2) / r;
}

int pixelX(double valeur, double echelle, int largeur, int decalage) {
    // With a width of 500, a scale of 100 and an offset of 30, the value 1.5 lands on 250 + 150 -
    // 30 = 370. The cast drops the fraction towards zero.
    return static_cast<int>(largeur / 2 + valeur * echelle - decalage);
}
int pixelY(double valeur, double echelle, int hauteur, int decalage) {
    // Subtracted because pixel rows grow downwards: the same numbers give 250 - 150 - 30 = 70.
    return static_cast<int>(hauteur / 2 - valeur * echelle - decalage);
}

std::array<double, 3> PositionnerFormes(ModeleCarte& m, int h, int v, const std::array<TailleCarte, 3>& tailles,
                                        int decalageX, int decalageY) {
    std::array<double, 3> echelles{};
    for (int k = 0; k < kNbCartes; ++k) {
        const Carte carte = static_cast<Carte>(k);
        // Each map has its own scale, as its ranges and height can differ; the offsets are shared
        // by the three.
        const double s = echelleCarte(m, carte, h, v, tailles[k].hauteur);
        echelles[k] = s;
        for (PointCarte& p : m.points) {
            p.x[k] = pixelX(valeur(p, carte, h), s, tailles[k].largeur, decalageX);
            p.y[k] = pixelY(valeur(p, carte, v), s, tailles[k].hauteur, decalageY);
        }
    }
    return echelles;
}

// ------------------------------------------------------------ axis choice

bool choisirFacteur(ChoixAxes& a, bool horizontal, int f, int nbAxes) {
    if (f < 1 || f > nbAxes) return false;
    int& moi = horizontal ? a.horizontal : a.vertical;
    int& autre = horizontal ? a.vertical : a.horizontal;
    if (moi == f - 1) return false;
    // The other axis must take the old factor before it is overwritten: from horizontal 0 and
    // vertical 1, choosing factor 2 for the horizontal gives horizontal 1 and vertical 0.
    if (autre == f - 1) autre = moi;
    moi = f - 1;
    return true;
}

// --------------------------------------------------------------- the zoom

void Zoom::debut(int x, int y) {
    enCours = true;
    // The left and top fields hold the press point until fin orders the corners.
    cadreGauche = cadreCourantX = x;
    cadreHaut = cadreCourantY = y;
}

bool Zoom::fin(int x, int y) {
    if (!enCours) return false;
    // Measured from the press point, so this has to come before the corners are ordered and
    // shifted.
    if (std::abs(x - cadreGauche) < 10 || std::abs(y - cadreHaut) < 10) {
        enCours = false;
        return false;
    }
    // The maximum is taken before cadreGauche is overwritten, or the press point would be lost: a
    // drag from 200 to 80 gives right 200 and left 80.
    cadreDroite = std::max(x, cadreGauche);
    cadreGauche = std::min(x, cadreGauche);
    cadreBas = std::max(y, cadreHaut);
    cadreHaut = std::min(y, cadreHaut);
    // With a zoom in force the mouse moved over a view shifted by the offsets; adding them back
    // gives positions on the enlarged map.
    if (hauteur != 0) {
        cadreGauche += decalageX;
        cadreDroite += decalageX;
        cadreHaut += decalageY;
        cadreBas += decalageY;
    }
    // Saved for placerCarte, which needs the ratio of the zoom the rectangle was drawn on while it
    // overwrites the current pair.
    taillePrecedente = taille;
    hauteurPrecedente = hauteur;
    return true;
}

PlaceCarte placerCarte(Zoom& z, bool appliquerZoom, int cw, int ch, int th, int hauteurActuelle) {
    PlaceCarte p;
    // At least 1 pixel, even when the control is no higher than its tabs.
    const int normale = std::max(ch - th - 2, 1);
    p.haut = th + 2;
    if (appliquerZoom) {
        const int cote = std::max(z.cadreDroite - z.cadreGauche, z.cadreBas - z.cadreHaut);
        // The larger side is used so that the whole rectangle fits in a square. After an earlier
        // zoom it is multiplied by that zoom's ratio; a taillePrecedente of 0 means there was
        // none.
        z.taille = z.taillePrecedente != 0 ? static_cast<int>(static_cast<long long>(cote) *
                                                               z.hauteurPrecedente / z.taillePrecedente)
                                           : cote;
        // The side can round down to 0, and the three divisions below need a divisor.
        if (z.taille <= 0) z.taille = 1;
        z.hauteur = hauteurActuelle;
        // A first rectangle of side 100 with its left at 80, on a map 500 high, gives a height of
        // 500 * 500 / 100 = 2500 and a decalageX of 80 * 500 / 100 = 400, so its left edge lands
        // on pixel 0. The products are made in long long because two pixel sizes multiplied may
        // exceed an int.
        p.hauteur = static_cast<int>(static_cast<long long>(z.hauteur) * z.hauteur / z.taille);
        p.largeur = p.hauteur;
        // The left edge stays that of the unzoomed square, although the map is now larger.
        p.gauche = cw - normale;
        z.decalageX = static_cast<int>(static_cast<long long>(z.cadreGauche) * z.hauteur / z.taille);
        z.decalageY = static_cast<int>(static_cast<long long>(z.cadreHaut) * z.hauteur / z.taille);
        return p;
    }
    if (z.taille != 0 && z.hauteur != 0) {
        // A zoom in force stays applied through later refreshes.
        p.hauteur = static_cast<int>(static_cast<long long>(z.hauteur) * z.hauteur / z.taille);
        p.largeur = p.hauteur;
        p.gauche = cw - normale;
        return p;
    }
    p.hauteur = normale;
    p.largeur = normale;
    p.gauche = cw - normale;
    return p;
}

// ------------------------------------------------------------- the mouse

std::string lectureX(int x, int largeur, int decalageX, double echelle) {
    if (!(echelle > 0)) return texteDecimal(0, 3);
    // Undoes pixelX: pixel 370 with width 500, offset 30 and scale 100 reads (370 + 30 - 250) /
    // 100 = "1.500".
    return texteDecimal((x + decalageX - largeur / 2) / echelle, 3);
}
std::string lectureY(int y, int hauteur, int decalageY, double echelle) {
    if (!(echelle > 0)) return texteDecimal(0, 3);
    return texteDecimal((hauteur / 2 - y - decalageY) / echelle, 3);
}

bool touche(int px, int py, int x, int y) { return std::abs(px - x) <= 3 && std::abs(py - y) <= 3; }

std::vector<int> pointsTouches(const ModeleCarte& m, Carte k, int px, int py) {
    std::vector<int> r;
    for (const PointCarte& p : m.points)
        if (p.visible && touche(px, py, p.x[k], p.y[k])) r.push_back(p.numero);
    return r;
}

// ------------------------------------------------------------- envelopes

std::vector<EnveloppeClasse> enveloppesCarte(const ModeleCarte& m, Carte k, int h, int v, double longueur) {
    std::vector<EnveloppeClasse> r;
    if (k == Correlations) return r;
    // Filled without looking at `visible`, so the filters do not change an envelope. `numero`
    // serves as the index into the points.
    std::vector<std::vector<int>> parClasse(m.nbClasses + 1);
    for (const PointCarte& p : m.points)
        if (p.categorie >= 1 && p.categorie <= m.nbClasses) parClasse[p.categorie].push_back(p.numero);
    for (int c = 1; c <= m.nbClasses; ++c) {
        // Classes without points are left out, so a result's index is not its class minus 1; go by
        // `classe`.
        if (parClasse[c].empty()) continue;
        EnveloppeClasse e;
        e.classe = c;
        calculerEnveloppeClasse(m, k, h, v, parClasse[c], longueur, e);
        r.push_back(std::move(e));
    }
    return r;
}

void placerCentres(ModeleCarte& m, Carte k, const std::vector<EnveloppeClasse>& env, double echelle, int largeur,
                   int hauteur, int decalageX, int decalageY) {
    for (const EnveloppeClasse& e : env) {
        // An envelope with no matching centre is skipped. A centre whose class has no envelope
        // keeps its former pixels, the far-off ones if it was never placed.
        if (e.classe < 1 || e.classe > static_cast<int>(m.centres.size())) continue;
        PointCarte& c = m.centres[e.classe - 1];
        c.x[k] = pixelX(e.centreX, echelle, largeur, decalageX);
        c.y[k] = pixelY(e.centreY, echelle, hauteur, decalageY);
    }
}

// -------------------------------------------------------------- numbers

std::string texteDecimal(double v, int decimales) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimales);
    std::string s(buf, r.ptr);
    // -0.0004 with 3 decimals comes out as "-0.000" and loses its sign; "-0.001" holds a digit
    // other than 0 and keeps it.
    if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

// ---------------------------------------------------------------- legend

GeometrieLegende geometrieLegende(int nbClasses) {
    GeometrieLegende g;
    g.hauteurFenetre = nbClasses * 11 + 27;
    g.hauteurLeg = nbClasses * 11;
    // Centres the entries in 60 pixels: 3 classes take 33 and start at 27 / 2 = 13; from 6 classes
    // on they start at 0.
    g.hautLeg = std::max((60 - g.hauteurLeg) / 2, 0);
    return g;
}

}  // namespace rirazuz::carte
