#include "main/windows/rules/plan_list.h"
#include "main/runner/step_b_check.h"
#include "plan/plan.h"
#include "platform/files.h"

#include "tests/support/plan_text.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <sstream>

using tvr::testing::TempFolder;
using tvr::testing::writeFile;
using tvr::testing::readFile;

namespace fs = std::filesystem;

class ListePlans : public ::testing::Test {
protected:
    TempFolder tmp;
};

TEST_F(ListePlans, ReadsEveryLineWithOrWithoutItsLineEnd) {
    writeFile(tmp.root() / "Analyses.txt",
              "a.pl\t/c/a.txt\r\n"
              "sans tab\r\n"
              "b.pl\t/c/b b.txt\n"
              "c.pl\t/c/c.txt");  // the last line has no line end and counts
    const auto liste = LireListePlans(tmp.path("Analyses.txt"));
    ASSERT_TRUE(liste);
    ASSERT_EQ(liste->size(), 3u);
    EXPECT_EQ((*liste)[0].fichierPlan, "a.pl");
    EXPECT_EQ((*liste)[0].cheminCorpus, "/c/a.txt");
    EXPECT_EQ((*liste)[1].cheminCorpus, "/c/b b.txt");
    EXPECT_EQ((*liste)[2].fichierPlan, "c.pl");
    EXPECT_FALSE(LireListePlans(tmp.path("absent.txt")));
}

TEST_F(ListePlans, RegistersAPlanOnceIgnoringCase) {
    writeFile(tmp.root() / "Analyses.txt", "");
    const std::string liste = tmp.path("Analyses.txt");
    EXPECT_EQ(InscrirePlan(liste, "essai.pl", "/Corpus/été.txt"), Inscription::Ajoutee);
    EXPECT_EQ(InscrirePlan(liste, "ESSAI.PL", "/corpus/ÉTÉ.TXT"), Inscription::DejaListee);
    EXPECT_EQ(InscrirePlan(liste, "b.pl", "/c/b.txt"), Inscription::Ajoutee);
    // The plan made anew under its name for another corpus: its line goes,
    // the new one comes last.
    EXPECT_EQ(InscrirePlan(liste, "Essai.pl", "/autre/été.txt"), Inscription::Remplacee);
    EXPECT_EQ(readFile(tmp.root() / "Analyses.txt"), "b.pl\t/c/b.txt\r\nEssai.pl\t/autre/été.txt\r\n");

    // A last line without its line end gets one before the new line.
    writeFile(tmp.root() / "Analyses.txt", "a.pl\t/c/a.txt");
    EXPECT_EQ(InscrirePlan(liste, "a.pl", "/c/a.txt"), Inscription::DejaListee);
    EXPECT_EQ(InscrirePlan(liste, "b.pl", "/c/b.txt"), Inscription::Ajoutee);
    EXPECT_EQ(readFile(tmp.root() / "Analyses.txt"), "a.pl\t/c/a.txt\r\nb.pl\t/c/b.txt\r\n");

    EXPECT_EQ(InscrirePlan(tmp.path("absent.txt"), "a.pl", "/c/a.txt"), Inscription::ListeIllisible);
    EXPECT_FALSE(fs::exists(tmp.root() / "absent.txt"));

    // A full disk: the failure is reported and the list keeps its lines.
    fsx::testing::fail_nth_replace(1);
    EXPECT_EQ(InscrirePlan(liste, "c.pl", "/c/c.txt"), Inscription::EcritureImpossible);
    EXPECT_EQ(readFile(tmp.root() / "Analyses.txt"), "a.pl\t/c/a.txt\r\nb.pl\t/c/b.txt\r\n");
}

