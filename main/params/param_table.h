// The data of the expert parameter form: its four steps, fourteen operations
// and 46 parameters, with their place on the form, the rule that checks what
// the user types, and the texts of the help panel. The form builds its
// controls from these tables; nothing here knows a widget.
//
// Texts are UTF-8 (the windows turn them into QString); plan values stay the
// Windows-1252 bytes of PlanAnalyse.
#pragma once

#include "plan/plan.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace param {

inline constexpr int kNombreEtapes = 4;
inline constexpr int kNombreOperations = 14;
inline constexpr int kNombreParametres = 46;

// Captions of the question boxes and of the plain messages: the windows'
// title.
inline constexpr const char* kTitreQuestion = "Tavelor 4.6 Scolvane";
inline constexpr const char* kTitreMessage = kTitreQuestion;

inline constexpr const char* kQuestionEnregistrer =
    "Voulez-vous enregistrer les modifications du plan d'analyse ?";
inline constexpr const char* kQuestionInitialiser =
    "Initialiser le plan d'analyse avec ses valeurs par défaut (plan standard) ?";

// How a field's text is read.
enum class Lecture {
    Entier,             // a 32-bit integer (leading blanks and a sign allowed)
    Decimal,            // a decimal number, "." or "," as separator
    DecimalSansBlancs,  // the same, after the blanks at both ends are removed
    Lettre,             // compared as text with the accepted set
    Texte,              // the identifier C12
};

// The word of the not-a-number message.
enum class Mot { Aucun, Chiffre, Nombre };

// The message of the lower limit.
enum class MessageBas {
    Sans,
    AuMoins,         // "X doit être supérieur ou égal à N"
    SuperieurAZero,  // "X doit être supérieur à 0"
    PositifOuNul,    // "X doit être positif ou nul"
};

struct Regle {
    bool surFrappe = false;  // also checked while typing, not only on leaving
    Lecture lecture = Lecture::Entier;
    Mot mot = Mot::Aucun;
    std::vector<std::string> ensemble;  // accepted values, as texts ("0", "a"); empty: no set
    std::optional<double> bas;
    MessageBas messageBas = MessageBas::Sans;
    std::optional<double> haut;
};

struct Etape {
    const char* code;     // "A" .. "D", also its help key
    const char* libelle;  // caption of its box
    int PlanAnalyse::*drapeau;
    int gauche, haut, largeur, hauteur;  // place of its box
};

struct Operation {
    const char* code;     // "A1" .. "D5"
    int etape;            // index in Etapes()
    const char* libelle;  // caption of its box
    int PlanAnalyse::*drapeau;
    int hautCase;    // top of its box (left 136)
    int hautChamps;  // top of the row of its parameter fields
};

struct Parametre {
    const char* nom;                            // "A11" .. "D52", also its help key
    int operation;                              // index in Operations()
    int rang;                                   // place in its operation's row, from 0
    int largeur;                                // characters the field takes while typing; 0: no limit
    int PlanAnalyse::*entier = nullptr;         // integer parameters
    std::string PlanAnalyse::*texte = nullptr;  // the 7 text parameters
    Regle regle;
};

const std::array<Etape, kNombreEtapes>& Etapes();
const std::array<Operation, kNombreOperations>& Operations();
const std::vector<Parametre>& Parametres();

// Index of a parameter by name ("B16"), of an operation by code ("B1"), of a
// step by code ("B"); -1 when there is none.
int IndexParametre(std::string_view nom);
int IndexOperation(std::string_view code);
int IndexEtape(std::string_view code);

// Place of a parameter field on the form (left, top, width, height).
struct Place {
    int gauche, haut, largeur, hauteur;
};
Place PlaceDuChamp(const Parametre& p);

// The enabling rule of the boxes and fields: an operation box is enabled
// exactly when its step box is checked; a parameter field exactly when its
// operation box and its step box are both checked.
struct Activation {
    std::array<bool, kNombreOperations> operations{};
    std::array<bool, kNombreParametres> parametres{};
};
Activation ActivationDe(const std::array<bool, kNombreEtapes>& etapes,
                        const std::array<bool, kNombreOperations>& operations);

// The help on the analysis identifier of step C, the same in the expert and
// the simple forms.
extern const char* const kAideIdentificateurs;

// What the help panel shows for one control.
// The help of a step or operation box in a form's table: its key, title,
// first line, second line and body.
struct AideBoite {
    const char* code;
    const char* titre;
    const char* titre2;
    const char* sousTitre;
    const char* aide;
};

// The help of the box `code` in `table`; null when it has none.
template <std::size_t N>
const AideBoite* AideDansTable(const AideBoite (&table)[N], std::string_view code) {
    for (const auto& a : table) {
        if (code == a.code) return &a;
    }
    return nullptr;
}

struct TexteAide {
    std::string titre, titre2, sousTitre, aide;
    bool titreRouge = false;  // red for a step or operation box, navy for a field
    bool titre2Gras = false;  // bold for an operation box
    bool operator==(const TexteAide&) const = default;
};

// The help of the control whose key is `cle` ("A", "A1", "A11"); nothing
// for an unknown key.
std::optional<TexteAide> AideDe(std::string_view cle);

// The help panel's state: the key of the help it holds and whether it shows.
// A right-button press shows a control's help; entering a control whose key
// differs hides it (keeping key and texts); a click on the background hides
// and empties it; the load of the form hides it and empties the key.
struct PanneauAide {
    std::string cle;
    bool visible = false;
    TexteAide texte;

    void boutonDroit(std::string_view cleControle);
    void entree(std::string_view cleControle);
    void clicFond();
    void chargement();
};

}  // namespace param
