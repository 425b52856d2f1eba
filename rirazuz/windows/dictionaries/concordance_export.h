// The export of a concordance as a corpus, and its sending to the
// concordance archive; shared by the views that show concordances.
#pragma once

#include "rirazuz/core/concordance.h"
#include "rirazuz/core/concordance_text.h"
#include "rirazuz/core/treatment.h"

#include <QString>

class QTextDocument;
class QWidget;
class TForm6;

enum class IssueExport { Annulee, Ecrite, Echec, UnitesAbsentes, Vide };

// Asks for a file name (in the results folder; `filtre` in Qt's form, empty
// for none) and writes the units found in the syntax of a corpus. An empty
// list is said at once, and nothing is asked nor written. A missing unit file
// is reported before anything is written (the caller closes its window); a
// file that cannot be written is reported "Erreur fichier". The progress
// window counts the units when there are more than 35.
IssueExport ExporterConcordancier(QWidget* parent, const TraitementOuvert& t, const rirazuz::UnitesTrouvees& liste,
                                  const QString& filtre, TForm6* progression);

// The message of an export with nothing to export.
inline constexpr const char* kRienAExporter = "Il n'y a pas de concordance à exporter.";
// The same for an entry of the concordance archive.
inline constexpr const char* kRienAArchiver =
    "Il n'y a pas de concordance à envoyer vers l'archive : cliquez d'abord sur une forme.";

// The heading of an archive entry: "\n", the main window's caption, "\n",
// the view's own part, "\n".
QString enteteArchive(const QString& legende, const QString& partie);

// The path of the concordance archive of the treatment.
std::string cheminArchiveConcordance(const TraitementOuvert& t);

// Appends the heading and the concordance, with its colours, to
// "Archive/Archive concordance.doc" of the corpus folder (made when it does
// not exist). A failure is reported "Erreur fichier"; true when written.
bool EnvoyerVersArchiveConcordance(QWidget* parent, const TraitementOuvert& t, const QString& legende,
                                   const QString& partie, const rirazuz::TexteStyle& concordance);
// The same with the whole text of a pane, in the colours, bold and
// underline it shows.
bool EnvoyerVersArchiveConcordance(QWidget* parent, const TraitementOuvert& t, const QString& legende,
                                   const QString& partie, const QTextDocument& texte);
// The same with the whole text of a concordance pane, as a rich-text pane
// holding its runs gives it (a run per style and line, a plain line end
// between lines).
bool EnvoyerVersArchiveConcordance(QWidget* parent, const TraitementOuvert& t, const QString& legende,
                                   const QString& partie, const rirazuz::ConcordanceText& texte);
