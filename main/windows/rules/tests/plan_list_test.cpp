#include "main/windows/rules/plan_list.h"
#include "plan/plan.h"
#include "platform/files.h"

#include "tests/support/plan_text.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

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