// A list written before a plan made anew took the place of its line: the
// next registration of the plan leaves it on one line, the other lines as
// they were, byte for byte.
TEST_F(ListePlans, ARegistrationLeavesAPlanListedTwiceOnOneLine) {
    struct Case {
        const char* avant;
        const char* corpus;
        Inscription inscription;
        const char* apres;
    };
    const Case cases[] = {
        // The same pair twice.
        {"x.pl\t/c/x.txt\r\na.pl\t/c/a.txt\nx.pl\t/c/x.txt\r\n", "/c/x.txt", Inscription::Remplacee,
         "a.pl\t/c/a.txt\nx.pl\t/c/x.txt\r\n"},
        // Two corpora, the plan now of a third; a line without a tab and a
        // last line without its end stay.
        {"X.PL\t/c/x.txt\r\nsans tab\r\nx.pl\t/d/y.txt\r\na.pl\t/c/a.txt", "/e/z.txt", Inscription::Remplacee,
         "sans tab\r\na.pl\t/c/a.txt\r\nx.pl\t/e/z.txt\r\n"},
        // Listed once with its corpus: nothing changes.
        {"x.pl\t/c/x.txt\r\na.pl\t/c/a.txt\r\n", "/C/X.TXT", Inscription::DejaListee,
         "x.pl\t/c/x.txt\r\na.pl\t/c/a.txt\r\n"},
    };
    const std::string liste = tmp.path("Analyses.txt");
    for (const auto& c : cases) {
        writeFile(tmp.root() / "Analyses.txt", c.avant);
        EXPECT_EQ(InscrirePlan(liste, "x.pl", c.corpus), c.inscription) << c.avant;
        EXPECT_EQ(readFile(tmp.root() / "Analyses.txt"), c.apres) << c.avant;
    }
    // A list that cannot be rewritten keeps its lines.
    writeFile(tmp.root() / "Analyses.txt", cases[1].avant);
    fsx::testing::fail_nth_replace(1);
    EXPECT_EQ(InscrirePlan(liste, "x.pl", "/e/z.txt"), Inscription::EcritureImpossible);
    EXPECT_EQ(readFile(tmp.root() / "Analyses.txt"), cases[1].avant);
}

// Every writer of the list, in any process, holds its lock from its read
// to its replacement: writers that start at the same instant each keep the
// other's line. Each try releases two processes at once through a gate.
TEST_F(ListePlans, WritersAtTheSameInstantLoseNoLine) {
    struct Ecriture {
        const char* plan;
        const char* corpus;
        bool retirer;  // "Supprimer"
    };
    struct Case {
        const char* nom;
        const char* avant;
        Ecriture ecritures[2];
        const char* apres;  // the lines after both, in either order: sorted
    };
    const Case cases[] = {
        {"two new plans", "a.pl\t/c/a.txt\r\n", {{"x.pl", "/c/x.txt", false}, {"y.pl", "/c/y.txt", false}},
         "a.pl\t/c/a.txt\r\nx.pl\t/c/x.txt\r\ny.pl\t/c/y.txt\r\n"},
        {"a plan made anew and a new one", "a.pl\t/c/a.txt\r\nx.pl\t/c/x.txt\r\n",
         {{"x.pl", "/d/x.txt", false}, {"y.pl", "/c/y.txt", false}},
         "a.pl\t/c/a.txt\r\nx.pl\t/d/x.txt\r\ny.pl\t/c/y.txt\r\n"},
        {"a plan deleted and a new one", "a.pl\t/c/a.txt\r\nx.pl\t/c/x.txt\r\n",
         {{"x.pl", "", true}, {"y.pl", "/c/y.txt", false}}, "a.pl\t/c/a.txt\r\ny.pl\t/c/y.txt\r\n"},
    };
    const std::string liste = tmp.path("Analyses.txt");
    const auto triees = [](const std::string& octets) {
        std::vector<std::string> lignes;
        std::istringstream in(octets);
        for (std::string l; std::getline(in, l);) lignes.push_back(l);
        std::sort(lignes.begin(), lignes.end());
        std::string t;
        for (const auto& l : lignes) t += l + "\n";
        return t;
    };
    constexpr int kEssais = 20;
    for (const Case& c : cases) {
        int pertes = 0;
        for (int essai = 0; essai < kEssais; ++essai) {
            writeFile(tmp.root() / "Analyses.txt", c.avant);
            int porte[2];
            ASSERT_EQ(::pipe(porte), 0);
            std::vector<pid_t> enfants;
            for (const Ecriture& e : c.ecritures) {
                const pid_t pid = ::fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    ::close(porte[1]);
                    char octet;
                    // Every writer waits at the gate until the test opens it.
                    while (::read(porte[0], &octet, 1) < 0 && errno == EINTR) {
                    }
                    const bool ok = e.retirer ? RetirerPlan(liste, e.plan)
                                              : InscrirePlan(liste, e.plan, e.corpus) != Inscription::EcritureImpossible;
                    ::_exit(ok ? 0 : 1);
                }
                enfants.push_back(pid);
            }
            ::close(porte[0]);
            ::close(porte[1]);  // both writers start now
            for (const pid_t pid : enfants) {
                int etat = 0;
                ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
                EXPECT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0) << c.nom;
            }
            if (triees(readFile(tmp.root() / "Analyses.txt")) != triees(c.apres)) ++pertes;
        }
        EXPECT_EQ(pertes, 0) << c.nom << ": " << pertes << " of " << kEssais << " tries lost a line";
    }
    // The lock file lies beside the list, never in its place.
    EXPECT_TRUE(fs::is_regular_file(tmp.root() / "Analyses.txt.verrou"));
}

