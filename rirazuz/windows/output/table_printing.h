// The printing of the first rows of a table (the dictionaries and the class
// tables): a ruled list, 70 rows a page, under a title and the header row,
// with the page number at the foot. Positions are design units of a page
// 2880 wide and 3969 high, scaled to the device. The drawing takes a
// QPainter, so the printer, a PDF file and a test device draw the same
// thing. Independent of the windows that call it.
#pragma once

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QFont;
class QPainter;
class QPrinter;
class QWidget;

struct MiseEnPageImpression {
    QString titre;
    std::vector<int> xCellules;  // x of each column's cells
    std::vector<int> xEntetes;   // x of each column's header cell
    std::vector<int> xCadre;     // the frame's vertical lines; the last is its right edge
    int taille = 8;              // font size, in points of an A4 page
};

MiseEnPageImpression miseEnPageFormesCompletes(bool motsOutils);
MiseEnPageImpression miseEnPageFormesReduites(bool motsOutils);
// `titre`: the window's caption, a blank and the caption of the class tab.
MiseEnPageImpression miseEnPagePresences(const QString& titre);
MiseEnPageImpression miseEnPageAbsences(const QString& titre);

// The text of a cell: row 0 is the header row.
using CelluleImpression = std::function<QString(int colonne, int ligne)>;

// Rows per page.
inline constexpr int kLignesParPage = 70;
// The top of the footer "Page n", in design units: under the frame of a full
// page (its bottom line at 400 + 50 x 70 = 3900), in the page's margin.
inline constexpr int kHautPiedDePage = 3910;

// The columns of a printed table, in design units: where each column's
// cells and header start, and the frame's vertical lines (the last is the
// right edge).
struct ColonnesImpression {
    std::vector<int> xCellules;
    std::vector<int> xEntetes;
    std::vector<int> xCadre;
};
// What a column must hold, in design units: its header and its widest cell.
struct LargeurColonne {
    int entete = 0;
    int cellule = 0;
};
// The gap kept between a frame line and a text, in design units.
inline constexpr int kMargeCadre = 20;

// The columns moved right, each as little as it needs, so that every text
// stands at least kMargeCadre from the line on its left and ends at least
// kMargeCadre before the line on its right. A column wide enough keeps its
// place.
ColonnesImpression ajusterColonnes(const ColonnesImpression& colonnes, const std::vector<LargeurColonne>& largeurs);

// The columns fitted to the texts of rows 0 (the header, bold) to n - 1
// as `police` draws them on the painter's device, `fx` device pixels a
// design unit. When the table would pass the page's right side
// (`largeurPage` design units), `police` is made smaller until it fits.
ColonnesImpression placerColonnes(QPainter& peintre, QFont& police, double fx, int largeurPage,
                                  const ColonnesImpression& colonnes,
                                  const std::function<QString(int colonne, int ligne)>& cellule, int n);

// Draws the header and rows 1 to n - 1 on pages of `page` pixels;
// `nouvellePage` starts the next page (false stops). Only the first page's
// title is red and bold. Returns the number of pages drawn (0 for n < 1).
int DessinerTableau(QPainter& peintre, QSize page, const MiseEnPageImpression& mise, const CelluleImpression& cellule,
                    int n, const std::function<bool()>& nouvellePage);

// One print job on a printer (a PDF file in PDF mode); false when it cannot
// be started.
bool ImprimerTableau(QPrinter& imprimante, const MiseEnPageImpression& mise, const CelluleImpression& cellule, int n);

// The print command of a view: n rows (header included) of its table, n
// clamped to the table's `lignes`. With a printer: the print dialog; without
// one: the file dialog of a PDF file. Nothing for n = 0 or a cancelled
// dialog; a failure is reported.
void ImprimerTableauVue(QWidget* parent, const MiseEnPageImpression& mise, const CelluleImpression& cellule, int n,
                        int lignes, const QString& dossier);
