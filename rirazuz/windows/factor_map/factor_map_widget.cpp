/*
 * Paints a factor map through a QPainter, either in screen pixels or laid out on a page, and hosts
 * it in a widget with draggable labels. On a repaint the widget stores its size in the drawing
 * data, lets a callback complete them and passes them to the screen routine. Point positions are
 * pixels already held by the model, while envelopes and centres are computed here from axis
 * values, so both must rest on the same scale and offsets. The page routine rescales those stored
 * pixels by the map's screen width and enlarges the shared symbol routines through a scoped
 * transform.
 */
#include "factor_map_widget.h"

#include "rirazuz/windows/shell/viewer_style.h"
#include "widgets/window_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <array>
#include <cmath>

using namespace rirazuz::carte;

namespace {

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 gives (255, 128, 0).
QColor qcouleur(Couleur c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// The class colours are asked for one of two backgrounds, so any colour other than black counts as
// white.
Couleur fondCarte(const QColor& fond) { return fond == QColor(Qt::black) ? kNoir : kBlanc; }

// A text whose top-left corner is at (x, y), as the map's texts are placed.
void texte(QPainter& p, int x, int y, const QString& s) {
    // drawText clips to its rectangle, so the box is measured with the painter's current font; the
    // font must be set before the call.
    const QFontMetrics fm = p.fontMetrics();
    p.drawText(QRect(x, y, fm.horizontalAdvance(s) + 2, fm.height()), Qt::AlignLeft | Qt::AlignTop, s);
}

// An index outside the vector reads as false: an empty vector hides everything, and a class number
// past its end is harmless.
bool drapeau(const std::vector<bool>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) && v[i]; }

// `axe` counts from 0; an axis with no eigenvalue shows a share of 0 instead of reading past the
// end.
QString pourcentage(const ModeleCarte& m, int axe, int decimales) {
    const float v = axe >= 0 && axe < static_cast<int>(m.valeursPropres.size()) ? m.valeursPropres[axe].pourcentage
                                                                                  : 0.0f;
    return QString::fromStdString(texteDecimal(v, decimales));
}

// Symbols 1 to 4 filled with `couleur`, 5 to 8 hollow: a square or a disc in
// `boite`, a triangle pointing up (`haut`) or down (`bas`). The brush is
// cleared after.
void drawSymbolShape(QPainter& p, int symbole, const QRect& boite, const QColor& couleur,
                    const std::array<QPoint, 3>& haut, const std::array<QPoint, 3>& bas) {
    p.setBrush(symbole >= 1 && symbole <= 4 ? QBrush(couleur) : QBrush(Qt::NoBrush));
    switch (symbole) {
        case 1:
        case 5:
            p.drawRect(boite);
            break;
        case 2:
        case 6:
            p.drawEllipse(boite);
            break;
        case 3:
        case 7:
            p.drawPolygon(haut.data(), 3);
            break;
        case 4:
        case 8:
            p.drawPolygon(bas.data(), 3);
            break;
        // Other numbers, 0 included, draw nothing here; the asterisk is handled by
        // dessinerSymbole.
        default:
            break;
    }
    p.setBrush(Qt::NoBrush);
}

}  // namespace

// Moving before scaling keeps the origin in the caller's units. With origin (100, 50) and scale 3,
// the point (2, 0) lands at (106, 50). Pen widths grow by the same factor.
AEchelle::AEchelle(QPainter& p, const QPoint& origine, double echelle) : p_(p) {
    p_.save();
    p_.translate(origine);
    p_.scale(echelle, echelle);
}

// The restore also undoes any pen, brush or font set during the object's life, so these objects
// must end in the reverse order of their creation.
AEchelle::~AEchelle() { p_.restore(); }

void dessinerSymbole(QPainter& p, int symbole, int x, int y, const QColor& couleur, const QColor& fond) {
    (void)fond;
    p.setPen(QPen(couleur, 1));
    // The asterisk is four strokes with no area to fill, so it returns before the shape helper.
    if (symbole == 0) {
        p.drawLine(x - 3, y - 3, x + 3, y + 3);
        p.drawLine(x + 3, y - 3, x - 3, y + 3);
        p.drawLine(x, y - 3, x, y + 3);
        p.drawLine(x - 3, y, x + 3, y);
        return;
    }
    if (symbole < 1 || symbole > 8) return;
    // The y axis points down, so the upward triangle has its apex at the smaller y: around (10,
    // 20) its base lies at y = 23 and its apex at y = 17.
    drawSymbolShape(p, symbole, QRect(x - 3, y - 3, 6, 6), couleur, {{{x - 3, y + 3}, {x + 3, y + 3}, {x, y - 3}}},
                   {{{x - 3, y - 3}, {x + 3, y - 3}, {x, y + 3}}});
}

