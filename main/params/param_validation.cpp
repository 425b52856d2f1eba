/*
 * Checks the texts typed in the parameter form against each parameter's rule, and carries values
 * between the form and a plan. ControlesDuPlan turns a plan into box states and texts.
 * TransfererControles goes the other way, on a copy that replaces the plan only once the fields
 * and the plan as a whole are accepted. Verifier is the check behind that transfer and also serves
 * while typing. During the transfer RetourALaClassification handles a cross-sort plan that
 * receives a classification identifier, and lists the settings it puts back so that
 * QuestionReglagesRepris can word the question.
 */
#include "param_validation.h"

#include "param_simple.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace param {

namespace {

// Only the space counts as blank here: a tab before an integer makes it unreadable, and a tab
// beside an identifier is refused as a control character.
bool estBlanc(char c) { return c == ' '; }

// Trims every character up to the space, tabs and line ends included, so more than estBlanc does.
// Without the unsigned cast, accented bytes would be negative where char is signed and would be
// trimmed too. The result is a view into the caller's text.
std::string_view sansBlancs(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// A limit with a fraction would lose it in the message (2.5 shown as 2) while the comparison still
// used 2.5.
std::string nombreTexte(double v) {
    // Limits are whole numbers.
    return std::to_string(static_cast<long long>(v));
}

std::string messagePasNombre(const Parametre& p) {
    const char* mot = p.regle.mot == Mot::Chiffre ? "chiffre" : "nombre";
    return std::string("Vous devez saisir un ") + mot + " pour le paramètre " + p.nom;
}

std::string messageEnsemble(const Parametre& p) {
    return std::string("Valeur incorrecte pour le paramètre ") + p.nom;
}

// The limits of the rule, lower side first.
std::optional<std::string> verifierBornes(const Parametre& p, double v) {
    const Regle& r = p.regle;
    // Limits are inclusive: a value equal to the limit passes. messageBas picks only the wording;
    // the comparison is the same for each kind.
    if (r.bas && v < *r.bas) {
        switch (r.messageBas) {
            case MessageBas::SuperieurAZero:
                return std::string(p.nom) + " doit être supérieur à 0";
            case MessageBas::PositifOuNul:
                return std::string(p.nom) + " doit être positif ou nul";
            // Sans shares this wording, so a lower limit given without a message kind still
            // refuses the value with a text.
            case MessageBas::AuMoins:
            case MessageBas::Sans:
                return std::string(p.nom) + " doit être supérieur ou égal à " + nombreTexte(*r.bas);
        }
    }
    if (r.haut && v > *r.haut) {
        return std::string(p.nom) + " doit être inférieur ou égal à " + nombreTexte(*r.haut);
    }
    return std::nullopt;
}

// The identifier C12 becomes the suffix of result files: it must not be
// empty, must fit its plan line and must read back as it was written.
std::optional<std::string> verifierIdentifiant(const Parametre& p, std::string_view texte) {
    if (texte.empty()) return std::string("Vous devez saisir un identificateur pour le paramètre ") + p.nom;
    std::size_t manquants = 0;
    // The length is measured on the Windows-1252 bytes that go into the plan, so an "é" counts
    // once and not twice as in UTF-8.
    const std::string octets = cp1252::from_utf8(texte, &manquants);
    const std::size_t maximum = kLongueurLignePlan - 9;
    if (octets.size() > maximum) {
        return std::string(p.nom) + " doit avoir au plus " + std::to_string(maximum) + " caractères";
    }
    const bool controle = std::any_of(octets.begin(), octets.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
    // The order matters: front and back need a non-empty string, and a non-zero manquants settles
    // the refusal before they are reached.
    if (manquants > 0 || controle || estBlanc(octets.front()) || estBlanc(octets.back())) {
        return messageEnsemble(p);
    }
    return std::nullopt;
}

// A decimal text as the plan keeps it: "." as separator, no blanks at its
// ends.
std::string decimalDuPlan(std::string_view texte) {
    // " 3,8 " becomes "3.8". A text with both separators, such as "1,234.5", becomes "1.234.5",
    // which LireDecimal then refuses.
    std::string t(sansBlancs(texte));
    std::replace(t.begin(), t.end(), ',', '.');
    return t;
}

}  // namespace

// Used for the check and again for the transfer, so the identifier stored is the one that was
// checked. The view returned is valid only as long as the text behind it.
std::string_view IdentifiantSansBlancs(std::string_view texte) {
    while (!texte.empty() && estBlanc(texte.front())) texte.remove_prefix(1);
    while (!texte.empty() && estBlanc(texte.back())) texte.remove_suffix(1);
    return texte;
}

// Blanks are skipped in front only: " 12" gives 12, "12 " gives nothing.
std::optional<int> LireEntier(std::string_view texte) {
    std::size_t i = 0;
    while (i < texte.size() && estBlanc(texte[i])) ++i;
    std::string_view reste = texte.substr(i);
    bool negatif = false;
    if (!reste.empty() && (reste.front() == '+' || reste.front() == '-')) {
        negatif = reste.front() == '-';
        reste.remove_prefix(1);
    }
    if (reste.empty()) return std::nullopt;
    long long v = 0;
    for (char c : reste) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v cannot overflow however long the text is. One more than
        // the largest int is let through because -2147483648 needs it; without a minus sign the
        // range test below refuses it.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negatif) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// The form of the text is checked by hand before strtod, which by itself would also take "inf",
// "nan" or "0x1A" and would stop quietly at the first character it cannot use.
std::optional<double> LireDecimal(std::string_view texte) {
    std::string t = decimalDuPlan(texte);
    std::size_t i = 0;
    auto chiffres = [&] {
        std::size_t debut = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i - debut;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers but "."
    // alone is not.
    std::size_t n = chiffres();
    if (i < t.size() && t[i] == '.') {
        ++i;
        n += chiffres();
    }
    if (n == 0) return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (chiffres() == 0) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    // strtod in the C locale: the program never changes LC_NUMERIC, and the
    // text now holds "." only.
    const double v = std::strtod(t.c_str(), nullptr);
    // A well-formed text can still overflow: "1e999" gives infinity and is refused here.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Returns the message to show, or nothing when the text is accepted or is not checked at this
// moment.
std::optional<std::string> Verifier(const Parametre& p, std::string_view texte, Moment m) {
    const Regle& r = p.regle;
    if (m == Moment::Frappe && !r.surFrappe) return std::nullopt;

    switch (r.lecture) {
        case Lecture::Texte:
            if (m != Moment::Ok) return std::nullopt;
            // Blanks typed around the identifier are no part of it.
            return verifierIdentifiant(p, IdentifiantSansBlancs(texte));
        case Lecture::Lettre:
            // Exact comparison, without trimming or change of case. An empty text gets no leniency
            // while typing, unlike the number readings, unless the set holds it.
            if (std::find(r.ensemble.begin(), r.ensemble.end(), texte) == r.ensemble.end())
                return messageEnsemble(p);
            return std::nullopt;
        case Lecture::Decimal:
        case Lecture::DecimalSansBlancs: {
            auto v = LireDecimal(texte);
            if (!v) {
                // An emptied field is tolerated while typing, so that a value can be erased before
                // another is entered. A lone "-" already brings the message.
                if (m == Moment::Frappe && texte.empty()) return std::nullopt;
                return messagePasNombre(p);
            }
            // Compared as the single-precision value the stages read.
            return verifierBornes(p, static_cast<float>(*v));
        }
        case Lecture::Entier: {
            auto v = LireEntier(texte);
            if (!v) {
                if (m == Moment::Frappe && texte.empty()) return std::nullopt;
                return messagePasNombre(p);
            }
            // A set replaces the limits: bas and haut are not looked at. The number is compared
            // after reading, so " +07" matches "7".
            if (!r.ensemble.empty()) {
                if (std::find(r.ensemble.begin(), r.ensemble.end(), std::to_string(*v)) == r.ensemble.end()) {
                    return messageEnsemble(p);
                }
                return std::nullopt;
            }
            return verifierBornes(p, *v);
        }
    }
    return std::nullopt;
}

// The table entry must set entier or texte, since texte is used without a test whenever entier is
// null.
std::string TexteDuPlan(const Parametre& p, const PlanAnalyse& plan) {
    if (p.entier) return std::to_string(plan.*(p.entier));
    return cp1252::to_utf8(plan.*(p.texte));
}

Controles ControlesDuPlan(const PlanAnalyse& plan) {
    Controles c;
    // Only the value 1 shows as checked. Any other non-zero flag shows unchecked, and a transfer
    // of these controls writes it back as 0.
    for (std::size_t e = 0; e < c.etapes.size(); ++e) c.etapes[e] = plan.*(Etapes()[e].drapeau) == 1;
    for (std::size_t o = 0; o < c.operations.size(); ++o)
        c.operations[o] = plan.*(Operations()[o].drapeau) == 1;
    const auto& ps = Parametres();
    for (std::size_t i = 0; i < ps.size(); ++i) c.textes[i] = TexteDuPlan(ps[i], plan);
    return c;
}

namespace {

// Only the first character decides: "1", "12" and "3x" qualify; "0", "a1" and an empty text do
// not.
bool identifiantDeClassification(const std::string& c12) { return !c12.empty() && c12[0] >= '1' && c12[0] <= '9'; }

}  // namespace

namespace {

// The settings that the cross-sort set-up gives a plan, besides its
// identifier and its steps (which each run's form shows and sets): the
// operations of steps C and D and the parameters C11 to D52.
struct ReglageTriCroise {
    const char* code;
    int PlanAnalyse::*entier = nullptr;
    std::string PlanAnalyse::*texte = nullptr;
    // Affects only how the value is shown. A flag also has its entier set, so reprendre copies it
    // like any integer.
    bool drapeau = false;
};

using P = PlanAnalyse;
// The order of the entries is the order in which the settings put back are listed in the question.
const ReglageTriCroise kReglagesTriCroise[] = {
    {"C1", &P::OperationC1, nullptr, true}, {"C2", &P::OperationC2, nullptr, true},
    {"C3", &P::OperationC3, nullptr, true}, {"D1", &P::OperationD1, nullptr, true},
    {"D2", &P::OperationD2, nullptr, true}, {"D3", &P::OperationD3, nullptr, true},
    {"D4", &P::OperationD4, nullptr, true}, {"D5", &P::OperationD5, nullptr, true},
    {"C11", &P::C11},  {"C21", nullptr, &P::C21}, {"C22", &P::C22}, {"C31", &P::C31},
    {"C32", &P::C32},  {"C33", &P::C33},          {"C34", &P::C34}, {"C35", &P::C35},
    {"C36", &P::C36},  {"D11", nullptr, &P::D11}, {"D12", &P::D12}, {"D13", &P::D13},
    {"D21", &P::D21},  {"D31", &P::D31},          {"D32", nullptr, &P::D32}, {"D33", &P::D33},
    {"D41", &P::D41},  {"D42", nullptr, &P::D42}, {"D51", nullptr, &P::D51}, {"D52", nullptr, &P::D52},
};

// A setting's value as the form shows it: a box "cochée" or not, a number,
// a text without the blanks that pad it in the plan file.
std::string valeurMontree(const ReglageTriCroise& r, const PlanAnalyse& p) {
    // Must come before the test of entier, which is set for flags too and would show them as
    // numbers.
    if (r.drapeau) return p.*(r.entier) == 1 ? "cochée" : "non cochée";
    if (r.entier) return std::to_string(p.*(r.entier));
    return cp1252::to_utf8(sansBlancs(p.*(r.texte)));
}

// Copies the member itself, not the text shown, so any padding in the source value is kept.
void reprendre(const ReglageTriCroise& r, PlanAnalyse& p, const PlanAnalyse& source) {
    if (r.entier) p.*(r.entier) = source.*(r.entier);
    else p.*(r.texte) = source.*(r.texte);
}

// The name of a setting in the list of those taken back: the name its
// help gives it, on one line, in lower case.
std::string nomReglage(const std::string& code) {
    // These names take precedence over the help text; a code that has no help is returned as it
    // is.
    if (code == "C11") return "nombre minimal d'u.c.e. par classe";
    if (code == "C21") return "khi2 d'association minimal";
    if (code == "C3") return "analyse des correspondances";
    const std::optional<TexteAide> aide = AideDe(code);
    if (!aide) return code;
    std::string nom;
    for (const char c : aide->sousTitre) {
        // Line ends become spaces, and leading or repeated spaces are dropped: "Nombre\n  minimal
        // " ends up as "nombre minimal".
        const char d = c == '\n' ? ' ' : c;
        if (d == ' ' && (nom.empty() || nom.back() == ' ')) continue;
        nom += d;
    }
    while (!nom.empty() && nom.back() == ' ') nom.pop_back();
    // Only an unaccented capital is lowered; the UTF-8 bytes of an accented initial are outside A
    // to Z and stay.
    if (!nom.empty() && nom[0] >= 'A' && nom[0] <= 'Z') nom[0] = static_cast<char>(nom[0] - 'A' + 'a');
    return nom;
}

}  // namespace

// Compares the plan before the transfer (avant) with the new one (p), changes p in place and
// returns what it put back. The list can be empty although the treatment code of p has changed.
std::vector<ReglageRepris> RetourALaClassification(const PlanAnalyse& avant, PlanAnalyse& p, Retour retour,
                                                   const TriCroisePrepare* prepare) {
    std::vector<ReglageRepris> repris;
    const bool triCroise =
        avant.CodeTraitement == "f" || avant.CodeTraitement == "v" || !identifiantDeClassification(avant.C12);
    if (!triCroise || !identifiantDeClassification(p.C12)) return repris;
    // Two different digits from 1 to 9 at the start make it double: "12" gives "d", while "1",
    // "11" and "10" give "s". The code is replaced only if it is still the one of avant.
    const bool double_ = p.C12.size() > 1 && identifiantDeClassification(p.C12.substr(1)) && p.C12[1] != p.C12[0];
    if (p.CodeTraitement == avant.CodeTraitement) p.CodeTraitement = double_ ? "d" : "s";
    if (retour == Retour::CodeSeul) return repris;

    // The set-up of this plan file, whose cross-sort the plan still was:
    // each setting it changed goes back to the value it replaced.
    if (prepare && prepare->cheminPlan == avant.CheminPlan && prepare->triCroise.C12 == avant.C12) {
        for (const ReglageTriCroise& r : kReglagesTriCroise) {
            // Goes back only if the value is the same in the new plan, the old plan and the
            // set-up. If the set-up replaced 20 by 1, a 1 left alone returns to 20, but a 5 typed
            // since then stays.
            const std::string valeur = valeurMontree(r, p);
            if (valeur != valeurMontree(r, avant) || valeur != valeurMontree(r, prepare->triCroise)) continue;
            const std::string ancienne = valeurMontree(r, prepare->avant);
            if (ancienne == valeur) continue;
            repris.push_back({r.code, valeur, ancienne});
            reprendre(r, p, prepare->avant);
        }
        // Returns even with an empty list: when the set-up is known, the fallback values below are
        // not consulted.
        return repris;
    }

    // Without it, what the cross-sort set-up gives the plan: a value other
    // than these was set by the user, and stays.
    constexpr int kC11TriCroise = 1;
    constexpr int kC3TriCroise = 0;
    constexpr std::string_view kC21TriCroise = "0";

    // The defaults are worked out on a copy, so p keeps its other settings; at most C11,
    // OperationC3 and C21 are changed from here on.
    PlanAnalyse frais = p;
    PlanStandard(frais);
    // Three conditions: the form left the value alone, it is the cross-sort one, and the default
    // differs. The last avoids listing a change from a value to itself.
    if (p.C11 == avant.C11 && p.C11 == kC11TriCroise && frais.C11 != p.C11) {
        repris.push_back({"C11", std::to_string(p.C11), std::to_string(frais.C11)});
        p.C11 = frais.C11;
    }
    if (p.OperationC3 == avant.OperationC3 && p.OperationC3 == kC3TriCroise && frais.OperationC3 != p.OperationC3) {
        const auto coche = [](int drapeau) { return drapeau == 1 ? "cochée" : "non cochée"; };
        repris.push_back({"C3", coche(p.OperationC3), coche(frais.OperationC3)});
        p.OperationC3 = frais.OperationC3;
    }
    // Asked of p after its identifier and treatment code have been updated, so the answer is for
    // the new plan, not for the cross-sort.
    const std::string c21 =
        ClassificationDuPlan(p, Classification::Aucune) == Classification::CSI ? std::string("3.8") : frais.C21;
    // Compared as the form shows them: blanks that pad a value in the plan
    // file are no change.
    if (sansBlancs(p.C21) == sansBlancs(avant.C21) && sansBlancs(p.C21) == kC21TriCroise &&
        sansBlancs(c21) != sansBlancs(p.C21)) {
        repris.push_back({"C21", cp1252::to_utf8(sansBlancs(p.C21)), std::string(sansBlancs(c21))});
        p.C21 = c21;
    }
    return repris;
}

// Only builds the text, one line per setting, for example "C11 (nombre minimal d'u.c.e. par
// classe) : 1 → 20". An empty list would leave the heading with nothing under it.
std::string QuestionReglagesRepris(const std::string& identifiant, const std::vector<ReglageRepris>& repris) {
    std::string texte = "L'identificateur « " + identifiant +
                        " » est celui d'une classification : les réglages que le tri-croisé avait donnés au plan "
                        "reprennent les valeurs d'une classification :\n";
    for (const ReglageRepris& r : repris) {
        texte += "\n    " + r.reglage + " (" + nomReglage(r.reglage) + ") : " + r.montre + " \u2192 " + r.repris;
    }
    texte +=
        "\n\nOui : enregistrer le plan avec ces valeurs.\n"
        "Non : enregistrer les valeurs du formulaire.\n"
        "Annuler : revenir au formulaire sans rien enregistrer.";
    return texte;
}

// Stops at the first refused field in table order and returns its index with the message; the
// index is -1 when the plan as a whole is refused. On a refusal neither plan nor repris is
// touched.
std::optional<Refus> TransfererControles(const Controles& controles, PlanAnalyse& plan, bool tablesSuivent,
                                         Retour retour, std::vector<ReglageRepris>* repris,
                                         const TriCroisePrepare* prepare) {
    const auto& ps = Parametres();
    PlanAnalyse nouveau = plan;
    for (std::size_t e = 0; e < controles.etapes.size(); ++e) {
        nouveau.*(Etapes()[e].drapeau) = controles.etapes[e] ? 1 : 0;
    }
    for (std::size_t o = 0; o < controles.operations.size(); ++o) {
        nouveau.*(Operations()[o].drapeau) = controles.operations[o] ? 1 : 0;
    }
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Parametre& p = ps[i];
        const std::string& t = controles.textes[i];
        if (auto message = Verifier(p, t, Moment::Ok)) return Refus{static_cast<int>(i), *message};
        switch (p.regle.lecture) {
            case Lecture::Entier:
                // The dereference relies on Verifier having just accepted the same text at
                // Moment::Ok, which for this reading means that LireEntier succeeded.
                nouveau.*(p.entier) = *LireEntier(t);
                break;
            case Lecture::Decimal:
            case Lecture::DecimalSansBlancs:
                // The text is kept as typed apart from separator and outer blanks, not rebuilt
                // from the number: "3,80" is stored as "3.80".
                nouveau.*(p.texte) = decimalDuPlan(t);
                break;
            case Lecture::Lettre:
                nouveau.*(p.texte) = cp1252::from_utf8(t);
                break;
            case Lecture::Texte:
                nouveau.*(p.texte) = cp1252::from_utf8(IdentifiantSansBlancs(t));
                break;
        }
    }
    const std::array<int, 8> longueurs = {nouveau.B21, nouveau.B22, nouveau.B23, nouveau.B24,
                                          nouveau.B25, nouveau.B26, nouveau.B27, nouveau.B28};
    if (tablesSuivent) {
        // Entry k follows the k-th of the lengths above: B23 at 0 sets TablesCDH[2] to 0. When
        // tablesSuivent is false the plan's own entries stay.
        for (std::size_t k = 0; k < longueurs.size(); ++k) nouveau.TablesCDH[k] = longueurs[k] != 0 ? 1 : 0;
    }
    // Must run once the fields are all in nouveau and while plan still holds the old values, since
    // it compares the two. Being before ErreurPlan, the values it puts back are checked as well.
    std::vector<ReglageRepris> retours = RetourALaClassification(plan, nouveau, retour, prepare);

    // Last guard: what the plan file cannot hold is refused here rather than
    // by the writer.
    if (auto erreur = ErreurPlan(nouveau)) return Refus{-1, *erreur};
    plan = std::move(nouveau);
    // Appended after whatever the caller's list already holds; a null pointer means the caller
    // does not want the list, but the settings are put back all the same.
    if (repris) repris->insert(repris->end(), retours.begin(), retours.end());
    return std::nullopt;
}

}  // namespace param
