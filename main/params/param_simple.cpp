/*
 * Carries the settings of the simplified form between its controls and the analysis plan, and
 * picks its help texts. On loading, ControlesSimplesDuPlan reads the plan into a ControlesSimples;
 * on acceptance, AppliquerControlesSimples checks that struct, works on a copy of the plan and
 * hands the copy back only once the whole of it passes. ClassificationDuPlan serves both
 * directions: it chooses the radio button, and it tells whether the plan already has the chosen
 * kind. Help goes from a control's key through kCles to the text of a step, which
 * PanneauAideSimple keeps with its visible state.
 */
#include "param_simple.h"

#include "platform/cp1252.h"

namespace param {

namespace {

const AideBoite kGroupes[] = {
    {"A", "Etape A : Lecture et calcul des dictionnaires", "Case cochée     : Etape effectuée;\n",
     "Case décochée : Etape non effectuée.",
     "Prendre les lignes du texte comme u.c.e si :\n\n"
     "- Chaque paragraphe n'excède pas quelques lignes \n  terminées par un retour chariot).\n\n"
     "- Chaque paragraphe du texte équivaut à une entité\n  indépendante.\n\n\n\n"
     "Si vous cochez l'option lemmatisation, TAVELOR \n"
     "procédera à une réduction complète du vocabulaire.\n"
     "Si vous décochez cette case l'analyse se fera sur\n"
     "les formes brutes. Dans ce cas, par exemple, deux\n"
     "formes conjuguées d'un verbe à des temps différents\nseront considérées comme deux mots différents.\n"},
    {"B", "Etape B : Définition des u.c.e., classification", "Case cochée     : Etape effectuée;\n",
     "Case décochée : Etape non effectuée.\n\n\n",
     "Si le nombre de formes par u.c.e a pour valeur 0,\n\n"
     "TAVELOR calcule automatiquement cette valeur \nen fonction de la taille du texte.\n\n\n"
     "Pour la classification, vous avez 3 possibilités :\n\n"
     "- Une Classification double qui effectue deux \n"
     "   classifications en parallèle, puis les compare\n"
     "   pour ne retenir que les classes les plus stables;\n\n"
     "- Une Classification simple à partir des u.c.i.. \n"
     "   Cette classification convient pour des entretiens\n"
     "   n'excédant pas quelques lignes chacun;\n\n"
     "- Une Classification simple dans laquelle l'analyse\n"
     "   se fait directement sur les u.c.e.. Cette \n"
     "   classification convient au traitement des questions\n   ouvertes et aux textes de petite taille."},
    {"C", "Etape C : Description des classes, A.F.C.", "Case cochée     : Etape effectuée;\n",
     "Case décochée : Etape non effectuée.",
     kAideIdentificateurs},
    {"D", "Etape D : Calculs complémentaires", "Case cochée     : Etape effectuée;\n",
     "Case décochée : Etape non effectuée.",
     "Chaque case à cocher correspond à une opération :\n\n\n"
     "Opération D1 : Sélection des u.c.e par classe;\n\n"
     "Opération D2 : Recherche des segments répétés \n                        'maximaux';\n\n"
     "Opération D3 : Classification Ascendante Hiérarchique \n                        par classe;\n\n"
     "Opération D4 : Calcul des concordances;\n\n"
     "Opération D5 : Exportation des sous-corpus associés \n                        aux classes."},
};

struct CleAide {
    const char* cle;
    char groupe;
    bool entree;  // entering the control applies the hiding rule
};

// Several keys lead to one step: "uce" and "lemme" both give the text of 'A'. Each letter used
// here must be a key of kGroupes, or AideSimpleDe finds no text for the control.
const CleAide kCles[] = {
    {"A", 'A', true},   {"uce", 'A', true},  {"lemme", 'A', true}, {"B", 'B', true},
    {"B16", 'B', true}, {"CD", 'B', true},   {"CSI", 'B', true},   {"CSE", 'B', true},
    {"C", 'C', true},   {"C12", 'C', false}, {"D", 'D', true},     {"D1", 'D', true},
    {"D2", 'D', true},  {"D3", 'D', false},  {"D4", 'D', true},    {"D5", 'D', true},
};

const CleAide* cleAide(std::string_view cle) {
    for (const auto& c : kCles) {
        if (cle == c.cle) return &c;
    }
    return nullptr;
}

}  // namespace

// With B21 = 3000, a B22 of 12 gives CD, since both are non-zero, while a B22 of 0 gives CSI. The
// pair 12 and 0 matches nothing and returns `avant`.
Classification ClassificationDuPlan(const PlanAnalyse& p, Classification avant) {
    if (p.B21 != 0 && p.B22 != 0) return Classification::CD;
    if (p.B21 == 3000 && p.B22 == 0) return Classification::CSI;
    if (p.B21 == 1 && p.B22 == 0) return Classification::CSE;
    return avant;
}

// A box comes up ticked only on the exact values tested: a step at anything but 1 shows as
// unticked, and lemmatisation needs both A21 = 3 and A22 = 0, the pair that ticking it writes
// back.
ControlesSimples ControlesSimplesDuPlan(const PlanAnalyse& p, Classification avant) {
    ControlesSimples c;
    c.paragUce = p.A12 == 3;
    c.lemme = p.A21 == 3 && p.A22 == 0;
    c.classification = ClassificationDuPlan(p, avant);
    c.b16 = std::to_string(p.B16);
    c.c12 = cp1252::to_utf8(p.C12);
    c.etapeA = p.EtapeA == 1;
    c.etapeB = p.EtapeB == 1;
    c.etapeC = p.EtapeC == 1;
    c.operationsD = {p.OperationD1 == 1, p.OperationD2 == 1, p.OperationD3 == 1, p.OperationD4 == 1,
                     p.OperationD5 == 1};
    c.etapeD = p.EtapeD == 1;
    return c;
}

// CSI, CSE and also Aucune share "111".
const char* IdentifiantDe(Classification c) { return c == Classification::CD ? "121" : "111"; }

std::optional<std::string> VerifierB16(std::string_view texte) {
    // The range of the expert form: the stages take no other value. The
    // simplified form names the field by its label, not by its code.
    std::optional<std::string> m =
        Verifier(Parametres()[static_cast<std::size_t>(IndexParametre("B16"))], texte, Moment::Ok);
    if (!m) return m;
    static constexpr std::string_view kCode = "B16";
    static constexpr std::string_view kChamp = "« Nombre d'occurrences par u.c.e. »";
    // The message is cut where the parameter is named: the field's label takes the place of the
    // code and whatever followed is dropped.
    if (const std::size_t at = m->find("le paramètre B16"); at != std::string::npos)
        return m->substr(0, at) + "le " + std::string(kChamp);
    // Here the code opens the sentence, so the article takes a capital and the rest of the message
    // is kept.
    if (m->compare(0, kCode.size(), kCode) == 0) return "Le " + std::string(kChamp) + m->substr(kCode.size());
    return m;
}

std::optional<Refus> AppliquerControlesSimples(const ControlesSimples& c, PlanAnalyse& plan, Retour retour,
                                               std::vector<ReglageRepris>* repris, const TriCroisePrepare* prepare) {
    if (auto m = VerifierB16(c.b16)) return Refus{IndexParametre("B16"), *m};
    PlanAnalyse p = plan;

    // A12 = 3 marks each line end with a dollar sign, which according to the help of B15 ends a
    // u.c.e. for every digit from 1 to 9. Unticking resets A12 but leaves OperationA1 as the plan
    // has it.
    if (c.paragUce) {
        p.OperationA1 = 1;
        p.A12 = 3;
    } else {
        p.A12 = 0;
    }
    if (c.lemme) {
        p.OperationA2 = 1;
        p.A21 = 3;
        p.A22 = 0;
    } else {
        p.A21 = 0;
        p.A22 = 5;
    }

    // With step B unticked or no button chosen, the unit lengths, tables, C21 and processing code
    // all stay untouched. Passing Aucune below keeps a pair that matches no kind from being taken
    // for the chosen one.
    if (c.etapeB && c.classification != Classification::Aucune) {
        // The kind of classification sets what it is made of: the unit
        // lengths of the first two tables, which of them are classified, the
        // processing code and, for the simple one on the u.c.i., its
        // chi-square. Every other setting of steps B to D, which this form
        // does not show (C11 set in the expert form), stays as the plan
        // has it; "Initialiser" brings back the standard plan's. A kind
        // that the plan has already keeps its unit lengths as they are.
        if (ClassificationDuPlan(p, Classification::Aucune) != c.classification) {
            PlanAnalyse s;
            PlanStandard(s);
            const bool simple = c.classification != Classification::CD;
            // CSI writes 3000 and 0, CSE writes 1 and 0: the pairs by which ClassificationDuPlan
            // recognises them on the next load, so both places must change together.
            p.B21 = !simple ? s.B21 : c.classification == Classification::CSI ? 3000 : 1;
            p.B22 = simple ? 0 : s.B22;
            p.TablesCDH[0] = 1;
            p.TablesCDH[1] = simple ? 0 : 1;
            p.C21 = c.classification == Classification::CSI ? "3.8" : s.C21;
        }
        // Set even when the unit lengths are kept, so that the code always agrees with the chosen
        // button.
        p.CodeTraitement = c.classification == Classification::CD ? "d" : "s";
    }

    p.C12 = cp1252::from_utf8(IdentifiantSansBlancs(c.c12));
    // The dereference relies on VerifierB16 having accepted this same text at the top.
    p.B16 = *LireEntier(c.b16);
    p.EtapeA = c.etapeA ? 1 : 0;
    p.EtapeB = c.etapeB ? 1 : 0;
    p.EtapeC = c.etapeC ? 1 : 0;
    p.EtapeD = c.etapeD ? 1 : 0;
    // Same order as operationsD, D1 to D5; the loop pairs them by position.
    int PlanAnalyse::*const operations[] = {&PlanAnalyse::OperationD1, &PlanAnalyse::OperationD2,
                                            &PlanAnalyse::OperationD3, &PlanAnalyse::OperationD4,
                                            &PlanAnalyse::OperationD5};
    for (std::size_t k = 0; k < 5; ++k) p.*operations[k] = c.operationsD[k] ? 1 : 0;

    // Needs the old plan beside the new one, so it must run before `plan` is overwritten, and
    // before the final check so that the check sees the finished result.
    std::vector<ReglageRepris> retours = RetourALaClassification(plan, p, retour, prepare);
    // The index -1 says that the refusal concerns the plan as a whole and no single parameter.
    if (auto erreur = ErreurPlan(p)) return Refus{-1, *erreur};
    plan = std::move(p);
    if (repris) repris->insert(repris->end(), retours.begin(), retours.end());
    return std::nullopt;
}

std::optional<TexteAide> AideSimpleDe(std::string_view cle) {
    const CleAide* c = cleAide(cle);
    if (!c) return std::nullopt;
    // `groupe` is a lone character with no terminating zero, hence the explicit length of 1.
    const AideBoite* g = AideDansTable(kGroupes, std::string_view(&c->groupe, 1));
    if (!g) return std::nullopt;
    return TexteAide{g->titre, g->titre2, g->sousTitre, g->aide, true, false};
}

bool EntreeCacheAide(std::string_view cle) {
    const CleAide* c = cleAide(cle);
    return c && c->entree;
}

// An unknown key returns before anything changes, so the panel keeps what it was showing.
void PanneauAideSimple::boutonDroit(std::string_view cleControle) {
    auto t = AideSimpleDe(cleControle);
    if (!t) return;
    visible = true;
    cle = std::string(cleControle);
    // Once set, the bold title stays: "uce" pressed after "A" is still bold, pressed first it is
    // not.
    if (cle != "uce") titreGras = true;
    texte = *t;
}

void PanneauAideSimple::entree(std::string_view cleControle) {
    if (EntreeCacheAide(cleControle) && cle != cleControle) visible = false;
}

// With the key emptied, entering the next control that applies the hiding rule hides the blank
// panel, since its key differs.
void PanneauAideSimple::clicFond() {
    cle.clear();
    texte = {};
}

}  // namespace param
