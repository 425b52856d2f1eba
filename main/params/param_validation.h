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

namespace param {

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

// A classification identifier ("121", "111") set in a form on a plan that
// was a cross-sort: the settings that only a cross-sort takes (its minimum
// of u.c.e. per class C11, no correspondence analysis, its C21 and its
// processing code) go back to a fresh plan's for that classification, but
// for a value that the same edit changed. Nothing otherwise: a cross-sort
// keeps its own settings while it stays one.
void RetourALaClassification(const PlanAnalyse& avant, PlanAnalyse& plan);

// Copies the controls into the plan, all or nothing: every field is converted
// and checked first (as "Ok" checks it), and on the first refusal the plan is
// left as it was. The flags of the tables follow their unit lengths (flag k
// set exactly when B2k is not 0). Decimals are stored with ".", without the
// blanks at their ends. A classification set after a cross-sort goes back
// to a classification's settings (RetourALaClassification).
std::optional<Refus> TransfererControles(const Controles& controles, PlanAnalyse& plan);

}  // namespace param
