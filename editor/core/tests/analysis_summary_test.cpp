// The summary of an analysis read from the result files of real runs (the
// viewer's fixture: a double classification "121", a simple one "111" and a
// cross-sort "$doc_"), and from small files in the stages' layout where a
// case needs more classes than the sample corpus gives.
#include "editor/core/analysis_summary.h"
#include "editor/core/result_lines.h"
#include "stages/common/protocol.h"
#include "stages/common/run_mark.h"

#include "tests/support/temp_folder.h"
#include "twelve_classes.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include "stages/common/step_a_inputs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <tuple>

namespace {

using redigel::TAnalyse;
namespace fs = std::filesystem;

// A plan whose two first lines name the corpus folder and the corpus, as
// the plan files do (blank-padded, CR LF).
std::string ecrirePlan(const tvr::testing::TempFolder& tmp, const std::string& dossier,
                       const std::string& nom = "standard.pl") {
    std::string l1 = dossier, l2 = "corpus.txt";
    l1.resize(std::max<std::size_t>(l1.size() + 4, 256), ' ');
    l2.resize(256, ' ');
    return tmp.write(nom, l1 + "\r\n" + l2 + "\r\n..\r\n");
}

TAnalyse lire(const std::string& plan, const std::string& id) {
    TAnalyse a;
    a.fichierPlan = plan;
    a.identifiant = id;
    a.Creer();
    return a;
}

double nombre(std::string_view t) {
    t = redigel::sansBlancs(t);
    return std::stod(std::string(t));
}

// The last blank-separated word of a line.
std::string dernierMot(const std::string& ligne) {
    const std::string t = redigel::sansBlancsFinaux(ligne);
    return t.substr(t.find_last_of(' ') + 1);
}

std::vector<std::string> lignes(const std::string& chemin) {
    auto l = redigel::lireLignes(chemin);
    EXPECT_TRUE(l.has_value()) << chemin;
    return l.value_or(std::vector<std::string>{});
}

int compter(const std::vector<std::string>& l, std::string_view motif) {
    return static_cast<int>(
        std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.find(motif) != s.npos; }));
}

