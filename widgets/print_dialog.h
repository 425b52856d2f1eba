// The print dialog of the windowed programs, its "print to file" name in the
// folder of what is printed.
#pragma once

class QPrintDialog;
class QString;

// Runs the dialog; true when the user accepted it. Its "print to file"
// proposes "print.pdf" in `dossier` (Qt's own proposal, when `dossier` is
// empty), so that the PDF goes beside the document or the results; a file
// name without extension gets ".pdf".
bool executerImpressionDans(QPrintDialog& dialogue, const QString& dossier);

// The file that the dialog proposes for printing to a file from `dossier`.
QString fichierImpressionPropose(const QString& dossier);