void dessinerSymboleLegende(QPainter& p, int symbole, int L, int T, const QColor& couleur) {
    p.setPen(QPen(couleur, 1));
    // Symbol 0 leaves the box empty here, unlike on the map, where it is an asterisk.
    drawSymbolShape(p, symbole, QRect(L, T, 8, 8), couleur, {{{L + 4, T}, {L, T + 7}, {L + 7, T + 7}}},
                   {{{L + 4, T + 7}, {L, T}, {L + 7, T}}});
}

void dessinerEntreesFixes(QPainter& p, int xTexte, int xBoite, const std::function<int(int)>& yTexte,
                          const std::function<int(int)>& yBoite, int r, double echelle) {
    p.setPen(Qt::black);
    // The texts stay outside the scaled blocks: their size comes from the painter's font, and
    // `echelle` enlarges the boxes alone.
    texte(p, xTexte, yTexte(r), u8("Non classés"));
    texte(p, xTexte, yTexte(r + 1), u8("Mots étoilés"));
    texte(p, xTexte, yTexte(r + 2), u8("Centre classe"));
    {
        // Each box has its own block so that the transform is undone before the next origin is
        // applied; otherwise the origins would add up.
        const AEchelle a(p, QPoint(xBoite, yBoite(r)), echelle);
        p.setBrush(Qt::black);
        p.drawRect(QRect(0, 0, 8, 8));
    }
    {
        const AEchelle a(p, QPoint(xBoite, yBoite(r + 1)), echelle);
        p.drawLine(0, 0, 7, 7);
        p.drawLine(0, 7, 7, 0);
        p.drawLine(0, 3, 7, 3);
        p.drawLine(3, 0, 3, 7);
    }
    {
        const AEchelle a(p, QPoint(xBoite, yBoite(r + 2)), echelle);
        // The ring comes from painting order: a black disc 10 across, a white one 8 across over
        // it, then a black dot 2 across.
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(0, 0, 10, 10));
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(1, 1, 8, 8));
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(4, 4, 2, 2));
    }
    p.setBrush(Qt::NoBrush);
}

void dessinerCentre(QPainter& p, int x, int y, const QColor& couleur, const QColor& fond) {
    // The pen is left as the caller set it and draws the outlines, so the class colour must be set
    // on the pen too. The middle disc, in the background colour, hides whatever lies under the
    // ring.
    p.setBrush(couleur);
    p.drawEllipse(QRect(x - 5, y - 5, 10, 10));
    p.setBrush(fond);
    p.drawEllipse(QRect(x - 4, y - 4, 8, 8));
    p.setBrush(couleur);
    p.drawEllipse(QRect(x - 1, y - 1, 2, 2));
    p.setBrush(Qt::NoBrush);
}