TEST(AnalysisSummary, DoubleClassificationOfTheFixture) {
    tvr::testing::TempFolder tmp;
    std::string corpus = rirazuz::resultats::corpusFixture();
    // A corpus folder path longer than 64 characters: a copy of the
    // fixture's folder deeper down when its own path is shorter.
    if (corpus.size() <= 64) corpus = rirazuz::resultats::copierCorpus(tmp, std::string(48, 'd') + "/corpus");
    ASSERT_GT(corpus.size(), 64u);
    const TAnalyse a = lire(ecrirePlan(tmp, corpus), "121");
    EXPECT_TRUE(a.messages.empty()) << a.messages.front().texte;
    EXPECT_EQ(a.dossierAnalyse, corpus);
    EXPECT_EQ(a.fichierCorpus, "corpus.txt");
    EXPECT_EQ(a.nomPlan, "standard.pl");

    // The figures: the whole number after the colon of their lines.
    const auto a2 = lignes(corpus + "A2_Mot");
    const auto b1 = lignes(corpus + "&&_0/B1_mot");
    EXPECT_EQ(a.nbFormesDistinctes, dernierMot(a2[0]));
    EXPECT_EQ(a.nbOccurrences, dernierMot(a2[1]));
    EXPECT_EQ(a.frequenceMoyenne, dernierMot(a2[2]));
    EXPECT_EQ(a.nbHapax, dernierMot(a2[3]));
    EXPECT_EQ(a.nbFormesReduites, dernierMot(b1[0]));
    EXPECT_EQ(a.nbMotsSupplementaires, dernierMot(b1[1]));
    EXPECT_EQ(a.nbMotsEtoilesB1, dernierMot(b1[3]));
    EXPECT_EQ(a.nbUci, dernierMot(b1[6]));
    EXPECT_EQ(a.nbUce, dernierMot(b1[8]));
    // More than four digits are kept whole.
    EXPECT_GE(a.nbOccurrences.size(), 5u);

    // Classes: one per block, numbered as their titles say.
    const auto profils = lignes(corpus + "&&_0/C2_PROFp.121");
    EXPECT_EQ(a.nbClasses, std::stoi(dernierMot(profils[3])));
    ASSERT_EQ(static_cast<int>(a.classes.size()), compter(profils, "Classe n\xB0"));
    int somme = 0;
    for (std::size_t i = 0; i < a.classes.size(); ++i) {
        const redigel::TClasse& c = a.classes[i];
        EXPECT_EQ(c.numero, static_cast<int>(i) + 1);
        ASSERT_FALSE(c.formes.empty());
        for (std::size_t f = 1; f < c.formes.size(); ++f)
            EXPECT_GE(nombre(c.formes[f - 1].khi2), nombre(c.formes[f].khi2)) << c.numero << " " << f;
        for (const redigel::TFormes& f : c.formes) {
            EXPECT_EQ(f.khi2.size(), 8u);
            EXPECT_EQ(f.libelle[0], ' ');
            EXPECT_LE(f.effectifClasse, f.effectifTotal);
        }
        // The crossing's diagonal holds the class's u.c.e.
        ASSERT_LT(i, a.croisement.effectifs.size());
        somme += a.croisement.effectifs[i][i];
    }
    EXPECT_EQ(somme, a.nbUceClassees);

    // Starred words are not analysed (marked) and begin with "*".
    const auto& f1 = a.classes[0].formes;
    const auto etoile = std::find_if(f1.begin(), f1.end(), [](const redigel::TFormes& f) {
        return redigel::sansBlancs(f.libelle).substr(0, 5) == "*doc_";
    });
    ASSERT_NE(etoile, f1.end());
    EXPECT_TRUE(etoile->marque);

    // Associated forms of "D1_Prof.": the first analysed form of class 1.
    const auto forme = std::find_if(f1.begin(), f1.end(), [](const redigel::TFormes& f) { return !f.marque; });
    ASSERT_NE(forme, f1.end());
    const auto prof = lignes(corpus + "&&_0/D1_Prof.121");
    const std::string cle = std::string(redigel::sansBlancs(forme->libelle)) + " : ";
    const auto entree = std::find_if(prof.begin(), prof.end(), [&](const std::string& l) {
        return l.size() > 3 && l[0] == 'A' && l.compare(3, cle.size(), cle) == 0;
    });
    ASSERT_NE(entree, prof.end());
    EXPECT_EQ(forme->formesAssociees, redigel::sansBlancsFinaux(entree->substr(entree->find(" : "))));
    EXPECT_EQ(forme->formesAssociees.substr(0, 3), " : ");
    EXPECT_EQ(forme->formesAssociees.back(), ';');

    // Units by decreasing score, every one of a class of the analysis or 0.
    ASSERT_TRUE(a.uceLues);
    const auto& toutes = a.corpus->toutesUce;
    ASSERT_FALSE(toutes.empty());
    for (std::size_t u = 1; u < toutes.size(); ++u) EXPECT_GE(toutes[u - 1]->khi2, toutes[u]->khi2);
    EXPECT_TRUE(std::all_of(toutes.begin(), toutes.end(),
                            [&](const TUce* u) { return u->classe >= 0 && u->classe <= a.nbClasses; }));

    // Segments: those of the classes, with their class and count.
    ASSERT_TRUE(a.segmentsLus);
    const auto sr = lignes(corpus + "&&_0/D2_SR.121");
    int lignesSegments = 0;
    for (const std::string& l : sr)
        if (l.size() > 8 && l[1] != ' ' && l[1] != '*') ++lignesSegments;
    EXPECT_EQ(static_cast<int>(a.segments.size()), lignesSegments);
    for (const redigel::SegmentClasse& s : a.segments) {
        EXPECT_TRUE(s.classe.find(' ') == std::string::npos && !s.classe.empty());
        EXPECT_GT(std::stoi(s.frequence), 0);
        EXPECT_EQ(s.segment[0], ' ');
        EXPECT_EQ(s.segment.find("  "), std::string::npos);
    }

    // The segments of the whole text, which no command asks for.
    TAnalyse texte = a;
    texte.recupsegtexte();
    const auto srTexte = lignes(corpus + "&&_0/D2_SR");
    ASSERT_EQ(texte.segmentsTexte.size(), srTexte.size());
    EXPECT_EQ(texte.segmentsTexte[0].frequence, redigel::sansAucunBlanc(srTexte[0].substr(2, 4)));
    EXPECT_EQ(texte.segmentsTexte[0].segment, redigel::sansBlancsFinaux(srTexte[0].substr(6)));

    // Keys: the list of "Tvr_cle" and the table of classes and keys.
    ASSERT_TRUE(a.clesLues);
    const auto tvrCle = lignes(corpus + "Tvr_cle");
    // The list ends at its "$" line.
    ASSERT_EQ(a.cles.size(),
              static_cast<std::size_t>(std::find(tvrCle.begin(), tvrCle.end(), "$") - tvrCle.begin()));
    EXPECT_EQ(a.cles[1].code, tvrCle[1][0]);
    EXPECT_EQ(a.cles[1].statut, tvrCle[1][2]);
    EXPECT_EQ(a.cles[1].libelle, tvrCle[1].substr(3));
    ASSERT_FALSE(a.tableCles.empty());
    const redigel::CleClasses& n = *std::find_if(a.tableCles.begin(), a.tableCles.end(),
                                                 [](const redigel::CleClasses& c) { return c.code == 'N'; });
    EXPECT_EQ(static_cast<int>(n.effectifsClasses.size()), a.nbClasses);
    EXPECT_EQ(static_cast<int>(n.khi2Classes.size()), a.nbClasses);
    EXPECT_EQ(n.libelle, " Noms communs");  // from column 4

    // The crossing: as many rows and columns as classes; the row weights
    // are the rows' sums of the first table.
    ASSERT_TRUE(a.croisementLu);
    const redigel::TCroisement& x = a.croisement;
    EXPECT_EQ(static_cast<int>(x.classesLignes.size()), a.nbClasses);
    EXPECT_EQ(static_cast<int>(x.classesColonnes.size()), a.nbClasses);
    for (std::size_t r = 0; r < x.effectifs.size(); ++r) {
        EXPECT_LE(std::accumulate(x.effectifs[r].begin(), x.effectifs[r].end(), 0), x.poidsLignes[r]);
        EXPECT_GT(x.khi2Signes[r][r], 0);
    }
}

