#include "print_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

QString fichierImpressionPropose(const QString& dossier) {
    return dossier.isEmpty() ? QString() : QDir(dossier).filePath(QStringLiteral("print.pdf"));
}

bool executerImpressionDans(QPrintDialog& dialogue, const QString& dossier) {
    // Qt proposes "print.pdf" in the current folder only under the home
    // folder, else in the home folder: the field is given the folder's
    // file, whatever the current folder.
    QPrinter* imprimante = dialogue.printer();
    const QString propose = fichierImpressionPropose(dossier);
    if (!propose.isEmpty() && imprimante && imprimante->outputFileName().isEmpty())
        if (auto* fichier = dialogue.findChild<QLineEdit*>(QStringLiteral("filename"))) fichier->setText(propose);
    if (dialogue.exec() != QDialog::Accepted) return false;
    // A file named without its extension gets the PDF one.
    if (imprimante && !imprimante->outputFileName().isEmpty() &&
        QFileInfo(imprimante->outputFileName()).suffix().isEmpty())
        imprimante->setOutputFileName(imprimante->outputFileName() + QStringLiteral(".pdf"));
    return true;
}
