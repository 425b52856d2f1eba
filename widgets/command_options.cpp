/*
 * Sorts the command line in one pass into a request for help, options left to Qt, the program's
 * own arguments and unknown options. The resulting Lecture is then turned into text and an exit
 * status, or into -1 when the program should go on.
 */
#include "command_options.h"

namespace options {

namespace {

// Qt 6's options, with one dash or two: those of every platform and those
// of X11, which its plugin takes only once it connects.
constexpr std::string_view kAvecValeur[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "title", "name", "visual", "icon"};
constexpr std::string_view kSansValeur[] = {"reverse", "widgetcount", "testability", "nograb", "dograb"};
constexpr std::string_view kAvecEgal[] = {"style=", "stylesheet=", "qmljsdebugger="};

bool estAide(std::string_view a) { return a == "--help" || a == "-h"; }

}  // namespace

bool optionDeQt(std::string_view argument, bool& valeurSuit) {
    valeurSuit = false;
    if (argument.size() < 2 || argument[0] != '-') return false;
    std::string_view nom = argument.substr(argument[1] == '-' ? 2 : 1);
    // The joined form needs a value: "-style=Fusion" matches, while "-style=" matches none of the
    // three tables.
    for (std::string_view n : kAvecEgal)
        if (nom.size() > n.size() && nom.substr(0, n.size()) == n) return true;
    for (std::string_view n : kSansValeur)
        if (nom == n) return true;
    // The assignment sets the out parameter and returns true at once.
    for (std::string_view n : kAvecValeur)
        if (nom == n) return valeurSuit = true;
    return false;
}

Lecture lireOptions(int argc, const char* const* argv, bool arguments) {
    Lecture l;
    // The help wins wherever it stands among the options.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        bool valeur = false;
        if (estAide(a)) return Lecture{Lecture::Aide, {}, {}};
        if (optionDeQt(a, valeur)) {
            // Skipping the value keeps it from being judged itself: in "-style --help", "--help"
            // is the style's value. If the value is absent, the loop simply ends.
            i += valeur ? 1 : 0;
            continue;
        }
        const bool option = a.size() > 1 && a[0] == '-';
        // A lone "-" counts as an argument, not an option. Nothing after the first argument is
        // examined, and an unknown option found before it still stands in `issue`.
        if (arguments && !option) {
            l.arguments.assign(argv + i, argv + argc);
            return l;
        }
        // Only the first unknown is kept, and the scan goes on because a later "--help" still
        // wins.
        if (l.issue != Lecture::Inconnue) {
            l.issue = Lecture::Inconnue;
            l.inconnue = a;
        }
    }
    return l;
}

int repondre(const Lecture& lecture, std::string_view programme, std::string_view utilisation,
             std::ostream& sortie, std::ostream& erreur) {
    switch (lecture.issue) {
        case Lecture::Aide:
            sortie << utilisation;
            return 0;
        case Lecture::Inconnue:
            erreur << programme << " : option inconnue « " << lecture.inconnue << " »\n\n" << utilisation;
            return 2;
        case Lecture::Demarrer:
            break;
    }
    return -1;
}

}  // namespace options