TEST(AnalysisSummary, SimpleAndCrossSortRunsOfTheFixture) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::corpusFixture();
    const std::string plan = ecrirePlan(tmp, corpus);

    const TAnalyse simple = lire(plan, "111");
    EXPECT_TRUE(simple.messages.empty());
    EXPECT_EQ(static_cast<int>(simple.classes.size()), simple.nbClasses);
    EXPECT_EQ(simple.croisement.classesLignes, simple.croisement.classesColonnes);

    // A cross-sort has no key table and no crossing of two classifications,
    // and asks for none;
    // its identifier comes as written in the plan ("*") or as in file
    // names ("$").
    for (const char* id : {"*doc_", "$doc_"}) {
        const TAnalyse croise = lire(plan, id);
        EXPECT_TRUE(croise.messages.empty()) << id << ": " << (croise.messages.empty() ? "" : croise.messages[0].texte);
        EXPECT_FALSE(croise.croisementLu);
        EXPECT_TRUE(croise.clesLues);  // an empty key table
        EXPECT_TRUE(croise.tableCles.empty());
        EXPECT_GE(croise.classes.size(), 2u);
        EXPECT_TRUE(croise.uceLues);
    }
}

TEST(AnalysisSummary, EachMissingFileGivesItsMessageAndTheRestIsRead) {
    struct Cas {
        const char* fichier;  // relative to the corpus folder
        const char* message;
        const char* titre;
    };
    const Cas cas[] = {
        {"A2_Mot", "Erreur d'ouverture d'A2_mot", "Erreur fichier"},
        {"&&_0/B1_mot", "Erreur d'ouverture de B1_mot", "Erreur fichier"},
        {"&&_0/C2_PROFp.121", "Erreur d'ouverture des profils", "Erreur fichier"},
        {"&&_0/D1_UCE.121",
         "Pour accéder aux concordances d'une forme il faut que l'étape D1 de l'analyse soit effectuée",
         "Problème fichier"},
        {"&&_0/D2_SR.121", "Erreur d'ouverture des segments répétés des classes", "Problème fichier"},
        {"&&_0/C2_CATG.121",
         "Pour accéder aux clés catégorielles il faut que l'étape C2 de l'analyse soit effectuée",
         "Problème fichier"},
        {"Tvr_cle", "Pour accéder aux clés catégorielles il faut que l'étape C2 de l'analyse soit effectuée",
         "Problème fichier"},
        {"&&_0/C_Crois.121", "Pour accéder aux croisements il faut que l'étape C de l'analyse soit effectuée",
         "Problème fichier"},
        {"&&_0/D1_Prof.121", "Pour accéder aux profils il faut que l'étape D1 de l'analyse soit effectuée",
         "Problème fichier"},
    };
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    // An analysis whose step A left no note of its keys: the corpus
    // folder's list tells them.
    fs::remove(corpus + "&&_0/Tvr_cle_A");
    const std::string plan = ecrirePlan(tmp, corpus);
    const TAnalyse complet = lire(plan, "121");
    ASSERT_TRUE(complet.messages.empty());
    for (const Cas& c : cas) {
        const std::string cache = corpus + "cache";
        fs::rename(corpus + c.fichier, cache);
        const TAnalyse a = lire(plan, "121");
        fs::rename(cache, corpus + c.fichier);
        ASSERT_EQ(a.messages.size(), 1u) << c.fichier;
        EXPECT_EQ(a.messages[0].texte, c.message) << c.fichier;
        EXPECT_EQ(a.messages[0].titre, c.titre) << c.fichier;
        const std::string f = c.fichier;
        // What the file gave is missing, the rest is there.
        EXPECT_EQ(a.nbHapax.empty(), f == "A2_Mot") << f;
        EXPECT_EQ(a.nbUce.empty(), f == "&&_0/B1_mot") << f;
        EXPECT_EQ(a.classes.empty(), f == "&&_0/C2_PROFp.121") << f;
        EXPECT_EQ(a.profilsLus, f != "&&_0/C2_PROFp.121") << f;
        EXPECT_EQ(a.uceLues, f != "&&_0/D1_UCE.121") << f;
        EXPECT_EQ(a.segmentsLus, f != "&&_0/D2_SR.121") << f;
        EXPECT_EQ(a.clesLues, f != "&&_0/C2_CATG.121") << f;
        EXPECT_EQ(a.cles.empty(), f == "&&_0/C2_CATG.121" || f == "Tvr_cle") << f;
        EXPECT_EQ(a.croisementLu, f != "&&_0/C_Crois.121") << f;
        const bool associees = std::any_of(a.classes.begin(), a.classes.end(), [](const redigel::TClasse& k) {
            return std::any_of(k.formes.begin(), k.formes.end(),
                               [](const redigel::TFormes& x) { return !x.formesAssociees.empty(); });
        });
        EXPECT_EQ(associees, f != "&&_0/D1_Prof.121" && f != "&&_0/C2_PROFp.121") << f;
    }

    // Without the plan nothing else is read.
    const TAnalyse sansPlan = lire(tmp.path("absent.pl"), "121");
    ASSERT_EQ(sansPlan.messages.size(), 1u);
    EXPECT_EQ(sansPlan.messages[0].texte, "Erreur d'ouverture du plan ");
    EXPECT_EQ(sansPlan.messages[0].titre, "Erreur fichier");
    EXPECT_FALSE(sansPlan.planLu);

    // An identifier that would lead out of the results folder names no file.
    const TAnalyse dehors = lire(plan, "../../x");
    EXPECT_FALSE(dehors.profilsLus || dehors.uceLues || dehors.segmentsLus || dehors.clesLues ||
                 dehors.croisementLu);
    EXPECT_FALSE(dehors.nbHapax.empty());
}

