// The print dialog of the viewer's views, its "print to file" name in the
// analysis folder.
#pragma once

#include <string>

class QPrintDialog;
class QPrinter;
class QString;
class QWidget;

// Runs the dialog; true when the user accepted it. Its "print to file"
// proposes "print.pdf" in the analysis folder, so that the PDF goes beside
// the results; a file name without extension gets ".pdf".
bool executerDialogueImpression(QPrintDialog& dialogue, const std::string& dossierAnalyse);

// Readies `imprimante` for a view's print: the print dialog, or with no
// printer a PDF file chosen through the dialog service. False when the user
// cancelled.
bool choisirImprimante(QPrinter& imprimante, QWidget* parent, const QString& dossier);

// Tells that the print of a view failed, with the file or printer and why.
void signalerImpressionEchouee(QWidget* parent, const QPrinter& imprimante, const QString& raison);
