/*
 * Writes a concordance to a file chosen by the user, or appends it to the RTF archive kept under
 * the analysis folder. The export goes from the file dialog to the text built from the unit file,
 * then to the replacement of the chosen file. The archive is opened, given a bold heading and the
 * coloured runs, then saved. Each step that fails shows its message here, and the caller learns
 * the outcome from the return value.
 */
#include "concordance_export.h"

#include "widgets/dialog_service.h"
#include "dictionary_common.h"
#include "rirazuz/core/result_names.h"
#include "widgets/window_text.h"

#include "platform/archive_document.h"
#include "platform/cp1252.h"
#include "platform/files.h"

namespace {

void erreurFichier(QWidget* parent, const QString& texte, const std::string& chemin) {
    dialogs().message(parent, QMessageBox::Critical, u8("Erreur fichier "), texte + u8("\nFichier : ") + u8(chemin),
                      QMessageBox::Ok, QMessageBox::Ok);
}

// The switch has no default, so a compiler can warn when a colour is added to the enumeration;
// black and unlisted values both reach the final return.
rtf::Colour couleurRtf(rirazuz::Couleur c) {
    switch (c) {
        case rirazuz::Couleur::Bleu:
            return {0, 0, 255};
        case rirazuz::Couleur::Rouge:
            return {255, 0, 0};
        case rirazuz::Couleur::Vert:
            return {80, 191, 64};
        case rirazuz::Couleur::Noir:
            break;
    }
    return {0, 0, 0};
}

}  // namespace

IssueExport ExporterConcordancier(QWidget* parent, const TraitementOuvert& t, const rirazuz::UnitesTrouvees& liste,
                                  const QString& filtre) {
    const QString fichier = dialogs().fichierAEnregistrer(parent, u8("Exporter le concordancier"),
                                                          u8(t.dossierResultats), filtre);
    if (fichier.isEmpty()) return IssueExport::Annulee;
    // The unit file is read before the chosen file is touched, so that a
    // failed export never empties a file the user already had.
    const auto octets = rirazuz::TexteExportConcordance(fichierUnites(t), liste);
    if (!octets) {
        messageUnitesAbsentes(parent);
        return IssueExport::UnitesAbsentes;
    }
    const std::string chemin = fichier.toStdString();
    // Reached only with the full text in memory, so a missing unit file cannot cost the user the
    // old export.
    if (!fsx::replace_file(chemin, *octets)) {
        erreurFichier(parent, u8("Le concordancier n'a pas pu être exporté."), chemin);
        return IssueExport::Echec;
    }
    return IssueExport::Ecrite;
}

// The leading line break sets the heading apart from what the archive already holds: "A" and "B"
// give "\nA\nB\n".
QString enteteArchive(const QString& legende, const QString& partie) {
    return QStringLiteral("\n") + legende + QStringLiteral("\n") + partie + QStringLiteral("\n");
}

std::string cheminArchiveConcordance(const TraitementOuvert& t) {
    // No separator is added after dossierAnalyse, so the two parts must already join into a valid
    // path.
    return t.dossierAnalyse + std::string(rirazuz::noms::kArchive) + "/Archive concordance.doc";
}

bool EnvoyerVersArchiveConcordance(QWidget* parent, const TraitementOuvert& t, const QString& legende,
                                   const QString& partie, const rirazuz::TexteStyle& concordance) {
    const std::string chemin = cheminArchiveConcordance(t);
    archive::Document doc(chemin);
    if (!doc.open()) {
        erreurFichier(parent, u8("L'archive des concordances ne peut pas être lue."), chemin);
        return false;
    }
    rtf::CharFormat titre;
    titre.bold = true;
    doc.append_text(enteteArchive(legende, partie).toStdString(), titre);
    // One run is appended for each segment, in order; the text is in code page 1252 and has to be
    // converted to UTF-8.
    for (const rirazuz::Segment& s : concordance.segments) {
        rtf::CharFormat f;
        f.size = 10;
        f.colour = couleurRtf(s.couleur);
        f.bold = s.gras;
        f.underline = s.souligne;
        doc.append_text(cp1252::to_utf8(s.texte), f);
    }
    // Saving comes once, after the last run; without it the function must not report success.
    if (!doc.save()) {
        erreurFichier(parent, u8("L'archive des concordances n'a pas pu être enregistrée."), chemin);
        return false;
    }
    return true;
}
