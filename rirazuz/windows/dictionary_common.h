// What the two dictionary views share: the sort glyphs, the placement of the
// concordance caption, the concordance over the loaded corpus run with its
// progress dialog, and the file messages.
#pragma once

#include "concordance.h"
#include "treatment.h"

#include <QIcon>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QTextEdit;
class QWidget;
class TForm36;

// Bold "Courier New" of the concordance captions and panes.
QFont courierGras(int pixels);
// A caption of the concordance: read-only, no frame, menu colour.
QLineEdit* etiquetteConcordance(QWidget* parent, const char* nom, const QColor& couleur);

// The glyphs of the sort buttons: the pictures of "tvr/images" of the start
// folder when they are there, drawn triangles otherwise.
QIcon glypheTri(const std::string& dossierDemarrage, bool haut);

// The concordance caption: `forme` gets the width of its text times its font
// size; `mots` is placed so that the pair is centred in the window, but never
// left of 50, and `forme` right after it.
void placerLegende(QLineEdit* mots, QLineEdit* forme, int largeurFenetre);

// "Problème fichier" naming a file that cannot be read.
void messageFichierIllisible(QWidget* parent, const std::string& chemin);
// "Problème fichier" with the message of a missing unit file.
void messageUnitesAbsentes(QWidget* parent);

// A hidden copy of a dictionary grid as the save dialog of the tables reads
// it (row 0 the header row).
class GrilleDictionnaire;
class QTableWidget;
std::unique_ptr<QTableWidget> copierGrille(const GrilleDictionnaire& grille, QWidget* parent);

// The unit file of the treatment ("D1_uce." + identifier).
std::string fichierUnites(const TraitementOuvert& t);
std::string fichierDictionnaire(const TraitementOuvert& t);

// The search over the loaded corpus for a view, with its progress dialog,
// written into the pane (10 points, caret at the start). nullopt when the
// dictionary cannot be read (the caller closes its view); an empty result
// without message when the treatment has no corpus in memory (the message
// of a missing unit file is shown).
std::optional<rirazuz::ResultatConcordance> lancerConcordance(QWidget* vue, const TraitementOuvert& t,
                                                              TForm36& progres, QTextEdit* pane,
                                                              const std::vector<std::string>& textes,
                                                              rirazuz::Liaison liaison, int classe,
                                                              rirazuz::Disposition disposition);