void dessinerCarte(QPainter& p, const DessinCarte& d) {
    const int W = d.largeur, H = d.hauteur;
    const QColor contraste = d.fond == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
    // The fill comes before the model test because the widget does not erase itself: a map without
    // a model must still paint every pixel.
    p.fillRect(QRect(0, 0, W, H), d.fond);
    if (!d.modele) return;
    const ModeleCarte& m = *d.modele;
    p.setFont(policeVue(11));
    p.setPen(QPen(contraste, 1));

    // Horizontal axis with its arrow, number and share of inertia.
    const int dx = d.decalageX, dy = d.decalageY;
    // Offsets are subtracted, so a positive one moves the drawing up or left. With H = 600 and dy
    // = 100 the horizontal axis is at y = 200.
    const int y0 = H / 2 - dy;
    p.drawLine(40 - dx, y0, W - 40 - dx, y0);
    p.drawLine(W - 40 - dx, y0, W - 45 - dx, y0 - 5);
    p.drawLine(W - 40 - dx, y0, W - 45 - dx, y0 + 5);
    texte(p, W - 30 - dx, y0 - 15, QStringLiteral("Axe"));
    texte(p, W - 10 - dx, y0 - 15, QString::number(d.h + 1));
    texte(p, W - 30 - dx, y0 + 5, pourcentage(m, d.h, 0) + QStringLiteral(" %"));
    // Vertical axis.
    const int x0 = W / 2 - dx;
    p.drawLine(x0, H - 30 - dy, x0, 30 - dy);
    p.drawLine(x0, 30 - dy, x0 - 5, 35 - dy);
    p.drawLine(x0, 30 - dy, x0 + 5, 35 - dy);
    texte(p, x0 - 33, 10 - dy, QStringLiteral("Axe"));
    texte(p, x0 - 13, 10 - dy, QString::number(d.v + 1));
    texte(p, x0 + 8, 10 - dy, pourcentage(m, d.v, 0) + QStringLiteral(" %"));

    // Envelopes and centres of the classes.
    if (d.enveloppes && d.carte != Correlations) {
        // The map of correlations has neither envelopes nor centres, even when envelopes are
        // supplied.
        for (const EnveloppeClasse& e : *d.enveloppes) {
            const QColor c = qcouleur(couleurClasse(e.classe, fondCarte(d.fond)));
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            if (drapeau(d.montrerEnveloppe, e.classe) && e.xs.size() >= 2) {
                // At most the first 79 points are joined, and the line is left open unless the
                // data repeat the first point.
                const int n = std::min<int>(79, static_cast<int>(e.xs.size()));
                QPolygon courbe(n);
                for (int i = 0; i < n; ++i)
                    courbe[i] = QPoint(pixelX(e.xs[i], d.echelle, W, dx), pixelY(e.ys[i], d.echelle, H, dy));
                p.drawPolyline(courbe);
            }
            if (drapeau(d.montrerCentre, e.classe))
                dessinerCentre(p, pixelX(e.centreX, d.echelle, W, dx), pixelY(e.centreY, d.echelle, H, dy), c,
                               d.fond);
        }
    }

    // Leader lines, then the symbols over them.
    for (const auto& l : d.lignes) {
        p.setPen(QPen(l.couleur, 1));
        p.drawLine(l.de, l.a);
    }
    const int k = d.carte;
    for (const PointCarte& f : m.points) {
        if (!f.visible) continue;
        // Starred points ignore the class filter. Other points follow their category's entry, with
        // negative categories falling back to entry 0, the forms of no class.
        const bool etoile = f.statut == Statut::Etoile;
        if (!etoile && !drapeau(d.montrerFormes, std::max(f.categorie, 0))) continue;
        // The position is read as stored, not derived from the scale and offsets, so a zoom must
        // update f.x and f.y before the repaint or the symbols drift from the envelopes.
        dessinerSymbole(p, f.symbole, f.x[k], f.y[k], qcouleur(f.couleur), d.fond);
    }
}

