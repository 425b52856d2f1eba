/*
 * Exports the units of a concordance to a text file and appends concordances to the RTF archive of
 * the analysis. The three archive overloads share ajouterAArchive, which opens the document,
 * writes the heading, lets a callback append the runs, and saves. They differ only in how they
 * walk their source: a list of segments, a Qt document or a line-based concordance text. Whatever
 * the source, the text reaches the archive as UTF-8 runs of size 10 with colour, bold and
 * underline.
 */
#include "concordance_export.h"

#include "widgets/dialog_service.h"
#include "dictionary_common.h"
#include "rirazuz/windows/shell/progress_window.h"
#include "rirazuz/core/result_names.h"
#include "widgets/window_text.h"

#include "platform/archive_document.h"
#include "platform/cp1252.h"
#include "platform/files.h"

#include <QTextBlock>
#include <QTextDocument>

#include <functional>

namespace {

void erreurFichier(QWidget* parent, const QString& texte, const std::string& chemin) {
    dialogs().message(parent, QMessageBox::Critical, u8("Erreur fichier "), texte + u8("\nFichier : ") + u8(chemin),
                      QMessageBox::Ok, QMessageBox::Ok);
}

// Used both for the colours declared when the archive is opened and for the runs made from
// segments, so the two agree. Black and unlisted values share the final return.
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
                                  const QString& filtre, TForm6* progression) {
    // An empty file presented as an export would say that it worked.
    if (liste.empty()) {
        dialogs().information(parent, u8("Exporter le concordancier"), u8(kRienAExporter));
        return IssueExport::Vide;
    }
    const QString fichier = dialogs().fichierAEnregistrer(parent, u8("Exporter le concordancier"),
                                                          u8(t.dossierResultats), filtre);
    // Cancelling leaves before the unit file is read or a progress window opened.
    if (fichier.isEmpty()) return IssueExport::Annulee;
    // The unit file is read before the chosen file is touched, so that a
    // failed export never empties a file the user already had.
    const int total = static_cast<int>(liste.size());
    // Short exports run without the progress window: 35 units do not show it, 36 do. The flag also
    // covers a null progression, so the later uses need no test of their own.
    const bool suivi = progression && total > 35;
    if (suivi) progression->commencer(u8(" Export du concordancier"), total);
    const auto octets = rirazuz::TexteExportConcordance(fichierUnites(t), liste, [&](int faites) {
        if (suivi) progression->avancer(faites);
    });
    // Closed before the result is examined, so the window does not remain behind an error message.
    if (suivi) progression->close();
    if (!octets) {
        messageUnitesAbsentes(parent, fichierUnites(t));
        return IssueExport::UnitesAbsentes;
    }
    // The text is complete at this point. No message is shown here on failure; the parent and the
    // title are passed on for it.
    if (!ecrireSortie(parent, u8("Erreur fichier "), fichier, *octets)) return IssueExport::Echec;
    return IssueExport::Ecrite;
}

// Starts with a line break to part the heading from earlier entries: "A" and "B" give "\nA\nB\n".
QString enteteArchive(const QString& legende, const QString& partie) {
    return QStringLiteral("\n") + legende + QStringLiteral("\n") + partie + QStringLiteral("\n");
}

std::string cheminArchiveConcordance(const TraitementOuvert& t) {
    // dossierAnalyse is joined without an added separator, so it must already fit in front of the
    // archive folder's name.
    return t.dossierAnalyse + std::string(rirazuz::noms::kArchive) + "/Archive concordance.doc";
}

