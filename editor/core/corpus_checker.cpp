#include "corpus_checker.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace redigel {
namespace {

enum Classe : unsigned char { Etoile, Chiffre, Tiret, FinDeLigne, Blanc, Autre };

constexpr std::array<Classe, 256> classes() {
    std::array<Classe, 256> t{};
    for (auto& c : t) c = Autre;
    t['*'] = Etoile;
    for (int c = '0'; c <= '9'; ++c) t[c] = Chiffre;
    t['-'] = Tiret;
    t['\n'] = FinDeLigne;
    t[' '] = Blanc;
    t['\t'] = Blanc;
    t['\r'] = Blanc;
    return t;
}
constexpr std::array<Classe, 256> kClasses = classes();

// Next state by state and class; a negative value -N reports code N
// (code 0 is written kE0).
constexpr int kE0 = -100000;
constexpr int E(int code) { return code == 0 ? kE0 : -code; }

struct Ligne {
    int etat;
    int cases[6];  // star, digit, hyphen, line feed, blank, other
};

// A thematic line ("-*" at the start of a line) is a starred line of the
// segmentation: it may follow a starred line, blank lines or text, and the
// rest of it is free (more starred words, stars), as the segmentation
// takes it. An empty line leaves a line start a line start.
constexpr Ligne kTransitions[] = {
    {0, {1, 31, E(0), E(0), E(0), 50}},
    {1, {2, E(100), E(100), E(100), E(100), E(100)}},
    {2, {3, E(200), E(200), E(200), E(200), E(200)}},
    {3, {4, E(300), E(300), E(300), E(300), E(300)}},
    {4, {E(400), E(400), E(400), E(400), 5, E(400)}},
    {5, {6, E(500), E(502), E(501), 5, E(500)}},
    {6, {E(600), 7, E(600), E(600), E(600), 7}},
    {7, {E(700), 7, 7, 13, 8, 7}},
    {8, {6, E(800), E(800), 13, 8, E(800)}},
    {9, {E(900), 9, 9, 12, 9, 9}},
    {10, {11, 9, 9, 12, 9, 9}},
    {11, {14, 14, 14, 12, 14, 14}},
    {12, {1, 9, 10, 12, 9, 9}},
    // The line after a starred line: a body line, or a thematic line.
    {13, {E(900), 9, 10, 12, 9, 9}},
    // The rest of a thematic line.
    {14, {14, 14, 14, 12, 14, 14}},
    {31, {E(3100), 32, E(3100), E(3100), E(3100), E(3100)}},
    {32, {E(3200), 33, E(3200), E(3200), E(3200), E(3200)}},
    {33, {E(3300), 34, E(3300), E(3300), 35, E(3300)}},
    {34, {E(3400), 34, E(3400), E(3400), 35, E(3400)}},
    {35, {36, E(3500), E(3502), E(3501), 35, E(3500)}},
    {36, {E(3600), 37, E(3600), E(3600), E(3600), 37}},
    {37, {E(3700), 37, 37, 43, 38, 37}},
    {38, {36, E(3800), E(3800), 42, 38, E(3800)}},
    {39, {E(3900), 39, 39, 42, 39, 39}},
    {40, {41, 39, 39, 42, 39, 39}},
    {41, {44, 44, 44, 42, 44, 44}},
    {42, {E(4200), 31, 40, 42, 39, 39}},
    {43, {E(3900), 39, 40, 42, 39, 39}},
    {44, {44, 44, 44, 42, 44, 44}},
    {50, {E(5000), 50, 51, 53, 50, 50}},
    {51, {52, 50, 50, 53, 50, 50}},
    {52, {E(5200), 50, 50, 53, 50, 50}},
    // Plain text: the start of a line, a hyphen there, a thematic line.
    {53, {E(5000), 50, 54, 53, 50, 50}},
    {54, {55, 50, 51, 53, 50, 50}},
    {55, {55, 55, 55, 53, 55, 55}},
};

constexpr int kEtats = 56;
using Table = std::array<std::array<int, 6>, kEtats>;

constexpr Table table() {
    Table t{};
    for (const Ligne& l : kTransitions) {
        for (int k = 0; k < 6; ++k) t[l.etat][k] = l.cases[k];
    }
    return t;
}
constexpr Table kTable = table();

constexpr bool dansLigneEtoilee(int etat) { return (etat >= 1 && etat <= 8) || (etat >= 31 && etat <= 38); }

struct Message {
    int code;
    const char* texte;  // UTF-8 here, Windows-1252 in the output
};

constexpr Message kMessages[] = {
    {0, "La premiere ligne n'est pas valide"},
    {100, "* attendue!"},
    {200, "* attendue!"},
    {300, "* attendue!"},
    {400, "Les **** doivent être suivies d'un blanc!"},
    {500, "* attendue en début de mot etoilé!"},
    {501, "Absence de mot étoilé!"},
    {502, "Erreur non identifiée!"},
    {600, "Mot étoilé saisi incorrectement"},
    {700, "Erreur non identifiée!"},
    {800, "Mot étoilé attendu!"},
    {900, "Pas de * dans le texte!"},
    {1100, "Erreur non identifiée!"},
    {3100, "Chiffre attendu!"},
    {3200, "Chiffre attendu!"},
    {3300, "Chiffre attendu attendue!"},
    {3400, "Ce numeros doit être suivi d'un blanc!"},
    {3500, "* attendue en début de mot etoilé!"},
    {3501, "Attention: absence de mot étoilé!"},
    {3502, "Erreur non identifiée!"},
    {3600, "Mot étoilé saisi incorrectement"},
    {3700, "Erreur non identifiée!"},
    {3800, "Mot étoilé attendu!"},
    {3900, "Pas de * dans le texte!"},
    {4100, "Erreur non identifiée!"},
    {4200, "Pas de * ici!"},
    {5000, "Pas de * ici!"},
    {5200, "Pas de * ici!"},
    {6000, "Ligne etoilée trop longue"},
    {6001, "Mot étoilé trop long"},
    {7000, "Erreur de terminaison"},
};

constexpr int kLongueurLigneMax = 250;
constexpr int kLongueurMotMax = 18;  // the star and 17 characters

}  // namespace

