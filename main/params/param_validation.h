// The checks of what the user types into the parameter fields of the expert
// form, and the transfer between the form's controls and the plan. Qt-free:
// the texts of the fields come in and the messages go out as UTF-8.
#pragma once

#include "param_table.h"
#include "plan/plan.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace param {

// An identifier as typed, without the blanks around it.
std::string_view IdentifiantSansBlancs(std::string_view texte);

// A 32-bit integer as the form reads it: leading blanks and a sign allowed,
// nothing after the digits.
std::optional<int> LireEntier(std::string_view texte);

// A decimal number: leading and trailing blanks, a sign, digits with "." or
// "," as separator, an exponent.
std::optional<double> LireDecimal(std::string_view texte);

// When a field is checked: while the user types, when the field is left, or
// by "Ok" before anything of the plan changes.
enum class Moment { Frappe, Sortie, Ok };

// The message that rejects `texte` for parameter `p` at moment `m`, or
// nothing when it passes (or when `p` has no check at that moment). While
// typing, an empty field passes in silence.
std::optional<std::string> Verifier(const Parametre& p, std::string_view texte, Moment m);

// The text that the field shows for the plan's value: the load writes it, and
// a rejected field gets it back.
std::string TexteDuPlan(const Parametre& p, const PlanAnalyse& plan);

// The texts and states of the form's controls.
struct Controles {
    std::array<bool, kNombreEtapes> etapes{};
    std::array<bool, kNombreOperations> operations{};
    std::array<std::string, kNombreParametres> textes;
};

// The controls as the load fills them: a box is checked when its flag
// equals 1.
Controles ControlesDuPlan(const PlanAnalyse& plan);

struct Refus {
    int parametre = -1;  // index of the field at fault; -1 when no field is
    std::string message;
};

// A setting of a cross-sort that a classification identifier set after it
// takes back ("C11", "C21", "C3"), as the form showed it and as it goes
// back (UTF-8, as the form shows it; "cochée" or "non cochée" for C3).
struct ReglageRepris {
    std::string reglage;
    std::string montre;
    std::string repris;
};

// How a transfer treats a classification identifier set on a plan that was
// a cross-sort.
enum class Retour {
    // The settings that only the cross-sort took go back to a
    // classification's (RetourALaClassification).
    Reglages,
    // Only the processing code, which no form shows, follows the identifier:
    // every setting stays as the form shows it.
    CodeSeul,
};

// What the cross-sort set-up did to a plan: the plan file it changed, the
// plan as it stood before (the first set-up of a run of cross-sorts) and as
// the set-up left it.
struct TriCroisePrepare {
    std::string cheminPlan;
    PlanAnalyse avant;
    PlanAnalyse triCroise;
};

// A classification identifier ("121", "111") set in a form on a plan that
// was a cross-sort: the settings that the cross-sort set-up gave the plan
// (the operations of steps C and D and the parameters C11 to D52) go back to
// what they were before it, when `prepare` says it (the set-up of this plan
// file, whose cross-sort the plan still was); without it, its minimum of
// 1 u.c.e. per class C11, C21 "0" and the lack of correspondence analysis
// go back to a fresh plan's for that classification. The processing code
// follows the identifier. A setting goes back only while it still holds the
// cross-sort's value and the same edit left it as it was: a value the user
// set, in this edit or an earlier one, stays. Nothing otherwise: a cross-sort
// keeps its own settings while it stays one. Returns the settings taken back
// (the processing code is not among them).
std::vector<ReglageRepris> RetourALaClassification(const PlanAnalyse& avant, PlanAnalyse& plan,
                                                   Retour retour = Retour::Reglages,
                                                   const TriCroisePrepare* prepare = nullptr);

// Copies the controls into the plan, all or nothing: every field is converted
// and checked first (as "Ok" checks it), and on the first refusal the plan is
// left as it was. With `tablesSuivent`, the flags of the tables follow their
// unit lengths (flag k set exactly when B2k is not 0); otherwise they keep
// their values. Decimals are stored with ".", without the blanks at their
// ends. A classification set after a cross-sort goes back to a
// classification's settings as `retour` and `prepare` say
// (RetourALaClassification); the settings taken back are added to `repris`
// when it is given.
std::optional<Refus> TransfererControles(const Controles& controles, PlanAnalyse& plan, bool tablesSuivent = true,
                                         Retour retour = Retour::Reglages,
                                         std::vector<ReglageRepris>* repris = nullptr,
                                         const TriCroisePrepare* prepare = nullptr);

// The question that says which settings a save takes back and lets the user
// keep the form's values: "Oui" takes them back, "Non" keeps the form's.
std::string QuestionReglagesRepris(const std::string& identifiant, const std::vector<ReglageRepris>& repris);

}  // namespace param
