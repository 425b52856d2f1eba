// The summary of a run of the report "&rapconv.tvr" that the runs of the
// viewer's fixture appended (a double classification, a simple one and a
// cross-sort), with an interrupted run added: the runs and their titles,
// the section readers' records, the duration rule, the rendered sections.
#include "editor/core/report_summary.h"
#include "editor/core/report_summary_text.h"
#include "editor/core/analysis_summary.h"
#include "editor/core/analysis_summary_text.h"
#include "platform/cp1252.h"
#include "editor/core/result_lines.h"

#include "tests/support/temp_folder.h"
#include "twelve_classes.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <tuple>

namespace {

using redigel::TSynthese;

// Reads the sections of the chosen run up to the crossing of the classes
// and the keys, in the order of the summary.
void lireJusquAuCroisement(TSynthese& r) {
    r.lireClassification();
    r.lireEntete();
    r.lireResultatsGeneraux();
    r.lireFin();
    r.lireCles();
    r.lireCroisement();
}

std::string lire(const std::string& chemin) {
    std::ifstream in(chemin, std::ios::binary);
    return tvr::testing::readAll(in);
}

// The fixture's report (its runs in the order the fixture made them),
// followed by a copy of its double classification cut before its end: a
// run that was interrupted.
std::string rapportQuatreAnalyses(const tvr::testing::TempFolder& tmp) {
    const std::string rapport = lire(rirazuz::resultats::corpusFixture() + "&rapconv.tvr");
    EXPECT_FALSE(rapport.empty()) << "no report of the fixture's runs";
    const std::size_t plan = rapport.find("Plan de l'analyse :standard.pl");
    const std::size_t banniere = rapport.rfind(redigel::kBanniere, plan);
    const std::size_t debut = rapport.rfind("\r\n", rapport.rfind("\r\n", banniere) - 1) + 2;
    const std::size_t coupure = rapport.find("C2: Reclassement des uce et uci", banniere);
    EXPECT_NE(plan, std::string::npos);
    return tmp.write("c/&rapconv.tvr", rapport + rapport.substr(debut, coupure - debut));
}

// The run of an identifier among the fixture's three.
int analyse(const TSynthese& r, const char* id) {
    for (int a = 0; a < 3; ++a)
        if (redigel::sansBlancsFinaux(r.identifiantsAnalyses[static_cast<std::size_t>(a)]) == id) return a;
    ADD_FAILURE() << "no run " << id;
    return 0;
}

std::vector<std::string> lignesFichier(const std::string& chemin) {
    return redigel::lireLignes(chemin).value_or(std::vector<std::string>{});
}

std::string dernierMot(const std::string& l) {
    const std::string t = redigel::sansBlancsFinaux(l);
    return t.substr(t.find_last_of(' ') + 1);
}

TEST(ReportSummary, RunsTitlesIdentifiersAndKinds) {
    tvr::testing::TempFolder tmp;
    const TSynthese r(rapportQuatreAnalyses(tmp));
    ASSERT_TRUE(r.ouvert);
    ASSERT_EQ(r.nbAnalyses(), 4);
    const std::regex titre(R"(corpus\.txt, \d\d/\d\d/\d\d à \d\d:\d\d, (.*))");
    struct Genre {
        const char* identifiant;
        const char* genre;
    };
    const Genre genres[] = {{"121", "Analyse Double"}, {"111", "Analyse Simple"}, {"$doc_", "tri croisé sur $doc_"}};
    for (const Genre& g : genres) {
        const int a = analyse(r, g.identifiant);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.titresAnalyses[a], m, titre)) << r.titresAnalyses[a];
        EXPECT_EQ(m[1], g.genre);
        EXPECT_EQ(r.identifiantsAnalyses[a].size(), 20u);
        EXPECT_FALSE(r.analysesSpecificites[a]);
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.titresAnalyses[3], m, titre)) << r.titresAnalyses[3];
    EXPECT_EQ(m[1], "Analyse Double (Analyse interrompue)");
    EXPECT_EQ(r.identifiantsAnalyses[3], r.identifiantsAnalyses[analyse(r, "121")]);
    // The run choice lists the newest first; a selector takes the last run
    // that holds it.
    EXPECT_EQ(redigel::analyseDeLEntree(4, 0), 3);
    EXPECT_EQ(redigel::analyseDeLEntree(4, 3), 0);
    struct Cas {
        const char* selecteur;
        int analyse;
    };
    for (const Cas& c : {Cas{"121", 3}, Cas{"111", analyse(r, "111")}, Cas{"$doc", analyse(r, "$doc_")}, Cas{"", 3},
                         Cas{"12", 3}, Cas{"2B1", -1}})
        EXPECT_EQ(redigel::analyseDuSelecteur(r.identifiantsAnalyses, c.selecteur), c.analyse) << c.selecteur;

    // A file without a banner has no run; a missing file is not open.
    EXPECT_EQ(TSynthese(tmp.write("vide&rapconv.tvr", "rien\r\n")).nbAnalyses(), 0);
    EXPECT_FALSE(TSynthese(tmp.path("absent")).ouvert);
}

TEST(ReportSummary, TitlesOfHandMadeRuns) {
    // Runs made from the stages' layout: a single-digit day and month, the
    // kinds of identifier, a run without its plan lines.
    auto run = [](const std::string& date, const std::string& heure, const std::string& id) {
        return "  \r\n -----\r\n * Logiciel TAVELOR (4.5 - 01/10/99) *\r\n -----\r\n  \r\n Plan de l'analyse :p.pl ; Date : " +
               date + "; Heure : " + heure + "\r\n\r\n /c/&&_0/\r\n corpus.txt    \r\n B3  10   4\r\n C1  12   " + id +
               "\r\n * Fin de l'analyse *\r\n";
    };
    tvr::testing::TempFolder tmp;
    const TSynthese r(tmp.write("&rapconv.tvr", run(" 5/ 3/99", "10:12:03", "121") + run("12/11/26", "09:00:00", "1A") +
                                                    run("12/11/26", "09:00:00", "2B1") + run("12/11/26", "", "111")));
    ASSERT_EQ(r.nbAnalyses(), 4);
    EXPECT_EQ(r.titresAnalyses[0], "corpus.txt, 05/03/99 à 10:12, Analyse Double");
    EXPECT_EQ(r.titresAnalyses[1], "corpus.txt, 12/11/26 à 09:00, tri croisé sur 1A");
    EXPECT_EQ(r.titresAnalyses[2], "corpus.txt, 12/11/26 à 09:00, tri croisé sur 2B1");
    // No time on the plan line: the title is the kind alone.
    EXPECT_EQ(r.titresAnalyses[3], "Analyse Simple");
}

