/*
 * Prints a copy of a view's text on the printer or PDF file chosen first, and reports a failure
 * with its reason.
 */
#include "text_printing.h"

#include "print_dialog.h"

#include "widgets/dialog_service.h"
#include "widgets/print_dialog.h"
#include "widgets/window_text.h"

#include <QPrinter>
#include <QTextDocument>

#include <memory>

void ImprimerTexteVue(QWidget* parent, const QString& titre, const QTextDocument& texte, const QString& dossier) {
    QPrinter imprimante(QPrinter::HighResolution);
    if (!choisirImprimante(imprimante, parent, dossier)) return;
    // Set before printing starts, because the job takes its name at that point.
    imprimante.setDocName(titre);
    // A copy is laid out for the page; the pane keeps its own layout.
    std::unique_ptr<QTextDocument> copie(texte.clone());
    QString raison;
    if (!imprimerEntier(
            imprimante,
            [&] {
                // QTextDocument::print returns nothing, so the true below only says that the call
                // was made.
                copie->print(&imprimante);
                return true;
            },
            &raison))
        signalerImpressionEchouee(parent, imprimante, raison);
}
