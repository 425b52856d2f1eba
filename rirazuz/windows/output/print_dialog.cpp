#include "print_dialog.h"

#include "widgets/dialog_service.h"
#include "widgets/window_text.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool executerDialogueImpression(QPrintDialog& dialogue, const std::string& dossierAnalyse) {
    // Qt proposes "print.pdf" in the current folder only under the home
    // folder, else in the home folder: the field is given the analysis
    // folder's file, whatever the current folder.
    QPrinter* imprimante = dialogue.printer();
    if (!dossierAnalyse.empty() && imprimante && imprimante->outputFileName().isEmpty())
        if (auto* fichier = dialogue.findChild<QLineEdit*>(QStringLiteral("filename")))
            fichier->setText(QDir(u8(dossierAnalyse)).filePath(QStringLiteral("print.pdf")));
    if (dialogue.exec() != QDialog::Accepted) return false;
    // A file named without its extension gets the PDF one.
    if (imprimante && !imprimante->outputFileName().isEmpty() &&
        QFileInfo(imprimante->outputFileName()).suffix().isEmpty())
        imprimante->setOutputFileName(imprimante->outputFileName() + QStringLiteral(".pdf"));
    return true;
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