TEST(ReportSummary, SectionReadersOfTheDoubleClassification) {
    tvr::testing::TempFolder tmp;
    TSynthese r(rapportQuatreAnalyses(tmp));
    ASSERT_EQ(r.nbAnalyses(), 4);
    const std::string corpus = rirazuz::resultats::corpusFixture();
    r.choisirAnalyse(analyse(r, "121"));
    EXPECT_EQ(r.nomPlan, "standard.pl");
    EXPECT_TRUE(r.descripteursClasses.empty());
    r.lireClassification();
    r.lireEntete();
    r.lireResultatsGeneraux();
    r.lireFin();
    EXPECT_TRUE(r.enteteValide);
    EXPECT_TRUE(r.classificationValide);
    EXPECT_EQ(r.nomCorpus, "corpus.txt\n");
    EXPECT_EQ(r.minUcePlan, "   0");
    const auto a2 = lignesFichier(corpus + "A2_Mot");
    const auto b1 = lignesFichier(corpus + "&&_0/B1_mot");
    EXPECT_NE(r.texteGeneral.find("\tNombre d' occurrences des formes\t\t :  " + dernierMot(a2[1]) + "\n"),
              std::string::npos)
        << r.texteGeneral;
    EXPECT_NE(r.texteGeneral.find("\tNombre de hapax"), std::string::npos);
    EXPECT_NE(r.texteClassification.find("analys\xE9" "es\t\t :  " + dernierMot(b1[0]) + "\n"), std::string::npos)
        << r.texteClassification;
    EXPECT_EQ(r.nbUceCorpus, dernierMot(b1[8]));
    EXPECT_TRUE(r.rcdh2);
    EXPECT_NE(r.ligneRcdh1.find("Nombre de mots par unit"), std::string::npos);
    EXPECT_EQ(r.pourcentageClassees.size(), 10u);
    EXPECT_EQ(r.pourcentageClassees.back(), '%');
    EXPECT_EQ(r.heureFin.size(), 8u);
    EXPECT_NE(r.texteFin.find("Dur\xE9" "e de traitement"), std::string::npos);

    r.lireCles();
    ASSERT_TRUE(r.clesValides);
    const auto cle = lignesFichier(corpus + "Tvr_cle");
    EXPECT_EQ(r.nbCles(), std::min<int>(28, static_cast<int>(std::find(cle.begin(), cle.end(), "$") - cle.begin())));
    EXPECT_EQ(r.codeCle[1], "  A");
    EXPECT_EQ(r.valeurCle[1], "  1");
    EXPECT_EQ(r.etatCle[1], "  Analysee");

    r.lireCroisement();
    ASSERT_TRUE(r.croisementValide);
    const auto profils = lignesFichier(corpus + "&&_0/C2_PROFp.121");
    EXPECT_EQ(r.nbClasses, std::stoi(dernierMot(profils[3])));
    ASSERT_EQ(static_cast<int>(r.tableauCroise.size()), r.nbClasses);
    ASSERT_EQ(static_cast<int>(r.tableauStabilite.size()), r.nbClasses);
    const auto crois = lignesFichier(corpus + "&&_0/C_Crois.121");
    const auto premiereLigne = std::find_if(crois.begin(), crois.end(), [](const std::string& l) {
        return l.rfind("   1 ", 0) == 0 && l.find(" *") != std::string::npos;
    });
    ASSERT_NE(premiereLigne, crois.end());
    EXPECT_EQ(r.tableauCroise[0][0], premiereLigne->substr(12, 4));
    EXPECT_EQ(r.tableauCroise[0].back(), premiereLigne->substr(5, 4));
    EXPECT_NE(r.texteCroisement.find("Nombre minimum d'UCE pour retenir une classe\t:  " + r.minUceEtape),
              std::string::npos);

    r.lireProfils();
    r.lireFormesAssociees();
    ASSERT_TRUE(r.profilsValides);
    ASSERT_EQ(static_cast<int>(r.profils.size()), r.nbClasses);
    EXPECT_EQ(r.profils[0].classe, 1);
    EXPECT_NE(r.profils[0].entete.find("(13.24 %)"), std::string::npos) << r.profils[0].entete;
    ASSERT_FALSE(r.profils[0].variables.empty());
    EXPECT_EQ(r.profils[0].variables.back().texte.substr(0, 5), "*doc_");
    EXPECT_FALSE(r.profils[0].mots.empty());
    EXPECT_EQ(r.profils[0].mots[0].khi2.size(), 7u);
    ASSERT_TRUE(r.formesValides);
    EXPECT_EQ(static_cast<int>(r.formesAssociees.size()), r.nbClasses);
    EXPECT_EQ(r.formesAssociees[0].classe, 1);
    EXPECT_LE(r.formesAssociees[0].lignes.size(), 20u);
    EXPECT_EQ(r.formesAssociees[0].lignes[0].cle.size(), 2u);

    r.lireSeuilsCles();
    r.lireKhi2Cles();
    ASSERT_TRUE(r.khi2ClesValide);
    ASSERT_EQ(r.seuilsKhi2.size(), 10u);
    EXPECT_EQ(r.seuilsKhi2[0], " [0.00, 2.71 [");
    EXPECT_EQ(r.seuilsKhi2[1], " [ 2.71, 3.84 [");
    EXPECT_EQ(r.seuilsKhi2[9], " [ 50.00, .....[");
    EXPECT_EQ(r.clesContexte[3], " 3");
    const auto catg = lignesFichier(corpus + "&&_0/C2_CATG.121");
    ASSERT_FALSE(r.lignesKhi2Cles.empty());
    EXPECT_EQ(r.lignesKhi2Cles[0].cle, 'A');
    EXPECT_EQ(static_cast<int>(r.lignesKhi2Cles[0].cellules.size()), r.nbClasses);

    r.lireUceCaracteristiques();
    ASSERT_TRUE(r.uceValides);
    EXPECT_EQ(static_cast<int>(r.uceCaracteristiques.size()), r.nbClasses);
    for (const auto& b : r.uceCaracteristiques) {
        EXPECT_LE(b.entrees.size(), 8u);
        for (const auto& u : b.entrees)
            for (const std::string& l : redigel::decouperLignes(u.texte)) EXPECT_LE(l.size(), 49u);
    }

    r.lireSegmentsRepetes();
    ASSERT_TRUE(r.segmentsValides);
    const auto sr = lignesFichier(corpus + "&&_0/D2_SR");
    ASSERT_FALSE(r.segmentsCorpus.empty());
    EXPECT_EQ(r.segmentsCorpus[0].frequence, redigel::sansAucunBlanc(sr[0].substr(2, 4)));
    EXPECT_EQ(r.segmentsCorpus[0].segment, redigel::sansBlancsFinaux(sr[0].substr(7)));
    EXPECT_EQ(static_cast<int>(r.segmentsClasses.size()), r.nbClasses);
    EXPECT_EQ(r.segmentsClasses[0].classe, 1);
    EXPECT_FALSE(r.segmentsClasses[0].entrees.empty());
}

