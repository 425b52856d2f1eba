#include "print_dialog.h"

#include "dialog_service.h"

#include "platform/file_read.h"
#include "platform/files.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

#include <cerrno>
#include <charconv>
#include <string_view>
#include <sys/statvfs.h>

namespace {

// A PDF written whole ends with the offset of its cross-reference table and
// the end mark, and that offset points at the table: a document cut short,
// or missing a part that the disk refused, fails the test.
bool pdfEntier(const std::string& chemin) {
    const fsx::FileRead lu = fsx::read_file(chemin);
    if (!lu.ok()) return false;
    const std::string_view octets = lu.bytes;
    const std::size_t marque = octets.rfind("startxref");
    if (marque == std::string_view::npos || octets.find("%%EOF", marque) == std::string_view::npos) return false;
    std::size_t debut = marque + 9;
    while (debut < octets.size() && (octets[debut] == '\r' || octets[debut] == '\n' || octets[debut] == ' ')) ++debut;
    std::size_t position = 0;
    const auto r = std::from_chars(octets.data() + debut, octets.data() + octets.size(), position);
    if (r.ec != std::errc() || r.ptr == octets.data() + debut) return false;
    return position < marque && octets.substr(position, 4) == "xref";
}

// Why a file of `dossier` could not be written whole, when the writer does
// not say: a full disk, or a failed write.
int raisonEcritureIncomplete(const std::string& chemin) {
    struct statvfs disque {};
    std::string dossier = fsx::parent(chemin);
    if (dossier.empty()) dossier = ".";
    if (::statvfs(dossier.c_str(), &disque) == 0 && disque.f_bavail == 0) return ENOSPC;
    return EIO;
}

}  // namespace

QString fichierImpressionPropose(const QString& dossier) {
    return dossier.isEmpty() ? QString() : QDir(dossier).filePath(QStringLiteral("print.pdf"));
}

bool executerImpressionDans(QPrintDialog& dialogue, const QString& dossier) {
    // Qt proposes "print.pdf" in the current folder only under the home
    // folder, else in the home folder: the field is given the folder's
    // file, whatever the current folder.
    QPrinter* imprimante = dialogue.printer();
    const QString propose = fichierImpressionPropose(dossier);
    auto* fichier = dialogue.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!propose.isEmpty() && imprimante && imprimante->outputFileName().isEmpty() && fichier)
        fichier->setText(propose);
    // A file that no output may replace, or a name that cannot be written,
    // is refused before the dialog asks about replacing it (its own
    // question comes with its acceptance), and the dialog stays open.
    auto* boutons = dialogue.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (fichier && boutons &&
        QObject::disconnect(boutons, &QDialogButtonBox::accepted, &dialogue, nullptr))
        QObject::connect(boutons, &QDialogButtonBox::accepted, &dialogue, [&dialogue, fichier] {
            const QString tape = fichier->text();
            if (fichier->isEnabled() && !tape.isEmpty())
                for (const QString& nom : {tape, nomAvecExtension(tape, QStringLiteral("pdf"))})
                    if (const QString refus = refusSortie(nom); !refus.isEmpty()) {
                        dialogs().message(&dialogue, QMessageBox::Warning, dialogue.windowTitle(), refus,
                                          QMessageBox::Ok, QMessageBox::Ok);
                        return;
                    }
            dialogue.accept();
        });
    if (dialogue.exec() != QDialog::Accepted) return false;
    if (!imprimante || imprimante->outputFileName().isEmpty()) return true;
    // The dialog asked about the name typed; a file named without its
    // extension gets the PDF one, and is asked about here.
    const QString tape = imprimante->outputFileName();
    const QString ecrit = fichierEcrit(dialogue.parentWidget(), tape, QStringLiteral("pdf"));
    if (ecrit.isEmpty()) return false;
    if (ecrit != tape) imprimante->setOutputFileName(ecrit);
    return true;
}

bool imprimerEntier(QPrinter& imprimante, const std::function<bool()>& dessiner, QString* raison) {
    const QString fichier = imprimante.outputFileName();
    if (fichier.isEmpty() || imprimante.outputFormat() != QPrinter::PdfFormat) {
        if (dessiner() && imprimante.printerState() != QPrinter::Error) return true;
        if (raison) *raison = QString::fromUtf8(fsx::error_reason(EIO).c_str());
        return false;
    }
    int erreur = 0;
    const bool ecrit = fsx::replace_file_by(
        QFile::encodeName(fichier).toStdString(),
        [&](const std::string& temporaire) {
            imprimante.setOutputFileName(QFile::decodeName(temporaire.c_str()));
            const bool dessine = dessiner() && imprimante.printerState() != QPrinter::Error;
            imprimante.setOutputFileName(fichier);
            if (dessine && pdfEntier(temporaire)) return 0;
            return raisonEcritureIncomplete(temporaire);
        },
        &erreur);
    if (!ecrit && raison) *raison = causeEcriture(fichier, erreur);
    return ecrit;
}
