// Small survey corpora as researchers type them: answers to an open
// question, each under the starred line of its respondent, and the slips
// such corpora hold. Written by the tests that use them (UTF-8).
#pragma once

#include <string>
#include <vector>

namespace e2e::survey {

// The clauses the answers are made of: a few hundred words about work, too
// few for a double classification to agree on classes.
inline const std::vector<std::string>& clauses() {
    static const std::vector<std::string> c = {
        "le travail me plaît beaucoup parce que les collègues sont agréables",
        "je trouve que le salaire est trop faible pour le travail demandé",
        "les horaires sont difficiles et le trajet est long le matin",
        "la direction écoute peu les employés et les réunions sont longues",
        "je voudrais plus de formation pour changer de poste",
        "le chef est exigeant mais il reconnaît le travail bien fait",
        "les clients sont souvent pressés et parfois désagréables",
        "je suis fatigué le soir et je manque de temps pour ma famille",
        "les outils sont vieux et le matériel tombe souvent en panne",
        "le travail est varié et j'apprends des choses nouvelles",
        "on manque de personnel et la charge de travail augmente",
        "la cantine est bonne et le bureau est calme",
        "je reste dans cette entreprise par habitude et pour la sécurité",
        "les vacances sont trop courtes et les congés difficiles à prendre",
        "le salaire augmente peu malgré les efforts de chacun",
    };
    return c;
}

// The starred line of respondent i (from 0).
inline std::string starredLine(int i) {
    static const char* statuts[] = {"cadre", "employe", "ouvrier"};
    return std::string("**** *statut_") + statuts[i % 3] + " *sexe_" + ((i / 3) % 2 == 0 ? "h" : "f");
}

// The answer of respondent i: two or three clauses.
inline std::string answer(int i) {
    const auto& c = clauses();
    const int n = static_cast<int>(c.size());
    const int a = i * 7 % n;
    int b = (i * 4 + 3) % n;
    if (b == a) b = (a + 1) % n;
    std::string t = c[a];
    t[0] = static_cast<char>(t[0] - 'a' + 'A');
    t += ", " + c[b] + ".";
    if (i % 3 == 0) {
        int k = (i * 2 + 9) % n;
        while (k == a || k == b) k = (k + 2) % n;
        t += " Et " + c[k] + ".";
    }
    return t;
}

// `answers` answers (30: about 730 words), one line each, LF line ends.
inline std::string answers(int count = 30) {
    std::string text;
    for (int i = 0; i < count; ++i) text += starredLine(i) + "\n" + answer(i) + "\n";
    return text;
}

}  // namespace e2e::survey