TEST(ReportSummary, TheCrossSortAndTheInterruptedRun) {
    tvr::testing::TempFolder tmp;
    TSynthese r(rapportQuatreAnalyses(tmp));
    ASSERT_EQ(r.nbAnalyses(), 4);
    r.choisirAnalyse(analyse(r, "$doc_"));
    EXPECT_EQ(r.nomPlan, "croise.pl");
    ASSERT_FALSE(r.descripteursClasses.empty());
    EXPECT_EQ(r.descripteursClasses[0].substr(0, 5), "*doc_");
    EXPECT_NE(r.descripteursClasses[0].find("uce"), std::string::npos);
    r.lireClassification();
    EXPECT_FALSE(r.classificationValide);  // no crossing of two classifications
    r.lireEntete();
    r.lireResultatsGeneraux();
    EXPECT_TRUE(r.enteteValide);

    TSynthese i(rapportQuatreAnalyses(tmp));
    i.choisirAnalyse(3);
    i.lireClassification();
    i.lireEntete();
    i.lireResultatsGeneraux();
    i.lireFin();
    EXPECT_TRUE(i.texteFin.empty());
    EXPECT_TRUE(i.heureFin.empty());
}

TEST(ReportSummary, DurationRule) {
    struct Cas {
        const char *debut, *fin, *duree;
    };
    const Cas cas[] = {
        {" 10:59:50", "11:59:40", "59 Min. et 50 Sec. "},
        {" 10:00:00", "11:00:20", "1 H. et 20 Sec. "},
        {" 10:00:00", "12:30:00", "2 H. et 30 Min. "},
        {" 10:00:00", "10:00:07", "7 Sec. "},
        {" 10:00:00", "10:00:00", ""},
        {" 23:59:00", "00:01:00", "2 Min. "},  // across midnight
    };
    for (const Cas& c : cas) EXPECT_EQ(redigel::CalculerDuree(c.debut, c.fin), c.duree) << c.debut << c.fin;
}

TEST(ReportSummary, PlanMinimumAgainstTheClassificationsMinimum) {
    struct Cas {
        const char *plan, *etape, *montre;
    };
    for (const Cas& c : {Cas{"   0", "12", "12"}, Cas{"   8", "12", "8"}, Cas{"  15", "12", "12"},
                         Cas{"   0", "251", "251"}, Cas{" 120", "251", "120"}})
        EXPECT_EQ(redigel::minimumUceMontre(c.plan, c.etape), c.montre) << c.plan << " " << c.etape;
}

TEST(ReportSummary, KeysAreKeptUpToTwentyEight) {
    std::string rapport = "  \r\n * Logiciel TAVELOR (4.5 - 01/10/99) *\r\n ---\r\n  \r\n Plan de l'analyse :p.pl ; Date : 1/ 2/26; Heure : 10:00:00\r\n\r\n /c/\r\n c.txt\r\n B3 \r\n C1   0   121\r\n"
                          " ---\r\n A3 : Liste des cl\xE9s et valeurs d'analyse (TVR_CLE) :\r\n ---\r\n  \r\n";
    for (int k = 0; k < 30; ++k) rapport += std::string(" ") + static_cast<char>('a' + k % 26) + " " + "012"[k % 3] + " Cl\xE9 " + std::to_string(k) + "\r\n";
    rapport += "  \r\n";
    tvr::testing::TempFolder tmp;
    TSynthese r(tmp.write("&rapconv.tvr", rapport));
    r.choisirAnalyse(0);
    r.lireEntete();
    r.lireResultatsGeneraux();
    r.lireCles();
    ASSERT_EQ(r.nbCles(), 28);
    EXPECT_EQ(r.etatCle[0], "  Eliminee");
    EXPECT_EQ(r.etatCle[1], "  Analysee");
    EXPECT_EQ(r.etatCle[2], "  Supplementaire");
    EXPECT_EQ(r.libelleCle[27], " Cl\xE9 27");  // from column 5
    EXPECT_EQ(redigel::dateAvecZeros(" 1/ 2/26"), "01/02/26");
    EXPECT_EQ(redigel::dateAvecZeros(" 13/12/ 5"), " 13/12/05");
}

