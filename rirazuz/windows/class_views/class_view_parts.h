// What the class views share (presences, absences, characteristic
// u.c.e., categorical keys, repeated segments): their central column and
// class tabs, the sort triangles of the header buttons, the coloured
// selected tab, a string grid, and the printing of a table in page units.
#pragma once

#include "rirazuz/windows/shell/class_colours.h"

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAbstractItemView;
class QPainter;
class QPrinter;
class QTabBar;
class QTableWidget;
class QVBoxLayout;
class QWidget;
struct TraitementOuvert;

// Shows a file problem ("Problème fichier") and closes the view.
void fermerSurProbleme(QWidget* vue, const QString& texte);
// The same for a file the view could not read: `texte` (the view's message
// of a missing file) when it is absent; when it is there but cannot be read,
// a box that names it with the reason.
void fermerSurFichierManquant(QWidget* vue, const std::string& chemin, const QString& texte);
// The number of classes the class profiles file of `t` holds in its fourth
// line, columns `de` to `a` (0 when there is none); nothing when the file
// cannot be read, after fermerSurProbleme with a message that names it.
std::optional<int> lireNbClassesProfil(QWidget* vue, const TraitementOuvert* t, int de, int a);

// The central widget of a class view in the menu colour, and the column of
// controls it holds.
QVBoxLayout* colonneCentrale(QWidget* centre, int espacement);

// The tab bar "Onglets" of the classes: one line that scrolls, tabs at their
// own width. `clic` follows a change of tab, except while `enRemplissage`
// holds (the tabs being made).
QTabBar* ongletsDeClasses(QWidget* parent, int points, const bool& enRemplissage, std::function<void()> clic);

// The sort triangles of the header buttons: up (ascending), down
// (descending).
QIcon triangleHaut();
QIcon triangleBas();

// A header button of a grid column: its caption, the triangle at its right.
QPushButton* boutonEntete(QWidget* parent, const char* nom, const QString& legende, int largeur);

// Draws the selected tab of a tab bar in a colour (the menu colour for the
// tabs that are not a class).
void colorerOngletChoisi(QTabBar* onglets, const QColor& couleur);

// A grid without header row (header buttons stand over it), whole-row
// selection, read-only, with the given column widths, its keys moving by
// rows (clavierParLignes, Left and Right moving nothing).
QTableWidget* nouvelleGrille(QWidget* parent, const std::vector<int>& largeurs);

// The keys of a list whose rows are its items (whole-row selection), as the
// lists of the views go: Up, Down and the pages move by rows, Home and End,
// with Ctrl or not, to the first and the last row, in the current column;
// Left and Right move nothing when `colonnesFixes`. `ligneChangee` runs
// once a key has moved the current row, `entree` on Return or Enter (the
// key is then taken); either may be empty. Called again on the same list,
// it replaces the callbacks.
void clavierParLignes(QAbstractItemView* liste, bool colonnesFixes, std::function<void()> ligneChangee = {},
                      std::function<void()> entree = {});
// Replaces the rows of a grid. The columns of numbers are drawn against
// their right edge, so that a number wider than its column loses its
// leading blanks, never its digits.
void remplirGrille(QTableWidget* grille, const std::vector<QStringList>& lignes,
                   const std::vector<int>& colonnesNombres = {});

// A table printed on pages in page units: x is multiplied by page height /
// 3969 and y by page width / 2880. The title (red, bold) at (1000, 180) on
// every page; at most 70 rows a page, the head cells (black, bold) at y 290,
// the row j of the page at y = 320 + 50 j; the frame lines from x 380 to
// the right edge at y 270, 350 and 400 + 50 n, the vertical lines at
// `traits` (the last is the right edge) from y 270 to 400 + 50 n; "Page "
// and the number at (1500, 3800). Columns, lines and edge move right where
// a text needs it, so that no line crosses a text (placerColonnes).
struct ColonneImprimee {
    QString entete;
    int xEntete = 0;
    int xCellule = 0;
};
void imprimerTableau(QPainter& p, int largeurPage, int hauteurPage, const QString& titre,
                     const std::vector<ColonneImprimee>& colonnes, const std::vector<int>& traits,
                     const std::vector<QStringList>& lignes, const std::function<void()>& nouvellePage);

// Draws a view's pages at the given page size, calling `nouvellePage`
// between them.
using PagesImprimees =
    std::function<void(QPainter& p, int largeur, int hauteur, const std::function<void()>& nouvellePage)>;
// The pages into a PDF file; false when it cannot be written.
bool imprimerEnPdf(const QString& chemin, const PagesImprimees& dessiner);
// The pages on the printer the print dialog chooses; nothing when it is
// cancelled, an error box when the printer or the file cannot be opened.
void imprimerAvecDialogue(QWidget* parent, const PagesImprimees& dessiner);
// The print dialog of the class views: true when accepted. Tests replace
// it to choose the printer without a dialog.
std::function<bool(QPrinter& imprimante, QWidget* parent)>& dialogueImpressionVues();
