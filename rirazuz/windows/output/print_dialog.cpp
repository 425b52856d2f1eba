#include "print_dialog.h"

#include "widgets/dialog_service.h"
#include "widgets/window_text.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool executerDialogueImpression(QPrintDialog& dialogue, const std::string& dossierAnalyse) {
    const QString avant = QDir::currentPath();
    const bool change = !dossierAnalyse.empty() && QDir::setCurrent(u8(dossierAnalyse));
    const bool accepte = dialogue.exec() == QDialog::Accepted;
    if (change) QDir::setCurrent(avant);
    return accepte;
}

bool choisirImprimante(QPrinter& imprimante, QWidget* parent, const QString& dossier) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString fichier =
            dialogs().fichierAEnregistrer(parent, u8("Imprimer"), dossier, u8("Document PDF (*.pdf)"));
        if (fichier.isEmpty()) return false;
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(fichier);
        return true;
    }
    QPrintDialog dialogue(&imprimante, parent);
    return executerDialogueImpression(dialogue, dossier.toStdString());
}