// A progress display that keeps what it was told.
struct Journal : redigel::Progression {
    std::vector<std::string> legendes;
    std::vector<int> pas;
    bool visible = false;
    void montrer() override { visible = true; }
    void legende(const std::string& t) override { legendes.push_back(t); }
    void avancer(int p) override { pas.push_back(p); }
    void cacher() override { visible = false; }
};

TEST(ReportSummary, RenderedSectionsInOrder) {
    tvr::testing::TempFolder tmp;
    TSynthese r(rapportQuatreAnalyses(tmp));
    r.choisirAnalyse(analyse(r, "121"));
    redigel::EnregistreurStyles s;
    Journal j;
    redigel::AfficherResume(r, s, j);
    EXPECT_FALSE(j.visible);
    EXPECT_EQ(j.pas, (std::vector<int>{12, 12, 12, 12, 12, 10, 12, 13, 12}));
    EXPECT_EQ(j.legendes.front(), "Resultats Généraux");
    EXPECT_EQ(j.legendes.back(), "Segments Répétés");
    EXPECT_TRUE(s.caretAuDebut);
    const std::string t = s.texte();
    std::size_t avant = 0;
    for (const char* titre :
         {"RESUME D'ANALYSE", "Nom du corpus", "Nom du plan\t\t\t\t\t :  standard.pl", "LISTE DES CLES ET VALEURS D'ANALYSE",
          "CLASSIFICATION", "RCDH1(", "RCDH2(", "CROISEMENT", "TABLEAU CROISANT LES DEUX PARTITIONS", "R  C  D  H  2",
          "TABLEAU DES KHI2 (signés)", "PROFIL DES CLASSES POUR LES VARIABLES", "DANS LA CLASSE N° 1",
          "CROISEMENT ENTRE LES CLASSES ET LES CLES", "PROFIL POUR LES FORMES REDUITES", "PROFIL DES CLASSES POUR LES U.C.E",
          "SEGMENTS REPETES DANS LE CORPUS", "CALCUL DES SEGMENTS REPETES PAR CLASSE"}) {
        const std::size_t p = t.find(titre, avant);
        ASSERT_NE(p, std::string::npos) << titre;
        avant = p + 1;
    }
    // The middle row of the crossing carries the label of the rows.
    const std::size_t milieu = t.find("R C D H 1  ");
    ASSERT_NE(milieu, std::string::npos);
    EXPECT_EQ(t.substr(milieu + 16, 1), std::to_string(r.nbClasses / 2 + 1));
    // Marked words of the units in red, without their "#".
    EXPECT_EQ(t.find('#', t.find("PROFIL DES CLASSES POUR LES U.C.E")), std::string::npos);

    // The simple classification: one classification, no "R  C  D  H  2".
    TSynthese simple(rapportQuatreAnalyses(tmp));
    simple.choisirAnalyse(analyse(simple, "111"));
    redigel::EnregistreurStyles s2;
    Journal j2;
    redigel::AfficherResume(simple, s2, j2);
    EXPECT_EQ(s2.texte().find("RCDH2("), std::string::npos);
    EXPECT_EQ(s2.texte().find("R  C  D  H  2"), std::string::npos);
    EXPECT_NE(s2.texte().find("TABLEAU CROISANT LES DEUX PARTITIONS"), std::string::npos);

    // The interrupted run: no end block, no sections after its stop.
    TSynthese coupe(rapportQuatreAnalyses(tmp));
    coupe.choisirAnalyse(3);
    redigel::EnregistreurStyles s3;
    Journal j3;
    redigel::AfficherResume(coupe, s3, j3);
    EXPECT_EQ(s3.texte().find("Dur\xC3\xA9" "e de traitement"), std::string::npos) << s3.texte().substr(0, 3000);
    EXPECT_EQ(s3.texte().find("SEGMENTS REPETES"), std::string::npos);
    EXPECT_NE(s3.texte().find("Nom du plan"), std::string::npos);
}

TEST(ReportSummary, ARunCutAnywhereIsSummarisedWithoutHarm) {
    // Every cut of a run (a report whose writing stopped there) gives a
    // summary of what is there.
    tvr::testing::TempFolder tmp;
    const std::string complet = lire(rapportQuatreAnalyses(tmp));
    const std::size_t fin = complet.find(redigel::kBanniere, complet.find(redigel::kBanniere) + 1);
    int coupes = 0;
    for (std::size_t p = complet.find('\n', complet.find(redigel::kBanniere)) + 1; p < fin; p += 1777) {
        TSynthese r(tmp.write("coupe&rapconv.tvr", complet.substr(0, p)));
        ASSERT_EQ(r.nbAnalyses(), 1);
        r.choisirAnalyse(0);
        redigel::EnregistreurStyles s;
        Journal j;
        redigel::AfficherResume(r, s, j);
        EXPECT_NE(s.texte().find("RESUME D'ANALYSE"), std::string::npos);
        ++coupes;
    }
    EXPECT_GT(coupes, 20);
}