// The keys that the summary tells are those that step A applied, as it
// noted them, whatever the keys editor wrote into the corpus folder since
// ("Initialiser", other values); without that note, the corpus folder's.
TEST(AnalysisSummary, TheKeysAreThoseStepAApplied) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = ecrirePlan(tmp, corpus);
    const std::string appliquees = tmp.read(fs::relative(corpus + "Tvr_cle", tmp.root()).string());
    ASSERT_NE(appliquees.find("\nA 1 "), std::string::npos) << appliquees;
    std::string avant = appliquees, apres = appliquees;
    avant.replace(avant.find("\nA 1 "), 5, "\nA 2 ");
    ASSERT_TRUE(tvr::step_a_inputs::write(corpus + "&&_0", tvr::step_a_inputs::kKeys, avant));
    tmp.write(fs::relative(corpus + "Tvr_cle", tmp.root()).string(), apres);
    const auto statut = [](const TAnalyse& a, char code) {
        for (const redigel::TCles& c : a.cles)
            if (c.code == code) return c.statut;
        return '?';
    };
    const TAnalyse a = lire(plan, "121");
    EXPECT_TRUE(a.messages.empty());
    EXPECT_EQ(statut(a, 'A'), '2');
    EXPECT_EQ(statut(a, 'N'), '1');
    fs::remove(corpus + "&&_0/Tvr_cle_A");
    EXPECT_EQ(statut(lire(plan, "121"), 'A'), '1');
}

