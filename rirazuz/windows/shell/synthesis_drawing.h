// The drawings of the synthesis page, each on a QPainter so that the same
// routine paints the screen, the printer and the tests' recording device:
// the descending tree with a pie per class, the bar of classified u.c.e.,
// the pie of the classes, the small factor map, and the printed page.
//
// Positions follow the page's own design: a text at (x, y) has its top-left
// corner there.
#pragma once

#include "rirazuz/core/synthesis_data.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// What the drawings know of a class.
struct ClasseDessin {
    int numero = 0;
    long long effectif = 0;  // u.c.e. of the class
    QColor couleur;
    int pourcentage = 0;  // integer share of the classified u.c.e.
    // Its characteristic forms by decreasing khi2: form and khi2 texts.
    std::vector<std::pair<QString, QString>> formes;
};

// One leaf pie drawn (a record `cc`): its place and class.
struct FeuilleDessin {
    int x = 0;
    int y = 0;  // the top of the pie + 55 (scaled on paper)
    int classe = 0;
};

struct ClassesDessin {
    std::vector<ClasseDessin> classes;  // class order
    long long totalUce = 0;
    long long uceClassees = 0;

    const ClasseDessin* classe(int numero) const;
    // The share of classified u.c.e., in per cent (0 without u.c.e.).
    double pourcentageClassees() const;
};

// The font of the page: "Arial", "Arial Narrow" and "Times New Roman" of
// the design, in the fonts the system has, at `points` points of 96 dpi
// (pixels on screen; real points on paper).
enum class Police { Arial, ArialEtroite, Times };
QFont policeSynthese(Police p, double points, bool gras = false, bool ecran = true);

// The tree on `Image1`: branches, nodes, pies, "Classe n" under each pie,
// the join lines and the root mark with the bar of classified u.c.e.; the
// leaves drawn, in row order.
std::vector<FeuilleDessin> dessinerArbre(QPainter& p, const std::vector<rirazuz::LigneArbre>& lignes,
                                         const rirazuz::GeometrieArbre& g, const ClassesDessin& c);

// The bar of classified and eliminated u.c.e. (`graph`, 118 x 95); returns
// the percentage text of the classified ("85.50%").
QString dessinerClassees(QPainter& p, const ClassesDessin& c);

// The pie of the u.c.e. counts of the classes, one slice per class in
// class order, inside `cadre`.
void dessinerSecteurs(QPainter& p, const QRect& cadre, const ClassesDessin& c);

// The small factor map (`afc`, W x H): the two axes with their inertia
// texts and one curve per class, shifted by the map's (dx, dy).
void dessinerMiniature(QPainter& p, int W, int H, const rirazuz::MiniatureDonnees& m, int dx = 0, int dy = 0);

// What the printed page shows besides the tree.
struct PageImprimee {
    std::vector<rirazuz::LigneArbre> lignes;  // read again by the printing rules
    ClassesDessin classes;
    rirazuz::MiniatureDonnees miniature;
    QString texteClassees;  // "85.50%"
    QString traitement;     // the main window's treatment text ("1.2.1")
    QString entete;         // the main window's corpus line
};

// The whole page, landscape, on a device of `page` dots and `dpi` dots per
// inch: a design of 3969 x 2880 units scaled to the page.
void DessinerSynthese(QPainter& p, const QSize& page, int dpi, const PageImprimee& d);