TEST(ReportSummary, TablesOfMoreThanTenClassesAreReadInBlocks) {
    std::vector<std::string> l = {"  ", " ---", " * Logiciel TAVELOR (4.5 - 01/10/99) *", " ---", "  ",
                                  " Plan de l'analyse :p.pl ; Date : 13/12/26; Heure : 10:00:00", "", " /c/&&_0/",
                                  " c.txt", " B3  10", " C1   0   121",
                                  " Nombre de mots analys\xE9s                     :       1890",
                                  " Nombre de mots analys\xE9s                     :        604",
                                  " Nombre de mots suppl\xE9mentaires de type \"r\"  :        198",
                                  " Nombre total de mots                        :        802",
                                  " Nombre de mots suppl\xE9mentaires de type \"s\"  :          5",
                                  " B2: Calcul de DONN.1", " ---", "  ",
                                  " Nombre de mots par unit\xE9 de contexte        :         13"};
    std::vector<std::string> croisement = redigel::testing::croisementDouzeClasses();
    croisement.insert(croisement.begin() + 2, {" Nombre minimum d'uce par classe   :    36",
                                               "  491 u.c.e class\xE9" "es sur   712 soit  68.96 %", "   "});
    l.insert(l.end(), croisement.begin(), croisement.end());
    l.insert(l.end(), {" ---", " C2: profil des classes", " Liste des valeurs de cl\xE9 :"});
    for (int k = 0; k <= 8; ++k) l.push_back("    " + std::to_string(k) + " si chi2 <  " + std::to_string(k + 2) + ".00");
    for (const std::string& x : redigel::testing::clesDouzeClasses()) l.push_back(x);
    l.insert(l.end(), {" Chi2 du tableau            :       565.9785", " * Fin de l'analyse *"});
    tvr::testing::TempFolder tmp;
    TSynthese r(tmp.write_lines("&rapconv.tvr", l));
    ASSERT_EQ(r.nbAnalyses(), 1);
    r.choisirAnalyse(0);
    lireJusquAuCroisement(r);
    ASSERT_TRUE(r.croisementValide);
    ASSERT_EQ(r.nbClasses, 12);
    ASSERT_EQ(r.tableauCroise.size(), 12u);
    ASSERT_EQ(r.tableauStabilite.size(), 12u);
    EXPECT_EQ(r.poidsClasses.size(), 12u);
    EXPECT_EQ(r.poidsClasses[11], "1012");
    for (int i = 1; i <= 12; ++i) {
        const auto& row = r.tableauCroise[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(row.size(), 13u);
        EXPECT_EQ(row.back(), " " + std::to_string(500 + i));
        for (int c = 1; c <= 12; ++c) {
            EXPECT_EQ(redigel::entier(row[static_cast<std::size_t>(c - 1)]), i == c ? 10 * i : c) << i << "," << c;
            EXPECT_EQ(redigel::entier(r.tableauStabilite[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(c - 1)]),
                      i == c ? 100 + i : -i);
        }
    }
    r.lireProfils();
    r.lireFormesAssociees();
    r.lireSeuilsCles();
    r.lireKhi2Cles();
    ASSERT_TRUE(r.khi2ClesValide);
    ASSERT_EQ(r.lignesKhi2Cles.size(), 2u);
    EXPECT_EQ(r.lignesKhi2Cles[1].cle, 'N');
    ASSERT_EQ(r.lignesKhi2Cles[1].cellules.size(), 12u);
    EXPECT_EQ(r.lignesKhi2Cles[1].cellules[11], "  -12");
    EXPECT_EQ(r.seuilsKhi2[1], " [ 2.00, 3.00 [");

    // And the whole summary shows the twelve columns.
    TSynthese r2(tmp.path("&rapconv.tvr"));
    r2.choisirAnalyse(0);
    redigel::EnregistreurStyles sortie;
    Journal j;
    redigel::AfficherResume(r2, sortie, j);
    EXPECT_NE(sortie.texte().find("     12\tPoids"), std::string::npos);
}

// The chi-square of every reduced form of a class, by class, from the
// profile file "C2_PROFp." (its rows: the value in columns 26-33, the form
// from column 42).
std::map<int, std::map<std::string, double>> khi2DuFichier(const std::string& chemin) {
    std::map<int, std::map<std::string, double>> r;
    int classe = 0;
    for (const std::string& l : lignesFichier(chemin)) {
        if (l.find("Classe n\xB0") != std::string::npos) classe = std::stoi(l.substr(10, 3));
        if (classe == 0 || l.size() < 42 || l.find('.') != 11 || l[4] < '0' || l[4] > '9') continue;
        const std::string forme = redigel::sansBlancsFinaux(l.substr(41));
        r[classe][cp1252::to_utf8(forme.substr(0, forme.find(' ')))] = std::stod(l.substr(25, 8));
    }
    return r;
}

// Swaps one profile row in a file's bytes (the same row is in the report
// and in the profile file): `ancienne` becomes `nouvelle`.
void remplacerLigne(const tvr::testing::TempFolder& tmp, const std::string& chemin, const std::string& ancienne,
                    const std::string& nouvelle) {
    const std::string rel = std::filesystem::relative(chemin, tmp.root()).string();
    std::string t = tmp.read(rel);
    ASSERT_NE(t.find(ancienne), std::string::npos) << chemin;
    // Every copy: the report holds the rows of each of its runs.
    for (std::size_t p = 0; (p = t.find(ancienne, p)) != std::string::npos; p += nouvelle.size())
        t.replace(p, ancienne.size(), nouvelle);
    tmp.write(rel, t);
}

// One analysis in both summaries: the chi-square shown for each reduced
// form by the report summary, the one the analysis summary shows and the
// one of "C2_PROFp." are the same; a value of 1000 or more keeps its first
// digit; the units' texts end as in the report.
TEST(ReportSummary, ChiSquaresAgreeWithTheProfileFileAndTheAnalysisSummary) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string profils = corpus + "&&_0/C2_PROFp.121";
    // A first row of class 1 gets a value of four digits, in both files.
    {
        // A row of class 1 whose form the run's report lists among the
        // forms associated with class 1 ("contexte A").
        const auto lignes = lignesFichier(profils);
        const std::string tout = tmp.read("corpus/&rapconv.tvr");
        const std::size_t a = tout.find("Formes associ\xE9" "es au contexte A", tout.find(":121"));
        ASSERT_NE(a, std::string::npos);
        // (The summary shows the block's first twenty lines.)
        std::size_t finBloc = a;
        for (int k = 0; k < 23 && finBloc != std::string::npos; ++k) finBloc = tout.find('\n', finBloc + 1);
        const std::string rapport = tout.substr(a, finBloc - a);
        const auto classe2 = std::find_if(lignes.begin(), lignes.end(),
                                          [](const std::string& x) { return x.find("Classe n\xB0  2") == 1; });
        auto l = std::find_if(lignes.begin(), classe2, [&](const std::string& x) {
            if (!(x.size() > 42 && x.find('.') == 11 && x[4] >= '0' && x[4] <= '9')) return false;
            const std::string f = x.substr(41, x.find(' ', 41) - 41);
            return rapport.find(" " + f + " : ") != std::string::npos;
        });
        ASSERT_NE(l, classe2);
        std::string grande = *l;
        grande.replace(25, 8, " 4321.09");
        remplacerLigne(tmp, profils, *l + "\r\n", grande + "\r\n");
        remplacerLigne(tmp, corpus + "&rapconv.tvr", *l + "\r\n", grande + "\r\n");
    }
    const auto attendus = khi2DuFichier(profils);
    ASSERT_FALSE(attendus.empty());

    TSynthese r(corpus + "&rapconv.tvr");
    r.choisirAnalyse(analyse(r, "121"));
    redigel::EnregistreurStyles s;
    Journal j;
    redigel::AfficherResume(r, s, j);
    const std::string t = s.texte();
    const std::size_t debut = t.find("PROFIL POUR LES FORMES REDUITES");
    const std::size_t fin = t.find("PROFIL DES CLASSES POUR LES U.C.E", debut);
    ASSERT_NE(debut, std::string::npos);
    const std::regex titre("DANS LA CLASSE N° ([0-9]+)");
    const std::regex rangee("^ \t *([0-9.]+)\t[^\n]*\t\t *([^ \t\n]+) *\t");
    int classe = 0, comparees = 0;
    bool grandeVue = false;
    std::size_t p = debut;
    while (p < fin) {
        std::size_t e = t.find('\n', p);
        if (e == std::string::npos || e > fin) e = fin;
        const std::string l = t.substr(p, e - p);
        std::smatch m;
        if (std::regex_search(l, m, titre)) classe = std::stoi(m[1]);
        if (std::regex_search(l, m, rangee)) {
            const auto c = attendus.find(classe);
            ASSERT_NE(c, attendus.end()) << classe;
            const auto f = c->second.find(m[2]);
            ASSERT_NE(f, c->second.end()) << m[2];
            EXPECT_DOUBLE_EQ(std::stod(m[1]), f->second) << "class " << classe << " " << m[2];
            grandeVue = grandeVue || f->second > 4000;
            ++comparees;
        }
        p = e + 1;
    }
    EXPECT_GT(comparees, 10);
    EXPECT_TRUE(grandeVue);

    // The analysis summary, from the result files, shows the same values.
    redigel::TAnalyse a;
    a.fichierPlan = tmp.write("standard.pl", corpus + "    \r\ncorpus.txt    \r\n");
    a.identifiant = "121";
    a.Creer();
    ASSERT_TRUE(a.messages.empty());
    int vues = 0;
    for (const redigel::TClasse& k : a.classes) {
        for (const redigel::TFormes& f : k.formes) {
            const std::string forme = cp1252::to_utf8(std::string(redigel::sansBlancs(f.libelle)));
            const auto c = attendus.find(k.numero);
            ASSERT_NE(c, attendus.end());
            const auto v = c->second.find(forme);
            if (v == c->second.end()) continue;
            EXPECT_DOUBLE_EQ(std::stod(std::string(redigel::sansBlancs(f.khi2))), v->second) << forme;
            ++vues;
        }
    }
    EXPECT_GT(vues, 10);

    // Each unit's text ends with the last characters of its line in the report.
    const std::size_t u = t.find("PROFIL DES CLASSES POUR LES U.C.E");
    ASSERT_NE(u, std::string::npos);
    r.choisirAnalyse(analyse(r, "121"));
    lireJusquAuCroisement(r);
    r.lireProfils();
    r.lireFormesAssociees();
    r.lireSeuilsCles();
    r.lireKhi2Cles();
    r.lireUceCaracteristiques();
    ASSERT_FALSE(r.uceCaracteristiques.empty());
    int unites = 0;
    for (const auto& b : r.uceCaracteristiques) {
        for (const auto& e : b.entrees) {
            std::string brut;
            for (char c : e.texte)
                if (c != '\n') brut += c;
            brut = redigel::sansBlancsFinaux(brut);
            // The last word of the unit, marks taken off as the summary shows it.
            std::string dernier = brut.substr(brut.find_last_of(' ') + 1);
            if (!dernier.empty() && dernier[0] == '#') dernier.erase(0, 1);
            const std::string montre = cp1252::to_utf8(dernier);
            // (A marked word is followed by its blank.)
            EXPECT_TRUE(t.find(montre + "\n", u) != std::string::npos || t.find(montre + " \n", u) != std::string::npos)
                << montre;
            ++unites;
        }
    }
    EXPECT_GT(unites, 4);
}

