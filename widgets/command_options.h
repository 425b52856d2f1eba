// The command line of the three windowed programs, read before Qt starts:
// "--help" and an option that a program does not know need no screen, so
// they are answered (the use, status 0 or 2) even where Qt could not start.
// Qt's own options ("-style Fusion", "-platform offscreen") are left to Qt.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace options {

struct Lecture {
    enum Issue { Demarrer, Aide, Inconnue } issue = Demarrer;
    std::string inconnue;                // Inconnue: the first argument not taken
    std::vector<std::string> arguments;  // the program's own arguments, as they came
};

// Whether `argument` is one of Qt's own options, which Qt takes out of the
// command line; `valeurSuit` tells whether the next argument is its value.
bool optionDeQt(std::string_view argument, bool& valeurSuit);

// Reads the arguments after the program's name. "--help" or "-h" asks for
// the use. A program without arguments of its own (`arguments` false)
// refuses any other argument; one with (the editor's paths) takes the
// first argument that does not begin with "-", and all that follow, as
// its own, and refuses any other option before them.
Lecture lireOptions(int argc, const char* const* argv, bool arguments);

// Answers what needs no window: the use on `sortie` (status 0) or the
// refusal and the use on `erreur` (status 2). -1 when the program starts.
int repondre(const Lecture& lecture, std::string_view programme, std::string_view utilisation,
             std::ostream& sortie, std::ostream& erreur);

}  // namespace options
