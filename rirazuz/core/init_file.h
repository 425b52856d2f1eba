// "init.txt", the hand-over from the main program to the viewer: five lines
// written by Tavelor in the program folder (corpus folder, analysis
// identifier, processing code, corpus file name, plan file path).
#pragma once

#include "stages/common/protocol.h"

#include <optional>
#include <string>

namespace rirazuz {

inline constexpr std::string_view kInitFile = tvr::protocol::kInit;

struct InitTxt {
    std::string dossierAnalyse;  // line 1, the corpus folder ("" when the line is empty)
    std::string identifiant;     // line 2, exactly as written (blanks included)
    char codeTraitement = '\0';  // first character of line 3; '\0' when there is none
    std::string fichierCorpus;   // line 4
    std::string fichierPlan;     // line 5
    bool vide = false;           // the file holds no byte: the main program wrote none of it
};

// Reads "init.txt" at `path` (found ignoring case). Lines end at CR LF, LF
// or CR; a UTF-8 byte-order mark before the first line is left out; a file
// that stops early leaves the later fields empty. nullopt when the file
// cannot be read, was saved in UTF-16 or holds NUL bytes (raisonInit says
// which).
std::optional<InitTxt> LireInit(const std::string& path);

// Why "init.txt" is there but cannot be read; empty when it is absent or
// reads.
std::string raisonInit(const std::string& path);

// The same reading of the bytes of the file (nullopt for bytes it refuses).
std::optional<InitTxt> LireInitTexte(std::string_view bytes);

// The bytes of "init.txt" that a window of the main program gave the start
// of the viewer, in hexadecimal (tvr::protocol::kInitOfTheStart): that
// window's analysis, whatever the file holds now. nullopt when the text is
// not that.
std::optional<std::string> initDeHexadecimal(std::string_view hex);

// A folder text with its trailing "/" ("" stays "").
std::string withTrailingSlash(std::string folder);

}  // namespace rirazuz
