/*
 * Judges whether the identifier C12 of a plan names something that can be displayed, and words the
 * refusal when it does not. The first character picks the path: 1 to 9 means a classification,
 * checked digit by digit and then against the plan's table settings; anything else is looked up as
 * a line of the cross-sort lists in the "&&_0" folder of the corpus. The cross-sort lookup rereads
 * the lists from disk on each call, so an answer holds for the lists as they stand at that moment.
 * Nothing here writes to the plan or to the folder.
 */
#include "treatment_identifier.h"

#include <array>
#include <string_view>

#include "launch_commands.h"
#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "run_request.h"

namespace runner {

// A const at namespace scope would be local to this file; the extern declaration in the included
// header is what lets other files link to it.
const char* const kWhatAnIdentifierIs =
    "L'identificateur de l'analyse nomme le traitement que le module de rirazuzation affiche :\n"
    "- pour une classification, trois chiffres : les numéros de deux tableaux de données que le plan "
    "calcule (de 1 à 8, le premier au plus égal au second, leur longueur d'u.c. B21 à B28 non nulle), "
    "puis un chiffre de 1 à 9 (« 121 » : classification double des tableaux 1 et 2 ; « 111 » : "
    "classification simple du tableau 1) ;\n"
    "- pour un tri-croisé, la forme réduite ou la variable choisie dans la fenêtre du tri-croisé "
    "(« Analyse » → « Analyse tri-croisé »).";

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The lines of a list of cross-sorts, each ended by CR, LF or the file's end.
bool listed(const std::string& path, std::string_view identifier) {
    // The comparison is exact, so case and trailing blanks count. CR and LF each end a line, so a
    // CR LF pair yields an empty line between them, which an empty identifier would match; the
    // callers turn away an empty C12 first.
    const fsx::FileRead list = fsx::read_file(path);
    if (!list.ok()) return false;
    const std::string_view bytes = list.bytes;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = bytes.size();
        if (bytes.substr(at, end - at) == identifier) return true;
        at = end + 1;
    }
    return false;
}

// What an identifier is, in the words of the simplified form, which shows
// neither the tables nor their settings.
const char* const kWhatAnIdentifierIsSimplified =
    "L'identificateur de l'analyse nomme le traitement que le module de rirazuzation affiche :\n"
    "- pour une classification, « 121 » avec « Classification double sur les unités de contexte (u.c.) », "
    "« 111 » avec l'une des deux classifications simples ;\n"
    "- pour un tri-croisé, la forme réduite ou la variable choisie dans la fenêtre du tri-croisé "
    "(« Analyse » → « Analyse tri-croisé »).";

// Why the three digits name no classification that the plan makes.
std::optional<std::string> classificationFault(const PlanAnalyse& plan, IdentifierWords words) {
    // The caller has already seen that the first character is 1 to 9, so the range test need not
    // exclude 0 for it. The tests go from the shape of the identifier to the plan's settings, and
    // each relies on those before it: the tables can be indexed only once both digits are known to
    // lie within 1 to 8.
    const std::string& c12 = plan.C12;
    if (c12.size() != 3 || !isDigit(c12[0]) || !isDigit(c12[1]) || !isDigit(c12[2]))
        return std::string("une classification s'identifie par trois chiffres");
    if (c12[1] < '1' || c12[1] > '8' || c12[0] > '8')
        return std::string("les tableaux de données sont numérotés de 1 à 8");
    // The message offers the identifier with its tables swapped: "211" is answered with "121". C12
    // can go into this UTF-8 text unconverted because it is three ASCII digits by now.
    if (c12[0] > c12[1])
        return "le premier tableau précède le second (« " + std::string{c12[1], c12[0], c12[2]} + " » et non « " +
               c12 + " »)";
    if (c12[2] == '0') return std::string("le troisième chiffre va de 1 à 9");
    const std::array<int, 8> lengths = {plan.B21, plan.B22, plan.B23, plan.B24,
                                        plan.B25, plan.B26, plan.B27, plan.B28};
    // A simple classification such as "111" tests the same table twice, with the same outcome. The
    // first table at fault decides the message.
    for (const char table : {c12[0], c12[1]}) {
        // Table "3" gives index 2, which is B23 in `lengths` and the third flag of TablesCDH.
        const std::size_t i = static_cast<std::size_t>(table - '1');
        const std::string digit(1, table);
        // This comes before the two general messages because they name B2x settings and tables,
        // which the simplified form does not show. Table 2 gets its own advice, since it is what
        // tells "121" from "111".
        if (words == IdentifierWords::Simplified && (lengths[i] == 0 || plan.TablesCDH[i] == 0))
            return table == '2' ? std::string("la classification choisie est simple : son identificateur est "
                                              "« 111 », ou choisissez « Classification double sur les unités de "
                                              "contexte (u.c.) »")
                                : std::string("les classifications de ce formulaire s'identifient par « 121 » "
                                              "(la classification double) et « 111 » (les simples)");
        if (lengths[i] == 0)
            return "le plan ne calcule pas le tableau " + digit + " (B2" + digit + " vaut 0)";
        if (plan.TablesCDH[i] == 0) return "le plan ne classe pas le tableau " + digit;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> crossSortCode(const PlanAnalyse& plan) {
    const std::string& c12 = plan.C12;
    if (c12.empty() || (c12[0] >= '1' && c12[0] <= '9')) return std::nullopt;
    const std::string analysis = fsx::join(corpusFolder(plan), "&&_0");
    // The lists hold the identifier in its file suffix form, so C12 is converted before it is
    // compared.
    const std::string suffix = summarySelector(c12);
    // The list of the kind the plan already names is asked first.
    const bool variableFirst = plan.CodeTraitement != "f";
    // The order matters when both lists hold the same name: the first hit wins, so a plan with
    // code "f" keeps "f", and a plan with another code gets "v".
    for (const bool variable : {variableFirst, !variableFirst})
        if (listed(fsx::join(analysis, variable ? "variables.txt" : "formes.txt"), suffix))
            return std::string(variable ? "v" : "f");
    return std::nullopt;
}

std::optional<std::string> identifierFault(const PlanAnalyse& plan, IdentifierWords words) {
    const std::string& c12 = plan.C12;
    std::optional<std::string> cause;
    // A leading 0 is not taken for a classification: "021" goes to the cross-sort lists below.
    if (!c12.empty() && c12[0] >= '1' && c12[0] <= '9') {
        cause = classificationFault(plan, words);
    } else {
        const std::string analysis = fsx::join(corpusFolder(plan), "&&_0");
        const std::string suffix = summarySelector(c12);
        // One list is enough, whatever kind the plan's own code names; crossSortCode settles which
        // kind it is.
        if (c12.empty() || (!listed(fsx::join(analysis, "formes.txt"), suffix) &&
                            !listed(fsx::join(analysis, "variables.txt"), suffix)))
            cause = "ce n'est pas un tri-croisé préparé par la fenêtre du tri-croisé (il n'est ni dans "
                    "&&_0/formes.txt ni dans &&_0/variables.txt du dossier du corpus)";
    }
    if (!cause) return std::nullopt;
    // C12 is held in code page 1252 while the message is UTF-8, so it is converted here; a
    // cross-sort name may carry accented letters.
    return "L'identificateur « " + cp1252::to_utf8(c12) +
           " » ne nomme aucun traitement que le module de rirazuzation puisse afficher : " + *cause + ".\n\n" +
           (words == IdentifierWords::Simplified ? kWhatAnIdentifierIsSimplified : kWhatAnIdentifierIs);
}

}  // namespace runner
