// The drawings of the descending classification trees: the horizontal
// presentation, the vertical one with its class circles, the pie of the
// class shares and the class legend. Each takes the painter of its
// surface (the window's picture, the printer or a test's recording device).
#pragma once

#include "rirazuz/core/cdh_tree.h"
#include "rirazuz/core/class_profiles.h"

#include <QColor>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// A class colour text ("clRed", or a decimal number whose low byte is the
// red) as a colour; black for an empty or unknown text.
QColor couleurQt(const std::string& couleur);
// The colour of class `numero` in the chain; black when it has none.
QColor couleurDeClasse(const rirazuz::ClassesProfil* chaine, int numero);

// Writes a text with its top-left corner at (x, y), as the form's canvases do.
void ecrire(QPainter& p, int x, int y, const QString& texte);
// A font of the drawings: `points` in points (8 is the forms' size).
QFont policeDessin(int points, bool gras = false, const char* famille = "DejaVu Sans");

// The horizontal presentation: titles, rows, joins, the root with its bar
// (`part`: the share of classified u.c.e., none without bar) and the axes.
void DessinerArbreHorizontal(QPainter& p, const rirazuz::DispositionHorizontale& d,
                             const rirazuz::ClassesProfil* chaine, const std::string& texteUceClassees,
                             std::optional<double> part);

// A class circle of the vertical presentation.
struct CercleCDH {
    int x = 0;
    int y = 0;  // the circle's top + 55
    int numero = 0;
    int arbre = 1;
};

// The vertical presentation: stems, class circles with their sectors (the
// running angle goes on from one tree to the next), class labels, joins,
// the root with its bar and the text of classified u.c.e. Returns the
// circles drawn, in drawing order.
std::vector<CercleCDH> DessinerArbreVertical(QPainter& p, const rirazuz::DispositionVerticale& d,
                                             const rirazuz::ClassesProfil* chaine,
                                             const std::string& texteUceClassees, std::optional<double> part);

// The pie of the class shares (110 x 105), one sector per circle.
void DessinerCamembertCDH(QPainter& p, const std::vector<CercleCDH>& cercles, const rirazuz::ClassesProfil* chaine,
                          const std::string& texteUceClassees);

// The class lines of the legend: "Classe", the number, the count of u.c.e.
// and the integer percentage, aligned as the synthesis page writes them.
QStringList lignesLegende(const rirazuz::ClassesProfil* chaine, const std::string& texteUceClassees);
// The legend (width 130, height 12 c + 24): a silver frame and the first
// 23 characters of each line in its class colour.
void DessinerLegendeCDH(QPainter& p, const QStringList& lignes, const rirazuz::ClassesProfil* chaine);
