// Writing the styled texts of the concordance engine into a rich-text pane:
// the whole text in one edit of the document, so that a concordance of
// thousands of units fills its pane at once.
#pragma once

#include "rirazuz/core/concordance.h"

#include <QColor>
#include <QTextCursor>

class QTextDocument;
class QTextEdit;

QColor couleurConcordance(rirazuz::Couleur c);

// Inserts the text at the cursor, in one edit block; the cursor ends after
// it. `taillePolice` 0 keeps the cursor's font size.
void insererTexteStyle(QTextCursor& curseur, const rirazuz::TexteStyle& texte, double taillePolice = 0);

// Replaces the pane's text by the styled text (font size in points) and puts
// the caret at the start; the pane's signals stay quiet meanwhile.
void ecrireTexteStyle(QTextEdit* pane, const rirazuz::TexteStyle& texte, double taillePolice = 10);