// "Supprimer" takes the plan's lines out, ignoring case, and no other;
// the list is made empty only when it is missing.
TEST_F(ListePlans, ADeletedPlanLeavesTheList) {
    const std::string liste = tmp.path("Analyses.txt");
    writeFile(tmp.root() / "Analyses.txt", "X.PL\t/c/x.txt\r\nsans tab\r\nTVR_t_x.pl\t/c/t.txt\nx.pl\t/d/x.txt");
    EXPECT_TRUE(RetirerPlan(liste, "x.pl"));
    EXPECT_EQ(readFile(tmp.root() / "Analyses.txt"), "sans tab\r\nTVR_t_x.pl\t/c/t.txt\n");
    // Not listed: nothing is written.
    fsx::testing::fail_nth_replace(1);
    EXPECT_TRUE(RetirerPlan(liste, "y.pl"));
    fsx::testing::fail_nth_replace(0);
    EXPECT_FALSE(RetirerPlan(tmp.path("absent.txt"), "x.pl"));
    EXPECT_FALSE(fs::exists(tmp.root() / "absent.txt"));

    EXPECT_TRUE(CreerListePlans(liste));
    EXPECT_EQ(readFile(tmp.root() / "Analyses.txt"), "sans tab\r\nTVR_t_x.pl\t/c/t.txt\n");
    EXPECT_TRUE(CreerListePlans(tmp.path("Nouvelle.txt")));
    EXPECT_EQ(readFile(tmp.root() / "Nouvelle.txt"), "");
}

TEST(ErreurNomPlan, OnlyBareFileNames) {
    struct Case {
        const char* nom;
        bool bon;
    };
    const Case cases[] = {
        {"essai", true}, {"essai.pl", true}, {"été-2", true}, {"a%s", true},
        {"", false},     {"a b", false},     {"../x", false}, {"..", false},
        {"a/b", false},  {"a\\b", false},    {"a\tb", false}, {"x\n", false},
        // The file of another plan's trace.
        {"TVR_t_P_", false}, {"tvr_T_x.pl", false}, {"TVR_t", true}, {"P_TVR_t_", true},
        // The plan that each headless run writes anew.
        {"tavelor-batch.pl", false}, {"Tavelor-Batch.PL", false}, {"batch.pl", true},
    };
    for (const auto& c : cases) EXPECT_EQ(!ErreurNomPlan(c.nom).has_value(), c.bon) << c.nom;
    EXPECT_EQ(*ErreurNomPlan(""), QString::fromUtf8("Le nom du plan d'analyse est vide"));
    EXPECT_EQ(*ErreurNomPlan("TVR_t_P_"),
              QString::fromUtf8("Le nom du plan d'analyse ne doit pas commencer par «\u00a0TVR_t_\u00a0» : "
                                "«\u00a0TVR_t_P_.pl\u00a0» est le nom du fichier de trace du plan «\u00a0P_.pl\u00a0»."));
    // A plan listed under such a name is still a file name of the folder.
    EXPECT_FALSE(ErreurNomFichierPlan("TVR_t_P_.pl"));
}

TEST(NomPlanPropose, IsANameTheDialogTakes) {
    struct Case {
        const char* corpus;
        const char* nom;
    };
    const Case cases[] = {
        {"entretiens.2024.txt", "entretiens.2024"},
        {"corpus été l'an.txt", "corpus_été_l'an"},
        {"sans extension", "sans_extension"},
        {"a\tb\x7f.txt", "P_ab"},
        {"..notes..txt", "notes."},
        {"a\\b.txt", "a_b"},
        {".txt", "plan"},
        {"", "plan"},
        // Names that Tvr_Fin would refuse at the end of the run get "P_".
        {"-c.txt", "P_-c"},
        {"ab.txt", "P_ab"},
        {"abc.txt", "abc"},
        {"P.txt", "P_P"},
        {"a.bc.txt", "P_a.bc"},
        {"\xC3\xA9.txt", "P_\xC3\xA9"},
        {"ab.cdefghij.txt", "P_ab.cdefghij"},
        {"abcdefgh.i.txt", "abcdefgh.i"},
        // The name of another plan's trace.
        {"TVR_t_ab.txt", "P_TVR_t_ab"},
    };
    for (const auto& c : cases) {
        const QString nom = NomPlanPropose(QString::fromUtf8(c.corpus));
        EXPECT_EQ(nom, QString::fromUtf8(c.nom)) << c.corpus;
        // Whole, or cut as the dialog shows it.
        EXPECT_FALSE(ErreurNomPlan(nom.toStdString())) << c.corpus;
        EXPECT_FALSE(ErreurNomPlan(nom.left(kLongueurNomPlan).toStdString())) << c.corpus;
        EXPECT_FALSE(ErreurNomPlanEtapes(nom.left(kLongueurNomPlan).toStdString() + ".pl")) << c.corpus;
    }
}

