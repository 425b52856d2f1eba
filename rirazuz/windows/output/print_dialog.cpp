/*
 * Lets a view choose where its print goes and reports a print that failed. choisirImprimante
 * leaves the QPrinter set to a printer or a PDF file, and signalerImpressionEchouee later reads
 * the same object to name that target.
 */
#include "print_dialog.h"

#include "widgets/dialog_service.h"
#include "widgets/print_dialog.h"
#include "widgets/window_text.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool executerDialogueImpression(QPrintDialog& dialogue, const std::string& dossierAnalyse) {
    return executerImpressionDans(dialogue, u8(dossierAnalyse));
}

bool choisirImprimante(QPrinter& imprimante, QWidget* parent, const QString& dossier) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString fichier = fichierEcrit(
            parent, dialogs().fichierAEnregistrer(parent, u8("Imprimer"), dossier, u8("Document PDF (*.pdf)")),
            QStringLiteral("pdf"));
        // An empty name means cancelled, and the printer object is left as it was.
        if (fichier.isEmpty()) return false;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(fichier);
        return true;
    }
    QPrintDialog dialogue(&imprimante, parent);
    return executerDialogueImpression(dialogue, dossier.toStdString());
}

void signalerImpressionEchouee(QWidget* parent, const QPrinter& imprimante, const QString& raison) {
    // The output file name is set only for a print to a file, so it goes first; otherwise the
    // printer is named.
    const QString cible = imprimante.outputFileName().isEmpty() ? imprimante.printerName() : imprimante.outputFileName();
    dialogs().message(parent, QMessageBox::Critical, u8("Erreur fichier "),
                      u8("L'impression a échoué.\n%1 : %2.").arg(cible, raison), QMessageBox::Ok, QMessageBox::Ok);
}