TEST(AnalysisSummary, EachDamagedFileIsNamed) {
    struct Cas {
        const char* fichier;  // relative to the corpus folder
        const char* nom;      // as the message names it
        const char* titre;
    };
    // One caption for every damaged file, whatever the caption of the
    // file's box when it is missing.
    const Cas cas[] = {
        {"&&_0/C2_PROFp.121", "C2_PROFp.121", "Problème fichier"},
        {"A2_Mot", "A2_Mot", "Problème fichier"},
        {"&&_0/B1_mot", "B1_mot", "Problème fichier"},
        {"&&_0/C_Crois.121", "C_Crois.121", "Problème fichier"},
        {"&&_0/C2_CATG.121", "C2_CATG.121", "Problème fichier"},
        {"&&_0/Tvr_cle_A", "Tvr_cle_A", "Problème fichier"},
    };
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = ecrirePlan(tmp, corpus);
    for (const Cas& c : cas) {
        // Emptied, then cut to its first line.
        for (std::size_t garde : {std::size_t{0}, std::size_t{1}}) {
            const std::string chemin = corpus + c.fichier;
            const std::string avant = tmp.read(fs::relative(chemin, tmp.root()).string());
            std::size_t fin = 0;
            for (std::size_t k = 0; k < garde; ++k) fin = avant.find('\n', fin) + 1;
            tmp.write(fs::relative(chemin, tmp.root()).string(), avant.substr(0, fin));
            const TAnalyse a = lire(plan, "121");
            tmp.write(fs::relative(chemin, tmp.root()).string(), avant);
            ASSERT_EQ(a.messages.size(), 1u) << c.fichier << " " << garde;
            EXPECT_EQ(a.messages[0].texte, std::string("Le fichier « ") + c.nom +
                                               " » est endommagé : le résumé ne montre pas ce qu'il devait contenir.")
                << c.fichier;
            EXPECT_EQ(a.messages[0].titre, c.titre) << c.fichier;
        }
    }
    EXPECT_TRUE(lire(plan, "121").messages.empty());
}

// What the summary shows of each result file.
struct Montre {
    bool profils, unites, croisement, cles, segments, associees, vocabulaire, lemmatisation;
};
Montre montre(const TAnalyse& a) {
    const bool associees = std::any_of(a.classes.begin(), a.classes.end(), [](const redigel::TClasse& k) {
        return std::any_of(k.formes.begin(), k.formes.end(),
                           [](const redigel::TFormes& x) { return !x.formesAssociees.empty(); });
    });
    return {a.profilsLus || !a.classes.empty(),
            a.uceLues || a.corpus != nullptr,
            a.croisementLu || !a.croisement.classesLignes.empty(),
            a.clesLues || !a.tableCles.empty(),
            a.segmentsLus || !a.segments.empty(),
            associees,
            !a.nbHapax.empty() || !a.nbOccurrences.empty(),
            !a.nbUce.empty() || !a.nbFormesReduites.empty()};
}

