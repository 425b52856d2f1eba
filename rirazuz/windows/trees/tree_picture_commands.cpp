/*
 * Pictures and archive entries leave a tree window through these functions, which use that window
 * as the parent of their dialogs. They share no state and return nothing: a failure caught here
 * ends in a message box, so the caller cannot tell whether the output was written.
 */
#include "tree_picture_commands.h"

#include "rirazuz/windows/output/archive_entry.h"
#include "widgets/dialog_service.h"
#include "rirazuz/windows/output/export_notice.h"
#include "rirazuz/core/result_names.h"
#include "rirazuz/core/treatment.h"
#include "widgets/window_text.h"

#include "platform/archive_document.h"
#include "platform/files.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>

#include <string_view>

void enregistrerImageSous(QWidget* fenetre, const TraitementOuvert* t, const QImage& image) {
    const QString chemin =
        dialogs().fichierAEnregistrer(fenetre, u8("Enregistrer sous..."),
                                      t ? u8(t->dossierResultats) : QString(), u8("Image bitmap (*.bmp)"));
    // An empty path means there is no file to write, so the command ends without a message.
    if (chemin.isEmpty()) return;
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    // The bitmap is encoded in memory first, so an encoding failure leaves the chosen file
    // untouched; RGB32 carries no transparency.
    if (!image.convertToFormat(QImage::Format_RGB32).save(&tampon, "BMP"))
        dialogs().message(fenetre, QMessageBox::Critical, u8("Erreur fichier "),
                          u8("Impossible d'enregistrer l'image ") + chemin, QMessageBox::Ok, QMessageBox::Ok);
    else
        ecrireSortie(fenetre, u8("Erreur fichier "), chemin,
                     std::string_view(octets.constData(), static_cast<std::size_t>(octets.size())));
}

void exporterImage(QWidget* fenetre, const QImage& image) {
    QApplication::clipboard()->setImage(image);
    Tform_export notice(fenetre);
    // Blocks until the notice is closed; the picture is already on the clipboard by then.
    notice.exec();
}

void ecrireArchiveGraphique(QWidget* fenetre, const std::string& dossierAnalyse,
                            const std::function<bool(archive::Document&)>& contenu) {
    // No separator is added after the folder, so it must come from `dossierAnalyse` or `kArchive`.
    const std::string chemin =
        dossierAnalyse + std::string(rirazuz::noms::kArchive) + "/Archive graphique.doc";
    archive::Document doc(chemin);
    bool ok = doc.open();
    if (ok) {
        doc.append_text("\n" + fenetre->windowTitle().toStdString() + "\n");
        ok = contenu(doc);
        doc.append_text("\n\n\n\n");
        // When `contenu` returns false, save() is skipped, although the closing blank lines were
        // appended.
        ok = ok && doc.save();
    }
    if (!ok)
        dialogs().message(fenetre, QMessageBox::Critical, u8("Erreur fichier "),
                          u8("Impossible d'écrire l'archive graphique ") + u8(chemin) + u8(doc.read_fault()),
                          QMessageBox::Ok, QMessageBox::Ok);
}

void signalerImpressionImpossible(QWidget* fenetre) {
    dialogs().message(fenetre, QMessageBox::Critical, u8("Erreur"), u8("L'impression n'a pas pu commencer."),
                      QMessageBox::Ok, QMessageBox::Ok);
}