// The starred rows of each class in "C2_PROFp.": the word, the u.c.e.
// in total (columns 13-16), in the class (8-11) and the chi-square
// (26-33) as the stage wrote them, in the file's order.
using RangeeVariable = std::tuple<int, std::string, std::string, std::string, std::string>;
std::vector<RangeeVariable> variablesDuFichier(const std::string& chemin) {
    std::vector<RangeeVariable> r;
    int classe = 0;
    for (const std::string& l : lignesFichier(chemin)) {
        if (l.find("Classe n\xB0") != std::string::npos) classe = std::stoi(l.substr(10, 3));
        if (classe == 0 || l.size() < 43 || l.find('.') != 11 || l[4] < '0' || l[4] > '9') continue;
        const std::string forme = l.substr(41, l.find(' ', 41) - 41);
        if (forme.size() < 2 || forme[0] != '*') continue;
        r.emplace_back(classe, forme, std::string(redigel::sansBlancs(l.substr(12, 4))),
                       std::string(redigel::sansBlancs(l.substr(7, 4))),
                       std::string(redigel::sansBlancs(l.substr(25, 8))));
    }
    return r;
}

// The rows of the table "PROFIL DES CLASSES POUR LES VARIABLES" of a
// rendered summary, as the user reads them.
std::vector<RangeeVariable> variablesMontrees(const std::string& t) {
    const std::size_t debut = t.find("PROFIL DES CLASSES POUR LES VARIABLES");
    EXPECT_NE(debut, std::string::npos);
    const std::size_t fin = t.find("CROISEMENT ENTRE LES CLASSES ET LES CLES", debut);
    const std::regex titre("DANS LA CLASSE N° ([0-9]+)");
    const std::regex rangee("^\t(\\*[^ \t]+) *([0-9]+)\t\t\t\t *([0-9]+)\t\t\t(.*)$");
    std::vector<RangeeVariable> r;
    int classe = 0;
    std::istringstream lignes(t.substr(debut, fin - debut));
    for (std::string l; std::getline(lignes, l);) {
        std::smatch m;
        if (std::regex_search(l, m, titre)) classe = std::stoi(m[1]);
        if (std::regex_match(l, m, rangee))
            r.emplace_back(classe, m[1].str(), m[2].str(), m[3].str(), std::string(redigel::sansBlancs(m[4].str())));
    }
    return r;
}

