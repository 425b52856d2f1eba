// The editor's command that shows the dendrograms of a report's analysis in
// the outside program "Ramivue": the start itself is in the core; this
// tells the user, in French, when the program is not installed or cannot be
// started.
#pragma once

#include <string>

class QWidget;

// Starts "Ramivue" of the program folder (the editor's own folder when
// `dossierProgrammes` is empty) for the report `cheminRapport` and waits for
// its end; nothing when no report has been opened. True when it ran.
bool VisualiserLesDendrogrammes(QWidget* parent, const std::string& cheminRapport,
                                const std::string& dossierProgrammes = {});
