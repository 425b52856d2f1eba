/*
 * Runs a print dialog with the analysis folder as current directory, and restores the former
 * directory if the switch had succeeded.
 */
#include "print_dialog.h"

#include "widgets/window_text.h"

#include <QDir>
#include <QPrintDialog>

bool executerDialogueImpression(QPrintDialog& dialogue, const std::string& dossierAnalyse) {
    const QString avant = QDir::currentPath();
    const bool change = !dossierAnalyse.empty() && QDir::setCurrent(u8(dossierAnalyse));
    const bool accepte = dialogue.exec() == QDialog::Accepted;
    if (change) QDir::setCurrent(avant);
    return accepte;
}