// The rows that the report summary of the last run `id` of a corpus folder
// shows, compared with "C2_PROFp." of that run.
std::vector<RangeeVariable> comparerVariables(const std::string& corpus, const std::string& id) {
    const auto attendues = variablesDuFichier(corpus + "&&_0/C2_PROFp." + id);
    EXPECT_GE(attendues.size(), 2u) << corpus << id;
    TSynthese r(corpus + "&rapconv.tvr");
    r.choisirAnalyse(redigel::analyseDuSelecteur(r.identifiantsAnalyses, id));
    redigel::EnregistreurStyles s;
    Journal j;
    redigel::AfficherResume(r, s, j);
    const auto montrees = variablesMontrees(s.texte());
    EXPECT_EQ(montrees, attendues) << corpus << id;
    return montrees;
}

// Every row of the table of starred words of the report summary, on the
// double and the simple classification of the fixture, is the row of
// "C2_PROFp.": the same words, u.c.e. and chi-squares, none glued to its
// percentage, a chi-square that fills its field (after a percentage of
// 100.00) and one of four digits included.
TEST(ReportSummary, TheVariablesTableAgreesRowByRowWithTheProfileFile) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    for (const char* id : {"121", "111"}) {
        const std::string profils = corpus + "&&_0/C2_PROFp." + id;
        // Two starred rows widened in both files as the stage writes them:
        // a chi-square of 10000 and more touches the percentage before it.
        const auto lignes = lignesFichier(profils);
        std::vector<std::string> etoilees;
        for (const std::string& l : lignes)
            if (l.size() > 43 && l.find('.') == 11 && l[41] == '*' && l[42] != ' ') etoilees.push_back(l);
        ASSERT_GE(etoilees.size(), 2u) << id;
        const std::string rapport = tmp.read("corpus/&rapconv.tvr");
        const std::size_t run = rapport.find(std::string(":") + id);
        for (const auto& [ligne, pourcentage, khi2] :
             {std::tuple{etoilees[0], "  100.00", "12345.67"}, std::tuple{etoilees[1], "   39.62", " 1771.59"}}) {
            std::string large = ligne;
            large.replace(17, 8, pourcentage);
            large.replace(25, 8, khi2);
            remplacerLigne(tmp, profils, ligne + "\r\n", large + "\r\n");
            // Every copy in this run of the report (two classes may share
            // a row), none in the others.
            std::string r = tmp.read("corpus/&rapconv.tvr");
            const std::size_t fin = r.find(redigel::kBanniere, run);
            std::size_t copies = 0;
            for (std::size_t p = r.find(ligne + "\r\n", run); p < fin; p = r.find(ligne + "\r\n", p + 1), ++copies)
                r.replace(p, ligne.size(), large);
            ASSERT_GT(copies, 0u) << id;
            tmp.write("corpus/&rapconv.tvr", r);
        }
        const auto montrees = comparerVariables(corpus, id);
        EXPECT_NE(std::find_if(montrees.begin(), montrees.end(),
                               [](const RangeeVariable& v) { return std::get<4>(v) == "12345.67"; }),
                  montrees.end());
    }
    // The same on the last run of each identifier of another analysed corpus
    // (a larger one, by hand: TAVELOR_SUMMARY_RESULTS=its corpus folder).
    if (const char* autre = std::getenv("TAVELOR_SUMMARY_RESULTS")) {
        const std::string dossier = std::string(autre) + "/";
        TSynthese r(dossier + "&rapconv.tvr");
        ASSERT_GT(r.nbAnalyses(), 0) << dossier;
        for (const std::string& id : r.identifiantsAnalyses) {
            const std::string n = redigel::sansBlancsFinaux(id);
            if (n == "121" || n == "111") std::cout << dossier << " " << n << ": "
                                                    << comparerVariables(dossier, n).size() << " rows\n";
        }
    }
}

