// The print dialog of the viewer's views, its "print to file" name in the
// analysis folder.
#pragma once

#include <string>

class QPrintDialog;
class QPrinter;
class QString;
class QWidget;

// Runs the dialog; true when the user accepted it. Qt proposes a file
// "print.pdf" in the current folder (when it lies under the home folder)
// or else in the home folder: the analysis folder is made current while
// the dialog is up, so that the PDF goes beside the results.
bool executerDialogueImpression(QPrintDialog& dialogue, const std::string& dossierAnalyse);

// Readies `imprimante` for a view's print: the print dialog, or with no
// printer a PDF file chosen through the dialog service. False when the user
// cancelled.
bool choisirImprimante(QPrinter& imprimante, QWidget* parent, const QString& dossier);