TEST_F(ListePlans, ShowsExistingPlansWithCorpusDateAndResults) {
    const std::string prog = tmp.path("Prog");
    writeFile(tmp.root() / "Prog" / "a.pl", "plan");
    writeFile(tmp.root() / "Prog" / "b.pl", "plan");
    writeFile(tmp.root() / "corpus" / "&&_0" / "C2_Profp.111", "");
    const std::vector<EntreeListePlans> liste = {
        {"a.pl", tmp.path("corpus") + "/texte.txt"},
        {"absent.pl", tmp.path("corpus") + "/texte.txt"},  // its file is gone: not shown
        {"../b.pl", tmp.path("corpus") + "/texte.txt"},    // not a bare name: not shown
        {"b.pl", tmp.path("ailleurs") + "/autre.txt"},
    };
    const auto lignes = PlansListes(prog, liste);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].nomPlan, "a.pl");
    EXPECT_EQ(lignes[0].nomCorpus, "texte.txt");
    EXPECT_EQ(lignes[0].analyseFaite, "Oui");
    EXPECT_EQ(lignes[1].nomPlan, "b.pl");
    EXPECT_EQ(lignes[1].analyseFaite, "Non");
    EXPECT_TRUE(lignes[0].modification.isValid());
    // A run interrupted in steps A to C may have left the classification
    // mixed; one interrupted in step D leaves it whole.
    const struct {
        const char* marque;
        const char* faite;
    } marques[] = {{"Tvr_A1\r\n", "Non"}, {"Tvr_B3\r\n", "Non"}, {"Tvr_C2\r\n", "Non"},
                   {"Tvr_D1\r\n", "Oui"}, {"Tvr_Fin\r\n", "Oui"}, {"?\r\n", "Non"}};
    for (const auto& m : marques) {
        writeFile(tmp.root() / "corpus" / "Tvr_incomplet", m.marque);
        EXPECT_EQ(PlansListes(prog, liste)[0].analyseFaite, m.faite) << m.marque;
    }
}

// "Analyse faite" speaks of the plan's corpus: in a folder of two corpora,
// the results are those of the corpus whose step A the record names, and
// of a corpus renamed there with its bytes.
TEST_F(ListePlans, ResultsAreOnlyThoseOfThePlansCorpus) {
    const std::string prog = tmp.path("Prog");
    const std::string dossier = tmp.path("corpus") + "/";
    const std::string texte = "**** *a_1\r\ntexte\r\n";
    writeFile(tmp.root() / "corpus" / "&&_0" / "C2_Profp.121", "");
    std::vector<EntreeListePlans> liste;
    for (const char* nom : {"un", "deux", "unR"}) {
        PlanAnalyse plan;
        PlanStandard(plan);
        plan.DossierCorpus = dossier;
        plan.FichierCorpus = std::string(nom) + ".txt";
        plan.CheminCorpus = dossier + plan.FichierCorpus;
        writeFile(tmp.root() / "Prog" / (std::string(nom) + ".pl"), tvr::testing::planText(plan));
        liste.push_back({std::string(nom) + ".pl", plan.CheminCorpus});
    }
    struct Case {
        const char* nom;
        const char* stepA;  // the corpus whose step A is recorded, nullptr for no record
        bool renomme;       // "un.txt" renamed "unR.txt", its bytes kept
        const char* faites; // "Analyse faite" of un.pl, deux.pl, unR.pl
    };
    const Case cases[] = {
        {"no record: as before", nullptr, false, "Oui Oui Oui"},
        {"the first corpus's results", "un.txt", false, "Oui Non Non"},
        {"replaced by the second corpus's", "deux.txt", false, "Non Oui Non"},
        {"the first corpus renamed", "un.txt", true, "Oui Non Oui"},
    };
    for (const Case& c : cases) {
        fs::remove_all(tmp.root() / "corpus" / "&&_0" / "Tvr_reglages_AB");
        fs::remove(tmp.root() / "corpus" / "unR.txt");
        writeFile(tmp.root() / "corpus" / "un.txt", texte);
        writeFile(tmp.root() / "corpus" / "deux.txt", "**** *b_1\r\nautre\r\n");
        if (c.stepA) {
            PlanAnalyse plan;
            PlanStandard(plan);
            plan.DossierCorpus = dossier;
            plan.FichierCorpus = c.stepA;
            plan.CheminCorpus = dossier + c.stepA;
            ASSERT_TRUE(runner::recordOperationMade(dossier, plan, "A1", runner::corpusPrint(plan.CheminCorpus)));
        }
        if (c.renomme) fs::rename(tmp.root() / "corpus" / "un.txt", tmp.root() / "corpus" / "unR.txt");
        QStringList faites;
        for (const auto& l : PlansListes(prog, liste)) faites << l.analyseFaite;
        EXPECT_EQ(faites.join(' ').toStdString(), c.faites) << c.nom;
    }
}

