// The corpus syntax checker `correction`: one pass of a finite automaton
// over the bytes of a corpus (Windows-1252, CR LF or LF line ends). It
// gives the syntax errors, each with its line, its position and a French
// message, and the text of the starred lines met on the way.
#pragma once

#include "platform/cp1252.h"

#include <string>
#include <string_view>
#include <vector>

namespace redigel {

class correction {
public:
    // Keeps the text (which must outlive the checker) and resets the result.
    void preparer(std::string_view texte);

    // Scans the whole text. Returns the error lines ("line position
    // message", each ending with a line feed, Windows-1252) followed by the
    // starred-lines text; `nombre` receives the number of error lines.
    const std::string& verifier(int& nombre);

    // Records the error of a code at the current line and position and
    // gives the state in which the scan goes on.
    int erreur(int code);

    // The fault of the whole text (UTF-16, NUL bytes, CR-only line ends)
    // found by the last scan: then its one error is all the scan gives.
    cp1252::TextFault defautDuTexte() const { return defaut_; }

private:
    int transition(int etat, unsigned char c);

    std::string_view texte_;
    int ligne_ = 1;
    std::size_t position_ = 0;      // bytes read so far
    std::size_t ligneComptee_ = 0;  // position of the last line feed counted
    int longueurLigne_ = 0;         // of the current starred line
    int longueurMot_ = 0;           // of the current starred word, its star included
    int etatPrecedent_ = 0;
    int nombreErreurs_ = 0;
    // The errors, put in the order of the text (a starred line found too
    // long at its line feed is said after the errors on that line).
    struct Erreur {
        std::size_t position;
        std::string ligne;
    };
    std::vector<Erreur> erreurs_;
    void erreurALaLigne(int ligne, std::size_t position, std::string_view message);
    cp1252::TextFault defaut_ = cp1252::TextFault::None;
    std::string lignesEtoilees_;
    std::string resultat_;
};

// The message of an error code, as Windows-1252 bytes without numbers and
// line feed; empty for an unknown code.
std::string_view messageErreur(int code);

}  // namespace redigel