// A result file cut short, in the middle of a line (it lacks its final line
// end) or, for the files whose head or blocks say what follows, at a line
// end: it is named as damaged and nothing of it is shown; the rest is.
TEST(AnalysisSummary, ACutResultFileIsNamedAsDamagedAndNothingOfItIsShown) {
    struct Cas {
        const char* fichier;  // relative to the corpus folder
        const char* titre;
        bool coupeEnFinDeLigne;  // also cut at a line end
        bool Montre::*partie;
    };
    const Cas cas[] = {
        {"&&_0/C2_PROFp.121", "Problème fichier", true, &Montre::profils},
        {"&&_0/D1_UCE.121", "Problème fichier", false, &Montre::unites},
        {"&&_0/C_Crois.121", "Problème fichier", true, &Montre::croisement},
        {"&&_0/C2_CATG.121", "Problème fichier", true, &Montre::cles},
        {"&&_0/D2_SR.121", "Problème fichier", false, &Montre::segments},
        {"&&_0/D1_Prof.121", "Problème fichier", false, &Montre::associees},
        {"A2_Mot", "Problème fichier", false, &Montre::vocabulaire},
        {"&&_0/B1_mot", "Problème fichier", false, &Montre::lemmatisation},
    };
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = ecrirePlan(tmp, corpus);
    const Montre entier = montre(lire(plan, "121"));
    for (const Cas& c : cas) {
        const std::string rel = fs::relative(corpus + c.fichier, tmp.root()).string();
        const std::string avant = tmp.read(rel);
        ASSERT_GT(avant.size(), 4u) << c.fichier;
        ASSERT_EQ(avant.back(), '\n') << c.fichier << ": every stage ends its files with a line end";
        for (const bool finDeLigne : {false, true}) {
            if (finDeLigne && !c.coupeEnFinDeLigne) continue;
            std::size_t coupe = avant.size() / 2;
            if (avant[coupe - 1] == '\n') --coupe;
            if (finDeLigne) coupe = avant.rfind('\n', coupe) + 1;
            tmp.write(rel, avant.substr(0, coupe));
            const TAnalyse a = lire(plan, "121");
            tmp.write(rel, avant);
            const std::string cas = std::string(c.fichier) + (finDeLigne ? " cut at a line end" : " cut mid-line");
            ASSERT_EQ(a.messages.size(), 1u) << cas;
            EXPECT_EQ(a.messages[0].texte, "Le fichier « " + fs::path(c.fichier).filename().string() +
                                               " » est endommagé : le résumé ne montre pas ce qu'il devait contenir.")
                << cas;
            EXPECT_EQ(a.messages[0].titre, c.titre) << cas;
            const Montre m = montre(a);
            EXPECT_FALSE(m.*c.partie) << cas;
            // The other files are shown as before (the associated forms go
            // with the profiles they belong to).
            for (bool Montre::*autre : {&Montre::profils, &Montre::unites, &Montre::croisement, &Montre::cles,
                                        &Montre::segments, &Montre::vocabulaire, &Montre::lemmatisation})
                if (autre != c.partie) {
                    EXPECT_EQ(m.*autre, entier.*autre) << cas;
                }
        }
    }
    EXPECT_TRUE(lire(plan, "121").messages.empty());
}

