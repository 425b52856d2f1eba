// The print dialog of the windowed programs, its "print to file" name in the
// folder of what is printed, and the print itself into a whole file.
#pragma once

#include <functional>

class QPrintDialog;
class QPrinter;
class QString;

// Runs the dialog; true when the user accepted it. Its "print to file"
// proposes "print.pdf" in `dossier` (Qt's own proposal, when `dossier` is
// empty), so that the PDF goes beside the document or the results; a file
// name without extension gets ".pdf", and the replacement of an existing
// file of that name, which the dialog did not ask about, is asked then
// ("Non" cancels the print).
bool executerImpressionDans(QPrintDialog& dialogue, const QString& dossier);

// The file that the dialog proposes for printing to a file from `dossier`.
QString fichierImpressionPropose(const QString& dossier);

// Prints with `dessiner` (which paints on `imprimante` and returns false
// when it could not) as the dialog set the printer up. A print into a PDF
// file is made in a temporary file beside it, checked to be a whole
// document, and only then replaces the file, so that a failure (a full
// disk) leaves the file as it was and no part of a document. False when
// the print failed, with why in `raison`: the system's words, or for a file
// the cause that a save dialog gives (causeEcriture).
bool imprimerEntier(QPrinter& imprimante, const std::function<bool()>& dessiner, QString* raison = nullptr);
