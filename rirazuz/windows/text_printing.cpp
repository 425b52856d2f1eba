/*
 * Prints a rich text document on the printer the user picks or, when the system has no printer, to
 * a PDF file the user names; cancelling either dialog ends the job before anything is drawn.
 */
#include "text_printing.h"

#include "widgets/dialog_service.h"
#include "widgets/window_text.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include <memory>

void ImprimerTexteVue(QWidget* parent, const QString& titre, const QTextDocument& texte, const QString& dossier) {
    QPrinter imprimante(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString fichier =
            dialogs().fichierAEnregistrer(parent, u8("Imprimer"), dossier, u8("Document PDF (*.pdf)"));
        if (fichier.isEmpty()) return;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(fichier);
    } else {
        QPrintDialog dialogue(&imprimante, parent);
        if (dialogue.exec() != QDialog::Accepted) return;
    }
    imprimante.setDocName(titre);
    // A copy is laid out for the page; the pane keeps its own layout.
    std::unique_ptr<QTextDocument> copie(texte.clone());
    copie->print(&imprimante);
    // QTextDocument::print returns nothing, so the printer's state afterwards is the one sign of
    // failure that can be read here.
    if (imprimante.printerState() == QPrinter::Error)
        dialogs().message(parent, QMessageBox::Critical, u8("Erreur fichier "), u8("L'impression a échoué."),
                          QMessageBox::Ok, QMessageBox::Ok);
}