// After an interrupted run (the mark names the stage under way), only the
// steps before the mark's are read; one warning says which step stopped
// and what the summary holds, and no file of a later step is named.
TEST(AnalysisSummary, AnInterruptedRunIsSummarisedFromItsWholeStepsOnly) {
    struct Cas {
        const char* etage;    // the stage the mark names
        const char* coupe;    // a file the interrupted run left cut
        const char* phrase;
        Montre vu;
    };
    const Cas cas[] = {
        {"Tvr_A21", "A2_Mot",
         "La dernière analyse de ce corpus a été interrompue pendant l'étape A.\nAucune étape de cette analyse "
         "n'est entière : le résumé n'en montre aucun résultat. Relancez l'analyse à partir de l'étape A.",
         {false, false, false, false, false, false, false, false}},
        {"Tvr_C2", "&&_0/C2_PROFp.121",
         "La dernière analyse de ce corpus a été interrompue pendant l'étape C.\nCe résumé ne montre que les "
         "résultats des étapes entières (A et B). Relancez l'analyse à partir de l'étape C.",
         {false, false, false, false, false, false, true, true}},
        {"Tvr_D21", "&&_0/D1_UCE.121",
         "La dernière analyse de ce corpus a été interrompue pendant l'étape D.\nCe résumé ne montre que les "
         "résultats des étapes entières (A, B et C). Relancez l'analyse à partir de l'étape D.",
         {true, false, true, true, false, false, true, true}},
    };
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string plan = ecrirePlan(tmp, corpus);
    for (const Cas& c : cas) {
        const std::string rel = fs::relative(corpus + c.coupe, tmp.root()).string();
        const std::string avant = tmp.read(rel);
        tmp.write(rel, avant.substr(0, avant.size() / 2 + 1));
        std::size_t etage = 0;
        while (tvr::protocol::kStages[etage].program != c.etage) ++etage;
        ASSERT_TRUE(tvr::run_mark::write(corpus, etage));
        const TAnalyse a = lire(plan, "121");
        ASSERT_TRUE(tvr::run_mark::clear(corpus));
        ASSERT_TRUE(a.interruption) << c.etage;
        ASSERT_EQ(a.messages.size(), 1u) << c.etage << ": " << a.messages.back().texte;
        EXPECT_EQ(a.messages[0].texte, c.phrase);
        EXPECT_EQ(a.messages[0].titre, "Analyse interrompue");
        EXPECT_TRUE(a.messages[0].avertissement);
        const Montre m = montre(a);
        EXPECT_EQ(std::make_tuple(m.profils, m.unites, m.croisement, m.cles, m.segments, m.associees,
                                  m.vocabulaire, m.lemmatisation),
                  std::make_tuple(c.vu.profils, c.vu.unites, c.vu.croisement, c.vu.cles, c.vu.segments,
                                  c.vu.associees, c.vu.vocabulaire, c.vu.lemmatisation))
            << c.etage;
        // Without the mark the cut file is named as damaged.
        const TAnalyse sansMarque = lire(plan, "121");
        EXPECT_FALSE(sansMarque.interruption);
        ASSERT_EQ(sansMarque.messages.size(), 1u) << c.coupe;
        EXPECT_NE(sansMarque.messages[0].texte.find("endommagé"), std::string::npos);
        tmp.write(rel, avant);
    }
    EXPECT_TRUE(lire(plan, "121").messages.empty());
}

TEST(AnalysisSummary, TablesOfMoreThanTenClassesAreReadBlockByBlock) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = tmp.folder("c");
    tmp.write_lines("c/&&_0/C_Crois.121", redigel::testing::croisementDouzeClasses());
    tmp.write_lines("c/&&_0/C2_CATG.121", redigel::testing::clesDouzeClasses());
    tmp.write_lines("c/Tvr_cle", {"A 1 Adjectifs", "N 1 Noms communs", "$"});
    const TAnalyse a = lire(ecrirePlan(tmp, corpus), "121");
    ASSERT_TRUE(a.croisementLu);
    const redigel::TCroisement& x = a.croisement;
    std::vector<int> un_a_douze(12);
    std::iota(un_a_douze.begin(), un_a_douze.end(), 1);
    EXPECT_EQ(x.classesColonnes, un_a_douze);
    EXPECT_EQ(x.classesLignes, un_a_douze);
    ASSERT_EQ(x.effectifs.size(), 12u);
    for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(x.poidsColonnes[r - 1], 1000 + r);
        EXPECT_EQ(x.poidsLignes[r - 1], 500 + r);
        for (int c = 1; c <= 12; ++c) {
            EXPECT_EQ(x.effectifs[r - 1][c - 1], r == c ? 10 * r : c) << r << "," << c;
            EXPECT_EQ(x.khi2Signes[r - 1][c - 1], r == c ? 100 + r : -r) << r << "," << c;
        }
    }
    ASSERT_EQ(a.tableCles.size(), 2u);
    EXPECT_EQ(a.tableCles[1].code, 'N');
    EXPECT_EQ(a.tableCles[1].libelle, " Noms communs");
    ASSERT_EQ(a.tableCles[1].effectifsClasses.size(), 12u);
    EXPECT_EQ(a.tableCles[1].effectifsClasses.at(11), 22);
    EXPECT_EQ(a.tableCles[0].khi2Classes.at(12), -12);
    ASSERT_EQ(a.cles.size(), 2u);  // the list stops at "$"
}

