// Writing the styled texts of the concordance engine into a concordance
// pane. A short text goes in at once. A long one (a concordance of hundreds
// of thousands of lines) shows its first lines at once and the rest comes in
// slices from the event loop, so that the windows repaint, can be scrolled
// and hear "Annuler" while the pane fills. The same runs can also be written
// into a rich-text document: what a copy of the pane gives as HTML.
#pragma once

#include "rirazuz/core/concordance.h"

#include "concordance_pane.h"
#include "rirazuz/windows/shell/progress_window.h"

#include <QColor>
#include <QPointer>
#include <QTextCursor>

#include <functional>

QColor couleurConcordance(rirazuz::Couleur c);

// Inserts the text at the cursor, in one edit block; the cursor ends after
// it. `taillePolice` 0 keeps the cursor's font size.
void insererTexteStyle(QTextCursor& curseur, const rirazuz::TexteStyle& texte, double taillePolice = 0);

// Replaces the pane's text by the styled text (font size in points) and puts
// the caret at the start; the pane's signals stay quiet meanwhile.
void ecrireTexteStyle(ConcordancePane* pane, const rirazuz::TexteStyle& texte, double taillePolice = 10);

// Replaces the pane's text by the blocks that `source` gives one after the
// other (false when none is left), font size in points, caret at the start.
// The first slice is written before the call returns, the rest from the event
// loop, a slice at a time, each ending at a line end. While the rest comes,
// the progress window of `suivi` shows how far it is (`pourcentage`, 0-100);
// its "Annuler" stops the filling, the pane keeping the lines written. `fin`
// is called once, at the end: every block written, "Annuler", or another
// writing of the pane (a new text, a clearing, a new filling) that took the
// pane. A pane that goes away takes its filling along without calling
// `fin`.
enum class FinRemplissage { Complet, Annule, Remplace };
struct SuiviRemplissage {
    QPointer<TForm6> progression;
    QString legende;
    std::function<int()> pourcentage;
};
using SourceTexteStyle = std::function<bool(rirazuz::TexteStyle& bloc)>;
void remplirTexteStyle(ConcordancePane* pane, double taillePolice, SourceTexteStyle source, SuiviRemplissage suivi = {},
                       std::function<void(FinRemplissage)> fin = {});
// One text the same way; the bar follows the runs written.
void remplirTexteStyle(ConcordancePane* pane, double taillePolice, rirazuz::TexteStyle texte, SuiviRemplissage suivi = {},
                       std::function<void(FinRemplissage)> fin = {});

// Whether the pane is being filled; stopping it calls its `fin` with
// `Remplace`.
bool remplissageEnCours(const ConcordancePane* pane);
void arreterRemplissage(ConcordancePane* pane);

// The slices of the fillings to come: the first holds at least `premiere`
// runs, each lasts about `millisecondes`. A test fills a small text in many
// slices with (1, 0); (0, 0) puts back the usual slices.
void reglerTranches(std::size_t premiere, int millisecondes);