std::string_view messageErreur(int code) {
    static const auto messages = [] {
        std::array<std::pair<int, std::string>, std::size(kMessages)> m;
        for (std::size_t i = 0; i < std::size(kMessages); ++i) {
            m[i] = {kMessages[i].code, cp1252::from_source(kMessages[i].texte)};
        }
        return m;
    }();
    for (const auto& [c, texte] : messages) {
        if (c == code) return texte;
    }
    return {};
}

void correction::preparer(std::string_view texte) {
    texte_ = texte;
    nombreErreurs_ = 0;
    erreurs_.clear();
    lignesEtoilees_.clear();
    resultat_.clear();
}

int correction::erreur(int code) {
    erreurALaLigne(ligne_, position_, messageErreur(code));

    if (code >= 5000) return 50;
    const bool sauterLigne = code < 900 || (code >= 3000 && code < 3900);
    if (sauterLigne) {
        // Back onto the line feed that ends the line: the offending byte
        // itself when it is one; it is read again in the resume state.
        const std::size_t lf = texte_.find('\n', position_ - 1);
        position_ = lf == std::string_view::npos ? texte_.size() : lf;
    }
    return code < 3000 ? 9 : 39;
}

void correction::erreurALaLigne(int ligne, std::size_t position, std::string_view message) {
    ++nombreErreurs_;
    char nombre[24];
    std::string l(nombre, std::to_chars(nombre, nombre + sizeof nombre, ligne).ptr);
    l += ' ';
    l.append(nombre, std::to_chars(nombre, nombre + sizeof nombre, position).ptr);
    l += ' ';
    l.append(message);
    l += '\n';
    erreurs_.push_back({position, std::move(l)});
}

int correction::transition(int etat, unsigned char c) {
    // A text that opens with a thematic line is plain text, as the
    // segmentation reads it, when that line holds no " *".
    if (etat == 0 && c == '-' && texte_.substr(position_, 1) == "*") {
        const std::string_view premiere = texte_.substr(0, texte_.find('\n'));
        if (premiere.substr(0, 256).find(" *") == std::string_view::npos) return 54;
    }
    const int suivant = kTable[etat][kClasses[c]];
    if (suivant >= 0) return suivant;
    return erreur(suivant == kE0 ? 0 : -suivant);
}

const std::string& correction::verifier(int& nombre) {
    ligne_ = 1;
    position_ = 0;
    ligneComptee_ = 0;
    longueurLigne_ = 0;
    longueurMot_ = 0;
    int etat = 0;
    std::size_t n = texte_.size();
    // A UTF-16 file, NUL bytes or CR-only line ends would make every line
    // wrong for a wrong cause: the one cause alone is said.
    defaut_ = cp1252::text_fault(texte_.substr(0, 65536));
    cp1252::TextFault& defaut = defaut_;
    if (defaut == cp1252::TextFault::None && texte_.find('\0') != std::string_view::npos)
        defaut = cp1252::TextFault::Binary;
    if (defaut != cp1252::TextFault::None) {
        erreurALaLigne(1, 1, cp1252::from_source(cp1252::text_fault_message(defaut) + " !"));
        n = 0;
    }
    while (position_ < n) {
        const auto c = static_cast<unsigned char>(texte_[position_]);
        ++position_;
        etatPrecedent_ = etat;
        if (c == '\n' && position_ > ligneComptee_) {
            // A line feed read again after an error is not counted twice.
            ++ligne_;
            ligneComptee_ = position_;
        }
        if (etat == 6 || etat == 36) longueurMot_ = 1;
        etat = transition(etatPrecedent_, c);

        const bool ouvre = ((etatPrecedent_ == 0 || etatPrecedent_ == 12) && etat == 1) ||
                           ((etatPrecedent_ == 0 || etatPrecedent_ == 42) && etat == 31);
        if (ouvre || dansLigneEtoilee(etatPrecedent_)) {
            lignesEtoilees_ += static_cast<char>(c);
            longueurLigne_ = ouvre ? 1 : longueurLigne_ + 1;
            if (longueurLigne_ > kLongueurLigneMax) {
                erreur(6000);
                longueurLigne_ = 0;
            }
            // A starred line cut short by an error ends its record here,
            // so that the next starred line starts a record of its own.
            if (dansLigneEtoilee(etatPrecedent_) && c != '\n' && (etat == 9 || etat == 39)) {
                lignesEtoilees_ += '\n';
            }
        }
        if (etat == 7 || etat == 37) {
            if (++longueurMot_ > kLongueurMotMax) {
                longueurMot_ = 1;
                erreur(6001);
            }
        }
    }
    if (defaut == cp1252::TextFault::None && (dansLigneEtoilee(etat) || etat == 0)) erreur(7000);
    std::stable_sort(erreurs_.begin(), erreurs_.end(),
                     [](const Erreur& a, const Erreur& b) { return a.position < b.position; });

    resultat_.clear();
    std::size_t taille = lignesEtoilees_.size();
    for (const Erreur& e : erreurs_) taille += e.ligne.size();
    resultat_.reserve(taille);
    for (const Erreur& e : erreurs_) resultat_ += e.ligne;
    resultat_ += lignesEtoilees_;
    nombre = nombreErreurs_;
    return resultat_;
}

}  // namespace redigel