// A plan listed on several lines (the same plan file, ignoring case) shows
// once: with the corpus its file names, else with its last line.
TEST_F(ListePlans, APlanListedTwiceShowsOnce) {
    const std::string prog = tmp.path("Prog");
    PlanAnalyse plan;
    PlanStandard(plan);
    plan.DossierCorpus = tmp.path("un") + "/";
    plan.FichierCorpus = "un.txt";
    plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
    writeFile(tmp.root() / "Prog" / "x.pl", tvr::testing::planText(plan));
    writeFile(tmp.root() / "Prog" / "y.pl", "pas un plan");
    const std::vector<EntreeListePlans> liste = {
        {"x.pl", tmp.path("un") + "/un.txt"}, {"y.pl", "/c/premier.txt"}, {"X.PL", tmp.path("deux") + "/deux.txt"},
        {"y.pl", "/c/dernier.txt"},            {"y.pl", "/c/y.txt"},       {"Y.pl", "/c/Y_dernier.txt"},
    };
    const auto lignes = PlansListes(prog, liste);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].nomPlan, "x.pl");
    EXPECT_EQ(lignes[0].nomCorpus, "un.txt");
    EXPECT_EQ(lignes[1].nomPlan, "Y.pl");
    EXPECT_EQ(lignes[1].nomCorpus, "Y_dernier.txt");
}

TEST(TrierPlans, StableOnEveryColumn) {
    auto ligne = [](const char* nom, const char* corpus, const char* faite, int minute) {
        LigneListePlans l;
        l.nomPlan = QString::fromUtf8(nom);
        l.nomCorpus = QString::fromUtf8(corpus);
        l.analyseFaite = QString::fromUtf8(faite);
        l.modification = QDateTime(QDate(2024, 1, 1), QTime(10, minute));
        return l;
    };
    const std::vector<LigneListePlans> depart = {
        ligne("b.pl", "Zeta.txt", "Oui", 3), ligne("A.pl", "alpha.txt", "Non", 1),
        ligne("c.pl", "beta.txt", "Oui", 4), ligne("d.pl", "gamma.txt", "Non", 2)};
    auto noms = [](const std::vector<LigneListePlans>& l) {
        QStringList n;
        for (const auto& x : l) n << x.nomPlan;
        return n.join(' ');
    };
    struct Case {
        ColonneTri colonne;
        bool descendant;
        const char* ordre;
    };
    const Case cases[] = {
        {ColonneTri::NomPlan, false, "A.pl b.pl c.pl d.pl"},
        {ColonneTri::NomPlan, true, "d.pl c.pl b.pl A.pl"},
        {ColonneTri::NomCorpus, false, "A.pl c.pl d.pl b.pl"},
        {ColonneTri::Date, true, "c.pl b.pl d.pl A.pl"},
        // "Non" before "Oui"; equal keys keep their order.
        {ColonneTri::AnalyseFaite, false, "A.pl d.pl b.pl c.pl"},
        {ColonneTri::AnalyseFaite, true, "b.pl c.pl A.pl d.pl"},
    };
    for (const auto& c : cases) {
        auto l = depart;
        TrierPlans(l, c.colonne, c.descendant);
        EXPECT_EQ(noms(l), c.ordre);
    }
}