void dessinerImpression(QPainter& p, const DessinImpression& di) {
    const DessinCarte& d = di.carte;
    // The page itself is never filled, with or without a model; the caller provides a blank one.
    if (!d.modele) return;
    const ModeleCarte& m = *d.modele;
    const double fh = di.pageHauteur / 3969.0;
    const double fv = di.pageLargeur / 2880.0;
    const int X0 = static_cast<int>(500 * fh), Y0 = static_cast<int>(500 * fv);
    // The layout is written in fixed units, turned into page dots by fh across and fv down. With
    // fh = 0.5 the map starts at dot 250 and is 1000 dots wide.
    const double W = 2000, H = 2000;
    auto ix = [](double v) { return static_cast<int>(v); };
    // The font has a floor of 8: at fv = 0.25, 28 * 0.25 gives 7, which becomes 8.
    QFont police = policeVue(std::max(8, ix(28 * fv)));
    p.setFont(police);
    p.setBrush(Qt::white);
    if (di.impressionEnCours) {
        police.setBold(true);
        p.setFont(police);
        p.setPen(QColor(255, 0, 0));
        texte(p, ix(1000 * fh), ix(180 * fv), di.titre);
        // The painter keeps its own copy of the font, so each change to `police` has to be set
        // again to take effect.
        police.setBold(false);
        p.setFont(police);
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);

    const double y = Y0 + H * fv / 2;
    p.drawLine(QPointF(X0 + 10 * fh, y), QPointF(X0 + W * fh - 10 * fh, y));
    p.drawLine(QPointF(X0 + W * fh - 10 * fh, y), QPointF(X0 + W * fh - 15 * fh, y - 5 * fv));
    p.drawLine(QPointF(X0 + W * fh - 10 * fh, y), QPointF(X0 + W * fh - 15 * fh, y + 5 * fv));
    texte(p, ix(X0 + W * fh - 40 * fh), ix(y - 70 * fv), QStringLiteral("Axe%1").arg(d.h + 1));
    texte(p, ix(X0 + W * fh - 40 * fh), ix(y + 20 * fv), pourcentage(m, d.h, 3) + QStringLiteral("%"));
    const double x = X0 + W * fh / 2;
    p.drawLine(QPointF(x, Y0 + H * fv - 10 * fv), QPointF(x, Y0 + 10 * fv));
    p.drawLine(QPointF(x, Y0 + 10 * fv), QPointF(x - 5 * fh, Y0 + 15 * fv));
    p.drawLine(QPointF(x, Y0 + 10 * fv), QPointF(x + 5 * fh, Y0 + 15 * fv));
    texte(p, ix(x - 120 * fh), ix(Y0 + 10 * fv), QStringLiteral("Axe%1").arg(d.v + 1));
    texte(p, ix(x + 20 * fh), ix(Y0 + 10 * fv), pourcentage(m, d.v, 3) + QStringLiteral("%"));

    // The symbols keep on paper the size they have on the screen's map,
    // relative to the map: so many page dots for each pixel of its width.
    const double Wm = std::max(d.largeur, 1);
    // With fh = 0.5 and a map 500 pixels wide, 2000 * 0.5 / 500 makes 2 page dots per pixel.
    const double parPixel = W * fh / Wm;

    // Envelopes and centres, from the values of the axes.
    if (d.enveloppes && d.carte != Correlations) {
        const int k = d.carte;
        // R is the wider of the two axes' ranges and serves both directions, so neither axis is
        // stretched against the other. The value 0 falls in the middle of the frame and R on its
        // right or top edge.
        float R = 0;
        for (int a : {d.h, d.v})
            if (a < static_cast<int>(m.maxi[k].size())) R = std::max(R, m.maxi[k][a] - m.mini[k][a]);
        // Empty or flat axes would leave R at 0 and make the divisions below fail.
        if (!(R > 0)) R = 1;
        auto px = [&](double a) { return X0 + (W * fh / 2) * (1 + a / R); };
        auto py = [&](double b) { return Y0 + (H * fv / 2) * (1 - b / R); };
        for (const EnveloppeClasse& e : *d.enveloppes) {
            // The paper takes the colours meant for a white background, whatever the screen shows.
            const QColor c = qcouleur(couleurClasse(e.classe, kBlanc));
            p.setPen(QPen(c, 1));
            p.setBrush(Qt::NoBrush);
            if (drapeau(d.montrerEnveloppe, e.classe) && e.xs.size() >= 2) {
                const int n = std::min<int>(79, static_cast<int>(e.xs.size()));
                QPolygon courbe(n);
                for (int i = 0; i < n; ++i) courbe[i] = QPoint(ix(px(e.xs[i])), ix(py(e.ys[i])));
                p.drawPolyline(courbe);
            }
            if (drapeau(d.montrerCentre, e.classe)) {
                // The transform carries the position, so the marker is drawn around (0, 0);
                // passing the page position again would count it twice.
                const AEchelle a(p, QPoint(ix(px(e.centreX)), ix(py(e.centreY))), parPixel);
                dessinerCentre(p, 0, 0, c, Qt::white);
            }
        }
    }

    // The points at the page positions of their screen pixels.
    const int k = d.carte;
    // Both coordinates are divided by the map's width, which takes the screen map to be square.
    auto pagePoint = [&](int xm, int ym) { return QPoint(ix(X0 + W * fh * xm / Wm), ix(Y0 + H * fv * ym / Wm)); };
    for (const PointCarte& f : m.points) {
        const QColor c = qcouleur(couleurClasse(f.categorie, kBlanc));
        const QPoint pt = pagePoint(f.x[k], f.y[k]);
        if (f.visible) {
            const AEchelle a(p, pt, parPixel);
            dessinerSymbole(p, f.symbole, 0, 0, c, Qt::white);
        }
    }
    for (const auto& e : di.etiquettes) {
        // A label whose point number is outside the model is skipped, as it has no position to
        // link to.
        if (e.point < 0 || e.point >= static_cast<int>(m.points.size())) continue;
        const PointCarte& f = m.points[e.point];
        const QColor c = qcouleur(couleurClasse(f.categorie, kBlanc));
        const QPoint pt = pagePoint(f.x[k], f.y[k]);
        // The label's corner goes through the same conversion as the points, so a label dragged on
        // screen keeps its place relative to its symbol.
        const QPoint pl = pagePoint(e.rect.left(), e.rect.top());
        p.setPen(c);
        texte(p, pl.x(), pl.y(), e.texte.trimmed());
        p.drawLine(pt, QPoint(pl.x() + e.rect.width() / 2, pl.y() + e.rect.height() / 2));
    }

    // The legend: its boxes at the size of the screen's legend, relative to
    // its text (9 pixels there), each beside the middle of its line as
    // there (3 pixels under the line's top).
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    texte(p, ix(50 * fh), ix(2600 * fv), u8("Légende : "));
    const int L = ix(350 * fh);
    // An 18-pixel font gives a factor of 2, so the 8-pixel boxes come out 16 dots wide.
    const double parPixelLegende = police.pixelSize() / 9.0;
    // Rows are 40 units apart: row 2 is at 2730 units, before scaling by fv.
    auto yTexte = [&](int r) { return ix((2650 + 40 * r) * fv); };
    auto yBoite = [&](int r) { return yTexte(r) + ix(3 * parPixelLegende); };
    for (int c = 1; c <= m.nbClasses; ++c) {
        const QColor col = qcouleur(couleurClasse(c, kBlanc));
        p.setPen(col);
        texte(p, ix(80 * fh), yTexte(c - 1), QStringLiteral("Classe %1").arg(c));
        // A class without an entry counts as symbol 0, which leaves its legend box empty.
        const int s = c < static_cast<int>(di.symbolesClasses.size()) ? di.symbolesClasses[c] : 0;
        const AEchelle a(p, QPoint(L, yBoite(c - 1)), parPixelLegende);
        dessinerSymboleLegende(p, s, 0, 0, col);
    }
    // Classes 1 to nbClasses fill rows 0 to nbClasses - 1, so the fixed entries start at row
    // nbClasses.
    dessinerEntreesFixes(p, ix(80 * fh), L, yTexte, yBoite, m.nbClasses, parPixelLegende);
}

