// Small survey corpora as researchers type them: answers to an open
// question, each under the starred line of its respondent, and the slips
// such corpora hold. Written by the tests that use them (UTF-8).
#pragma once

#include <string>
#include <vector>

namespace e2e::survey {

// The parts the answers are made of: a few hundred words about work, most
// of them too rare for a double classification to agree on classes.
inline const std::vector<std::string> kSubjects = {
    "Mon chef", "La direction", "Le service", "Mon équipe", "Le métier", "Ce poste", "Notre atelier", "La paie",
    "Le planning", "La hiérarchie", "Mon bureau", "Le climat", "La clientèle", "Notre usine", "Le syndicat"};
inline const std::vector<std::string> kVerbs = {"me semble", "reste", "devient", "paraît", "demeure"};
inline const std::vector<std::string> kAdjectives = {
    "trop exigeant", "assez agréable", "vraiment pénible", "plutôt stable", "souvent bruyant", "peu reconnu",
    "très variable", "franchement injuste", "parfois stressant", "bien organisé", "mal payé", "encore flou"};
inline const std::vector<std::string> kTails = {
    "depuis la réorganisation de l'an dernier", "surtout pendant les périodes de fêtes",
    "quand les commandes arrivent en retard", "malgré les promesses faites aux salariés",
    "car personne ne prend le temps d'expliquer", "alors que nous travaillons le samedi",
    "depuis le départ de l'ancienne responsable", "puisque les machines tombent en panne",
    "même si les collègues restent solidaires", "tant que les horaires changeront chaque semaine",
    "quoique la formation ait un peu aidé", "lorsque la cantine ferme trop tôt", "parce que les primes ont disparu",
    "pendant que les cadres partent en réunion", "sans que la sécurité soit vraiment assurée"};

// The starred line of respondent i (from 0).
inline std::string starredLine(int i) {
    static const char* statuts[] = {"cadre", "employe", "ouvrier"};
    return std::string("**** *statut_") + statuts[i % 3] + " *sexe_" + ((i / 3) % 2 == 0 ? "h" : "f");
}

// The answer of respondent i: two sentences of about a dozen words.
inline std::string answer(int i) {
    std::string t;
    for (int k = 0; k < 2; ++k) {
        if (k > 0) t += ' ';
        t += kSubjects[(i * 7 + 4 * k) % 15] + " " + kVerbs[(i + 2 * k) % 5] + " " +
             kAdjectives[(i * 5 + 7 * k) % 12] + " " + kTails[(i * 11 + 6 * k) % 15] + ".";
    }
    return t;
}

// `count` answers (30: about 690 words), one line each, LF line ends.
inline std::string answers(int count = 30) {
    std::string text;
    for (int i = 0; i < count; ++i) text += starredLine(i) + "\n" + answer(i) + "\n";
    return text;
}

}  // namespace e2e::survey
