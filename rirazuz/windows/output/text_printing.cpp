#include "text_printing.h"

#include "print_dialog.h"

#include "widgets/dialog_service.h"
#include "widgets/window_text.h"

#include <QPrinter>
#include <QTextDocument>

#include <memory>

void ImprimerTexteVue(QWidget* parent, const QString& titre, const QTextDocument& texte, const QString& dossier) {
    QPrinter imprimante(QPrinter::HighResolution);
    if (!choisirImprimante(imprimante, parent, dossier)) return;
    imprimante.setDocName(titre);
    // A copy is laid out for the page; the pane keeps its own layout.
    std::unique_ptr<QTextDocument> copie(texte.clone());
    copie->print(&imprimante);
    if (imprimante.printerState() == QPrinter::Error)
        dialogs().message(parent, QMessageBox::Critical, u8("Erreur fichier "), u8("L'impression a échoué."),
                          QMessageBox::Ok, QMessageBox::Ok);
}