// ---------------------------------------------------------------- widget

TGraphique::TGraphique(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the background, which is sound as long as dessinerCarte fills the
    // whole widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Move events arrive even with no button held.
    setMouseTracking(true);
}

void TGraphique::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The size is written before the callback runs, so `preparer` can rely on the current
    // dimensions.
    dessin.largeur = width();
    dessin.hauteur = height();
    if (preparer) preparer(dessin);
    dessinerCarte(p, dessin);
}

void TGraphique::mousePressEvent(QMouseEvent* e) {
    // An unset handler is tested for because calling an empty std::function throws. The base class
    // is not called, so the event stays accepted and does not pass to the parent.
    if (appui) appui(this, e);
}
void TGraphique::mouseReleaseEvent(QMouseEvent* e) {
    if (relache) relache(this, e);
}
void TGraphique::mouseMoveEvent(QMouseEvent* e) {
    if (deplacement) deplacement(this, e);
}

EtiquetteCarte::EtiquetteCarte(const QString& texte, QWidget* carte) : QLabel(texte, carte) {
    setAutoFillBackground(true);
    // The font comes before adjustSize, which takes the width from the text in that font; the
    // height is held at 13.
    setFont(policeVue(11));
    setFixedHeight(13);
    adjustSize();
    setFixedHeight(13);
    setCursor(Qt::OpenHandCursor);
}

void EtiquetteCarte::mousePressEvent(QMouseEvent* e) {
    // The press stays accepted here, so the map under the label does not also receive it as its
    // own command.
    if (e->button() == Qt::LeftButton) glisse_ = true;
}

void EtiquetteCarte::mouseMoveEvent(QMouseEvent* e) {
    if (!glisse_ || !parentWidget()) return;
    // The event's position is relative to the label, which itself moves, so it is converted to the
    // map's coordinates. A label at (40, 30) with the mouse at (8, 9) inside it gives (48, 39) and
    // moves to (43, 34).
    const QPoint surCarte = mapToParent(e->position().toPoint());
    move(surCarte - QPoint(5, 5));
    // Moving the label does not by itself refresh its leader line; this repaint runs `preparer`,
    // which can recompute the lines.
    parentWidget()->update();
}

// Releasing any button ends the drag, not just the left one.
void EtiquetteCarte::mouseReleaseEvent(QMouseEvent*) { glisse_ = false; }