TEST(AnalysisSummary, ProfileBlocksAreFoundByTheirTitleAndSortedByChiSquareText) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = tmp.folder("c");
    auto row = [](int w, bool mark, int k, int t, const char* khi2, const char* form) {
        char b[128];
        std::snprintf(b, sizeof b, " %4d%s%4d.%4d.   50.00%s%s    N %-27s", w, mark ? " *" : "  ", k, t, khi2,
                      mark ? " *" : "  ", form);
        return std::string(b);
    };
    auto bloc = [&](int c, std::vector<std::string> rows) {
        char t[64];
        std::snprintf(t, sizeof t, " Classe n\xB0%3d => Contexte %c", c, 'A' + c - 1);
        std::vector<std::string> l = {t,
                                      " --------------------------",
                                      " Nombre d'u.c.e.                 :     65. soit : 13.24 % ",
                                      " Nombre de \"uns\" (a+r)           :   1777. soit : 13.76 % ",
                                      " Nombre de mots analys\xE9s par uce :  13.03",
                                      "",
                                      " num   effectifs   pourc.    chi2 identification",
                                      ""};
        l.insert(l.end(), rows.begin(), rows.end());
        l.push_back("  ");
        // The count of the block's rows, as the stage writes it.
        l.push_back("  Nombre de mots s\xE9lectionn\xE9s   :        " + std::to_string(rows.size()) +
                    "; Chi2 moy. :       9.33");
        return l;
    };
    std::vector<std::string> p = {" Profil pour les formes caract\xE9ristiques.", "  ",
                                  " Suffixe de l'analyse   :121", " Nombre des classes retenues  :          4",
                                  " Statistique effectu\xE9" "e sur les        491 u.c.e. classees"};
    // Class 2 was not kept: no block. Class 3's title is not followed by
    // its dashed line: no entry.
    for (const auto& l : bloc(1, {row(1, false, 2, 6, "    9.75", "premier+"),
                                  row(2, false, 3, 9, "   12.50", "second+"),
                                  row(3, false, 2, 4, "    9.75", "troisieme+"),
                                  row(4, true, 5, 8, "   20.00", "*age_3")}))
        p.push_back(l);
    auto trois = bloc(3, {row(1, false, 2, 6, "    9.75", "x+")});
    trois.erase(trois.begin() + 1);
    p.insert(p.end(), trois.begin(), trois.end());
    for (const auto& l : bloc(4, {row(9, false, 2, 6, "    3.00", "dernier+")})) p.push_back(l);
    tmp.write_lines("c/&&_0/C2_PROFp.121", p);
    tmp.write_lines("c/&&_0/D1_Prof.121",
                    {" D1: S\xE9lection des mots et des uce par classe ", "  ",
                     " D1 : Distribution des formes d'origine par racine", "  ", "  ",
                     " ------------------------------ ", " Formes associ\xE9" "es au contexte D",
                     " ------------------------------ ", "  ", "D9 dernier+ : derniers(1), derniere(2); ",
                     " dernieres(3);", "  ", " ------------------------------ ",
                     " Formes associ\xE9" "es au contexte A", " ------------------------------ ", "  ",
                     "A9 second+ : seconde(2);", "A3 troisieme+ : troisieme(2);"});

    const TAnalyse a = lire(ecrirePlan(tmp, corpus), "121");
    EXPECT_EQ(a.nbClasses, 4);
    EXPECT_EQ(a.nbUceClassees, 491);
    ASSERT_EQ(a.classes.size(), 2u);
    EXPECT_EQ(a.classes[0].numero, 1);
    EXPECT_EQ(a.classes[1].numero, 4);
    std::vector<std::string> ordre;
    for (const auto& f : a.classes[0].formes) ordre.push_back(f.libelle);
    // Decreasing chi-square text; of two equal texts the later first.
    EXPECT_EQ(ordre, (std::vector<std::string>{" *age_3", " second+", " troisieme+", " premier+"}));
    EXPECT_TRUE(a.classes[0].formes[0].marque);
    EXPECT_EQ(a.classes[0].formes[1].effectifClasse, 3);
    EXPECT_EQ(a.classes[0].formes[1].effectifTotal, 9);
    EXPECT_EQ(a.classes[0].formes[1].khi2, "   12.50");
    // Associated forms by the class code of the section, a long entry
    // joined over its continuation line; the last form of a list gets its own.
    EXPECT_EQ(a.classes[0].formes[1].formesAssociees, " : seconde(2);");
    EXPECT_EQ(a.classes[0].formes[2].formesAssociees, " : troisieme(2);");
    EXPECT_EQ(a.classes[1].formes[0].formesAssociees, " : derniers(1), derniere(2), dernieres(3);");
}

}  // namespace
