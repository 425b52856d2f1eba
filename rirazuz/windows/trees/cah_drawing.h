// The drawing of the ascending classification of one class: the forms as
// leaves with their khi2 on a scale to their left, the tree of merges, the
// class label and the pie of its share at the root; on the screen, or on
// the printer page by page. The painter is the picture's, the printer's or
// a test's recording device.
#pragma once

#include "rirazuz/core/cah_model.h"
#include "rirazuz/core/class_profiles.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QSize>
#include <QString>

#include <functional>

struct ClasseDessinCAH {
    int numero = 0;
    const rirazuz::Cl* formes = nullptr;  // the class's forms and khi2 (the descending tree's records)
    QColor couleur = Qt::red;             // the class colour; red while no tab is selected
    long long nombreUce = 0;              // u
    long long uceClassees = 0;            // U
    int part = 0;  // the class's integer share, as the synthesis page gives it
};

// Steps on the screen: header and axes, leaves, tree, root and class, pie.
void DessinerArbreCAH(QPainter& p, const rirazuz::ArbreCAH& arbre, const rirazuz::DispositionCAH& d,
                      const rirazuz::EchelleCAH& e, const ClasseDessinCAH& classe);

// The message of a class without classification, at (20, 100); of a class
// whose classification the damaged listing lost, with `endommagee`.
void DessinerClasseNonCalculee(QPainter& p, bool endommagee = false);

// The print's scale of a page of `page` printer pixels.
struct PageCAH {
    float echelleVerticale = 1;    // page height / 3969
    float echelleHorizontale = 1;  // page width / 2880
    float facteur = 3;             // 3 x the horizontal scale
    float margeHaut = 450;
    float margeGauche = 300;
    int taillePolice = 8;
};
PageCAH pageCAH(QSize page);

// Prints the class at the spacing 25 and the scale 3.5: the window's
// caption in red at (1000, 180) on the first page, then n div 45 + 1 pages,
// each shifted up by m x 3900 x the horizontal scale; `nouvellePage` is
// called between pages. Returns the number of pages.
int ImprimerArbreCAH(QPainter& p, QSize page, const QString& legende, const rirazuz::ArbreCAH& arbre,
                     rirazuz::DispositionCAH d, int xRegle, const ClasseDessinCAH& classe,
                     const std::function<std::uint32_t()>& hasard, const std::function<void()>& nouvellePage);

// The font of the tree at a size of the drawing (a size for the narrow
// serif face of the forms; the sans face that stands for it is wider, so
// it is set a little smaller to keep the forms within their column).
QFont policeCAH(int taille);

// A colour value 0xRRGGBB.
inline QColor couleurRvb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
