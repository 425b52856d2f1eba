// The simplified parameter form's rules: how its few controls come from the
// plan and go back into it, and its help panel. Qt-free; texts are UTF-8.
#pragma once

#include "param_table.h"
#include "param_validation.h"
#include "plan/plan.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace param {

inline constexpr const char* kQuestionInitialiserSimple =
    "Initialiser le plan d'analyse avec ses valeurs par défaut ?";

// The three radio buttons: double classification on context units (CD),
// simple on initial units (CSI), simple on elementary units (CSE).
enum class Classification { Aucune, CD, CSI, CSE };

struct ControlesSimples {
    bool etapeA = false;
    bool paragUce = false;  // the lines of the text are the u.c.e.
    bool lemme = false;     // lemmatisation
    bool etapeB = false;
    std::string b16;  // the text of ParamB16 (UTF-8)
    Classification classification = Classification::Aucune;
    bool etapeC = false;
    std::string c12;  // the text of ParamC12 (UTF-8)
    bool etapeD = false;
    std::array<bool, 5> operationsD{};  // D1 .. D5
    bool operator==(const ControlesSimples&) const = default;
};

// The radio button that the unit lengths B21 and B22 select; `avant` (the
// buttons as they stand) when the pair matches none.
Classification ClassificationDuPlan(const PlanAnalyse& plan, Classification avant);

// The controls as the load fills them.
ControlesSimples ControlesSimplesDuPlan(const PlanAnalyse& plan, Classification avant);

// The identifier that a click on a radio button puts into ParamC12.
const char* IdentifiantDe(Classification c);

// Why the text of ParamB16 cannot be taken, or nothing: the expert form's
// rule of B16 (a number from 0 to 1500).
std::optional<std::string> VerifierB16(std::string_view texte);

// Writes the controls into the plan, all or nothing: ParamB16 is checked
// first, and the plan changes only when the whole result can be written as
// a plan file. A refusal of ParamB16 names the parameter B16. A
// classification set after a cross-sort goes back to a classification's
// settings as `retour` and `prepare` say; the settings taken back are added to `repris`
// when it is given (RetourALaClassification).
std::optional<Refus> AppliquerControlesSimples(const ControlesSimples& c, PlanAnalyse& plan,
                                               Retour retour = Retour::Reglages,
                                               std::vector<ReglageRepris>* repris = nullptr,
                                               const TriCroisePrepare* prepare = nullptr);

// Help of the simplified form: one text per step, shared by the controls of
// that step. Keys: "A", "uce", "lemme", "B", "B16", "CD", "CSI", "CSE", "C",
// "C12", "D", "D1" .. "D5".
std::optional<TexteAide> AideSimpleDe(std::string_view cle);

// True when entering the control of `cle` applies the hiding rule (every
// control but "C12" and "D3").
bool EntreeCacheAide(std::string_view cle);

// The help panel of the simplified form: a right-button press shows the
// help of the control's step; entering a control whose key differs hides it;
// a click on the background empties it but leaves it shown.
struct PanneauAideSimple {
    std::string cle;
    bool visible = false;
    TexteAide texte;
    bool titreGras = false;  // the press on "uce" leaves the style as it was

    void boutonDroit(std::string_view cleControle);
    void entree(std::string_view cleControle);
    void clicFond();
};

}  // namespace param