namespace {

// Appends the heading and the runs that `ecrire` gives to the archive.
bool ajouterAArchive(QWidget* parent, const TraitementOuvert& t, const QString& legende, const QString& partie,
                     const std::function<void(archive::Document&)>& ecrire) {
    const std::string chemin = cheminArchiveConcordance(t);
    // The four colours that segments can have are given to the document up front, before it is
    // opened.
    archive::Document doc(chemin, {couleurRtf(rirazuz::Couleur::Noir), couleurRtf(rirazuz::Couleur::Bleu),
                                   couleurRtf(rirazuz::Couleur::Rouge), couleurRtf(rirazuz::Couleur::Vert)});
    if (!doc.open()) {
        // The fault text is put directly after "lue" and before the full stop, so it has to bring
        // its own leading blank or punctuation.
        erreurFichier(parent, u8("L'archive des concordances ne peut pas être lue%1.").arg(u8(doc.read_fault())),
                      chemin);
        return false;
    }
    rtf::CharFormat titre;
    titre.bold = true;
    doc.append_text(enteteArchive(legende, partie).toStdString(), titre);
    // The callback returns nothing, so only opening and saving decide the result. It runs before
    // this function returns, which is why the callers' lambdas may capture by reference.
    ecrire(doc);
    if (!doc.save()) {
        erreurFichier(parent, u8("L'archive des concordances n'a pas pu être enregistrée."), chemin);
        return false;
    }
    return true;
}

}  // namespace

bool EnvoyerVersArchiveConcordance(QWidget* parent, const TraitementOuvert& t, const QString& legende,
                                   const QString& partie, const rirazuz::TexteStyle& concordance) {
    return ajouterAArchive(parent, t, legende, partie, [&](archive::Document& doc) {
        // No line breaks are added between segments, unlike in the two other overloads: those
        // wanted must be in the segment text.
        for (const rirazuz::Segment& s : concordance.segments) {
            rtf::CharFormat f;
            f.size = 10;
            f.colour = couleurRtf(s.couleur);
            f.bold = s.gras;
            f.underline = s.souligne;
            doc.append_text(cp1252::to_utf8(s.texte), f);
        }
    });
}

bool EnvoyerVersArchiveConcordance(QWidget* parent, const TraitementOuvert& t, const QString& legende,
                                   const QString& partie, const QTextDocument& texte) {
    return ajouterAArchive(parent, t, legende, partie, [&](archive::Document& doc) {
        // A block is a paragraph and a fragment a stretch of text with a single format, so each
        // fragment becomes one run.
        for (QTextBlock b = texte.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid()) continue;
                const QTextCharFormat q = fragment.charFormat();
                // A fragment with no foreground set gives black, the colour of a default brush.
                const QColor c = q.foreground().color();
                rtf::CharFormat f;
                f.size = 10;
                f.colour = rtf::Colour{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                                      static_cast<std::uint8_t>(c.blue())};
                // Weights above bold also count as bold, as the archive run has only on or off.
                f.bold = q.fontWeight() >= QFont::Bold;
                f.underline = q.fontUnderline();
                // The pane's own characters, less those the code page lacks.
                doc.append_text(cp1252::to_utf8(toCp1252(fragment.text())), f);
            }
            // Qt keeps paragraph ends out of the fragments, so they are added here, between blocks
            // only: 3 blocks give 2 line breaks.
            if (b.next().isValid()) {
                rtf::CharFormat f;
                f.size = 10;
                doc.append_text("\n", f);
            }
        }
    });
}

bool EnvoyerVersArchiveConcordance(QWidget* parent, const TraitementOuvert& t, const QString& legende,
                                   const QString& partie, const rirazuz::ConcordanceText& texte) {
    return ajouterAArchive(parent, t, legende, partie, [&](archive::Document& doc) {
        for (std::size_t l = 0; l < texte.lineCount(); ++l) {
            // A line may hold several styles; forEachRun hands over each piece with its own, and
            // the pieces are appended in turn.
            texte.forEachRun(texte.lineStart(l), texte.lineEnd(l),
                             [&doc](std::string_view octets, const rirazuz::Segment& style) {
                                 rtf::CharFormat f;
                                 f.size = 10;
                                 f.colour = couleurRtf(style.couleur);
                                 f.bold = style.gras;
                                 f.underline = style.souligne;
                                 doc.append_text(cp1252::to_utf8(octets), f);
                             });
            // The break goes between lines and not after the last one, so 3 lines give 2 breaks.
            if (l + 1 < texte.lineCount()) {
                rtf::CharFormat f;
                f.size = 10;
                doc.append_text("\n", f);
            }
        }
    });
}
