// The editor's session: what the program was started with, where its
// dialogs open, and the state of the document in the text area (its name,
// its mode, the encoding it was read in). Given to the main window.
#pragma once

#include "editor/core/command_line.h"
#include "editor/core/file_modes.h"
#include "editor/core/text_files.h"
#include "platform/cp1252.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class RedigelSession {
public:
    // `arguments`: the command line after the program's own name, as the
    // file system's bytes. `dossierProgramme`: the folder of the program,
    // where the open and save dialogs start.
    RedigelSession(std::vector<std::string> arguments, QString dossierProgramme);

    const redigel::RedigelStart& start() const { return start_; }
    const QString& dossierProgramme() const { return dossierProgramme_; }

    // The document of the text area: its name as shown, and the name of
    // its file as the file system's bytes (which a name that is not UTF-8
    // does not come back to from the name shown).
    QString nomFichier;
    std::string cheminFichier;
    redigel::TextMode mode = redigel::TextMode::Plain;
    // A new document is saved in UTF-8, which holds every character.
    redigel::Encoding encoding = redigel::Encoding::Utf8;
    bool bom = false;
    // What the file's own bytes were that the text area does not show
    // (CR-only line ends, UTF-16, NUL bytes), until the text is saved: the
    // corpus check reports it, as the segmentation would refuse the file.
    cp1252::TextFault defautFichier = cp1252::TextFault::None;
    // What the document's file held when this window last read or wrote
    // it; none for a document without a file (a new text, a summary).
    std::optional<redigel::EmpreinteFichier> empreinteDisque;
    // The folder of the file last opened by "Ouvrir..." or "Rapport (txt brut)".
    QString dossierDernierFichier;

private:
    redigel::RedigelStart start_;
    QString dossierProgramme_;
};