// A characteristic unit longer than a line of the report (the stage goes
// on over lines of 5000 characters, and closes a unit that ends on a full
// line with a blank one) is one unit of the summary, its text whole; the
// unit after it is the next one.
TEST(ReportSummary, ALongUnitOverSeveralReportLinesIsOneUnit) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    std::string rapport = tmp.read("corpus/&rapconv.tvr");
    const std::size_t cle = rapport.find("Cl\xE9 s\xE9lectionn\xE9" "e : A", rapport.find(":121"));
    ASSERT_NE(cle, std::string::npos);
    const std::size_t premiere = rapport.find("\r\n", cle) + 2;
    const std::size_t finPremiere = rapport.find("\r\n", premiere);
    const std::string ancienne = rapport.substr(premiere, finPremiere - premiere);
    ASSERT_GE(ancienne.size(), 10u);
    // 12,009 characters: three lines; then exactly 5000: a line and a blank one.
    std::string longue = "   7 123 ";
    for (int k = 0; longue.size() < 12009; ++k) longue += (k % 7 == 3 ? "#mot" : "mot") + std::to_string(k) + " ";
    longue.resize(12009);
    longue.back() = 'z';
    std::string pleine = "   9  88 ";
    for (int k = 0; pleine.size() < 5000; ++k) pleine += "terme" + std::to_string(k) + " ";
    pleine.resize(5000);
    pleine.back() = 'y';
    std::string lignes;
    for (std::size_t a = 0; a < longue.size(); a += 5000) lignes += longue.substr(a, 5000) + "\r\n";
    lignes += pleine + "\r\n \r\n";
    rapport.insert(premiere, lignes);
    tmp.write("corpus/&rapconv.tvr", rapport);

    TSynthese r(corpus + "&rapconv.tvr");
    r.choisirAnalyse(analyse(r, "121"));
    lireJusquAuCroisement(r);
    r.lireProfils();
    r.lireFormesAssociees();
    r.lireSeuilsCles();
    r.lireKhi2Cles();
    r.lireUceCaracteristiques();
    ASSERT_FALSE(r.uceCaracteristiques.empty());
    const auto& b = r.uceCaracteristiques[0];
    ASSERT_GE(b.entrees.size(), 3u);
    const auto sansFins = [](const std::string& t) {
        std::string r;
        for (char c : t)
            if (c != '\n') r += c;
        return r;
    };
    EXPECT_EQ(b.entrees[0].numero, "   7");
    EXPECT_EQ(sansFins(b.entrees[0].texte), longue.substr(10));
    EXPECT_EQ(b.entrees[1].numero, "   9");
    EXPECT_EQ(sansFins(b.entrees[1].texte), pleine.substr(10));
    EXPECT_EQ(b.entrees[2].numero, ancienne.substr(0, 4));

    // The summary shows the long unit's last word once, and no unit begins
    // inside it.
    redigel::EnregistreurStyles s;
    Journal j;
    r.choisirAnalyse(analyse(r, "121"));
    redigel::AfficherResume(r, s, j);
    const std::string t = s.texte();
    const std::string fin = longue.substr(longue.find_last_of(' ') + 1);
    EXPECT_NE(t.find(fin + "\n"), std::string::npos) << fin;
    EXPECT_EQ(t.find("\t  " + longue.substr(5000, 4)), std::string::npos);
}

// A run of fewer classes in a folder where an earlier run left the units
// file of a class more: the stage found it by its name and wrote its block
// in the report; the summary shows only this run's classes.
TEST(ReportSummary, ABlockOfAClassBeyondTheRunsClassesIsLeftOut) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    std::string rapport = tmp.read("corpus/&rapconv.tvr");
    const std::size_t run = rapport.find(":121");
    const std::size_t g = rapport.find("Cl\xE9 s\xE9lectionn\xE9" "e : G", run);
    ASSERT_NE(g, std::string::npos);
    // Block G (class 7) copied as block H (class 8) after it.
    const std::size_t fin = rapport.find("\r\n\r\n", g);
    std::string h = rapport.substr(g, fin - g);
    h[h.find(": G") + 2] = 'H';
    rapport.insert(fin, "\r\n\r\n" + h);
    tmp.write("corpus/&rapconv.tvr", rapport);

    TSynthese r(corpus + "&rapconv.tvr");
    r.choisirAnalyse(analyse(r, "121"));
    redigel::EnregistreurStyles s;
    Journal j;
    redigel::AfficherResume(r, s, j);
    ASSERT_EQ(r.nbClasses, 7);
    EXPECT_NE(s.texte().find("DANS LA CLASSE N\xC2\xB0 7"), std::string::npos);
    EXPECT_EQ(s.texte().find("DANS LA CLASSE N\xC2\xB0 8"), std::string::npos);
}

// A corpus name with blanks and accents, as the plan and the report hold
// it (the path's own bytes, UTF-8), is shown whole and readable in the list
// of runs and in both summaries.
TEST(ReportSummary, AccentedCorpusNamesAreShownWhole) {
    tvr::testing::TempFolder tmp;
    const std::string corpus = rirazuz::resultats::copierCorpus(tmp);
    const std::string nom = "corpus été l'an.txt";
    std::string rapport = tmp.read("corpus/&rapconv.tvr");
    for (std::size_t p = 0; (p = rapport.find("\r\n corpus.txt ", p)) != std::string::npos;)
        rapport.replace(p + 3, 10, nom), p += nom.size();
    tmp.write("corpus/&rapconv.tvr", rapport);

    TSynthese r(corpus + "&rapconv.tvr");
    ASSERT_GE(r.nbAnalyses(), 1);
    for (const std::string& titre : r.titresAnalyses)
        EXPECT_EQ(titre.rfind(nom + ",", 0), 0u) << titre;
    r.choisirAnalyse(analyse(r, "121"));
    redigel::EnregistreurStyles s;
    Journal j;
    redigel::AfficherResume(r, s, j);
    EXPECT_NE(s.texte().find("Nom du corpus\t\t\t\t\t :  " + nom + "\n"), std::string::npos);

    redigel::TAnalyse a;
    a.fichierPlan = tmp.write("standard.pl", corpus + "    \r\n" + nom + "    \r\n");
    a.identifiant = "121";
    a.Creer();
    redigel::EnregistreurStyles sa;
    redigel::creationrapport(a, sa);
    EXPECT_NE(sa.texte().find(nom), std::string::npos);
    EXPECT_EQ(sa.texte().find("Ã"), std::string::npos);
}

}  // namespace
