// The chart figures and the pies built from them: on the fixture's real
// result folders (a double classification and the cross-sort on "*doc_"),
// and on small files where a case needs one (a variable that marks a unit
// twice, no starred words, many classes, a missing file).
#include "rirazuz/core/chart_data.h"
#include "rirazuz/core/chart_pies.h"
#include "rirazuz/core/shares.h"
#include "rirazuz/core/synthesis_data.h"
#include "rirazuz/core/text_lines.h"
#include "rirazuz/core/treatment.h"
#include "rirazuz/core/treatment_list.h"

#include "result_files.h"
#include "tests/support/viewer_results.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using namespace rirazuz;

TraitementOuvert traitementReel(Genre genre, const std::string& identifiant) {
    TraitementOuvert t;
    fixerDossiers(t, resultats::corpusFixture());
    t.fichierCorpus = "corpus.txt";
    const std::optional<LigneTraitement> l = lireTraitement(t.dossierResultats, genre, identifiant);
    EXPECT_TRUE(l.has_value()) << identifiant;
    if (l) ouvrirLigne(t, *l);
    return t;
}

DonneesGraphiques charger(const TraitementOuvert& t) {
    ChargementGraphiques c = ChargerGraphiques(t);
    EXPECT_FALSE(c.erreur.has_value()) << (c.erreur ? c.erreur->texte + " " + c.erreur->fichier : "");
    return c.donnees.value_or(DonneesGraphiques{});
}

// The percentage of each slice label ("Cl1 13% 65uce" gives 13).
std::vector<int> parts(const SpecPie& p) {
    std::vector<int> r;
    for (const LignePie& l : p.lignes) {
        const std::size_t pc = l.libelle.find("% ");
        std::size_t debut = pc;
        while (debut > 0 && l.libelle[debut - 1] >= '0' && l.libelle[debut - 1] <= '9') --debut;
        r.push_back(std::stoi(l.libelle.substr(debut, pc - debut)));
    }
    return r;
}

std::vector<std::string> libelles(const SpecPie& p) {
    std::vector<std::string> v;
    for (const LignePie& l : p.lignes) v.push_back(l.libelle);
    return v;
}

std::vector<double> valeurs(const SpecPie& p) {
    std::vector<double> v;
    for (const LignePie& l : p.lignes) v.push_back(l.valeur);
    return v;
}

TEST(ChartsOnRealResults, DoubleClassification) {
    const TraitementOuvert t = traitementReel(Genre::Double, "121");
    const DonneesGraphiques d = charger(t);
    const int total = static_cast<int>(*parseInteger(t.totalUce));
    ASSERT_EQ(d.nbClasses, 7);
    EXPECT_EQ(d.nbUce, total);
    EXPECT_EQ(d.nbUceClassees, 491);
    EXPECT_EQ(d.uceParClasse, (std::vector<int>{65, 54, 87, 75, 54, 120, 36, total - 491}));
    EXPECT_EQ(std::accumulate(d.uceParClasse.begin(), d.uceParClasse.end() - 1, 0), d.nbUceClassees);

    // The five modalities of the one variable, in the order of "C2_DICB.".
    std::vector<std::string> noms;
    for (const Modalite& m : d.modalites) noms.push_back(m.nom);
    EXPECT_EQ(noms, (std::vector<std::string>{"*doc_aptitude", "*doc_devref", "*doc_faq", "*doc_guide",
                                              "*doc_reference"}));
    ASSERT_EQ(d.nbVariables(), 1);
    EXPECT_EQ(d.listeVariables[0].nom, "doc");
    EXPECT_FALSE(d.listeVariables[0].multiple);
    // "*doc_devref" counts 544: 352 in the classes, the rest outside them.
    EXPECT_EQ(d.modalites[1].effectif, 544);
    EXPECT_EQ(d.modalites[1].effectifsClasses, (std::vector<int>{50, 54, 79, 4, 54, 75, 36, 192}));
    // Every initial unit carries exactly one modality of "doc".
    EXPECT_EQ(d.nbLignesLet, 91);
    int uci = 0;
    for (const Modalite& m : d.modalites) {
        uci += m.nbUciAvec;
        EXPECT_EQ(m.nbUciAvec + m.nbUciSans, d.nbLignesLet) << m.nom;
        EXPECT_GT(m.nbUciAvec, 0) << m.nom;
    }
    EXPECT_EQ(uci, d.nbLignesLet);
    EXPECT_NE(d.dateProfils, 0u);

    // Page 0: "Cl1 13% 65uce" (65 x 100 / 491), then the same with the u.c.e.
    // outside the classes in the base and their own slice.
    const auto [g3, g4] = piesUceParClasse(d);
    EXPECT_EQ(g3.titre, "Répartition u.c.e. / classe");
    EXPECT_EQ(g3.legende, "u.c.e. par classe");
    EXPECT_EQ(g4.titre, "Répartition avec les éliminées");
    EXPECT_EQ(g4.legende, "u.c.e. par classe y compris les éliminées");
    ASSERT_EQ(g3.lignes.size(), 7u);
    ASSERT_EQ(g4.lignes.size(), 8u);
    EXPECT_EQ(g3.lignes[0].libelle, "Cl1 13% 65uce");
    EXPECT_EQ(g3.lignes[5].libelle, "Cl6 25% 120uce");  // 24.4 %, among the largest remainders
    // The classes' shares are the synthesis page's, and each pie's add up
    // to 100.
    std::vector<long long> effectifs(d.uceParClasse.begin(), d.uceParClasse.begin() + d.nbClasses);
    EXPECT_EQ(parts(g3), PourcentagesEntiers(pourcentagesClasses(effectifs, 491)));
    effectifs.push_back(total - 491);
    EXPECT_EQ(parts(g4), PourcentagesEntiers(pourcentagesClasses(effectifs, total)));
    for (const SpecPie* p : {&g3, &g4}) {
        const std::vector<int> v = parts(*p);
        EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0), 100) << p->legende;
    }
    EXPECT_EQ(g4.lignes[7].libelle,
              "NCl " + std::to_string(parts(g4).back()) + "% " + std::to_string(total - 491) + "uce");
    EXPECT_EQ(textePourcentageClassees(d), std::to_string(partEntiere(491, total)) + " %");

    // Page 2, "*doc_devref": its counts per class, the outside ones last.
    const auto [m3, m4] = piesMotEtoile(d, d.modalites[1]);
    EXPECT_EQ(valeurs(m3), (std::vector<double>{50, 54, 79, 4, 54, 75, 36}));
    EXPECT_EQ(m3.lignes[0].libelle, "Cl1 14% 50uce");  // 50 x 100 / 352
    EXPECT_EQ(m4.lignes[0].libelle, "Cl1 9% 50uce");   // 50 x 100 / 544
    EXPECT_EQ(m4.lignes.back().libelle, "NCl 35% 192uce");
    // 9.93 % of the u.c.e. of "*doc_devref" gain a point: 95 of them cut.
    EXPECT_EQ(parts(m4), (std::vector<int>{9, 10, 14, 1, 10, 14, 7, 35}));

    // Page 1: the variable over the text, and over class 2 and "Non classées".
    SpecPie texte;
    ASSERT_FALSE(pieVariableTexte(d, "doc", texte));
    EXPECT_EQ(texte.titre, "doc / texte (u.c.i.)");
    ASSERT_EQ(texte.lignes.size(), 6u);
    EXPECT_EQ(texte.lignes.back().libelle, "Non marquées 0% 0uci");
    EXPECT_EQ(texte.lignes[1].libelle.rfind("*doc_devref ", 0), 0u);
    SpecPie classe2, hors;
    ASSERT_FALSE(pieVariableClasse(d, "doc", 2, classe2));
    EXPECT_EQ(classe2.legende, "doc / classe 2");
    EXPECT_EQ(classe2.lignes[1].libelle, "*doc_devref 100% 54uce");  // class 2 is all devref
    EXPECT_EQ(classe2.lignes.back().libelle, "Non marquées  0% 0uce");
    ASSERT_FALSE(pieVariableClasse(d, "doc", d.nbClasses + 1, hors));
    EXPECT_EQ(hors.titre, "doc / u.c.e. éliminées");
    EXPECT_EQ(hors.lignes[1].valeur, 192);
    EXPECT_EQ(hors.lignes[1].libelle.rfind("*doc_devref  ", 0), 0u);  // two blanks for the last item
}

TEST(ChartsOnRealResults, CrossSortOnAVariable) {
    const TraitementOuvert t = traitementReel(Genre::Variable, "$doc_");
    const DonneesGraphiques d = charger(t);
    const int total = static_cast<int>(*parseInteger(t.totalUce));
    ASSERT_EQ(d.nbClasses, 5);
    EXPECT_EQ(d.uceParClasse, (std::vector<int>{25, 544, 33, 36, 74, total - 712}));
    // Each class is one modality: all of its count in its own class.
    ASSERT_EQ(d.nbModalites(), 5);
    for (int i = 0; i < 5; ++i) {
        const Modalite& m = d.modalites[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.effectifsClasses[static_cast<std::size_t>(i)], m.effectif) << m.nom;
        EXPECT_EQ(m.horsClasses(), 0) << m.nom;
    }
    const auto [g3, g4] = piesMotEtoile(d, d.modalites[2]);  // "*doc_faq", class 3
    EXPECT_EQ(libelles(g3), (std::vector<std::string>{"Cl1 0% 0uce", "Cl2 0% 0uce", "Cl3 100% 33uce",
                                                      "Cl4 0% 0uce", "Cl5 0% 0uce"}));
    EXPECT_EQ(g4.lignes.back().libelle, "NCl 0% 0uce");
}

// A starred word in 4, 1 and 10 u.c.e. of three classes: three shares of
// two thirds, which gain their point together (101 is nearer 100 than 98),
// whatever the rounding of a float would order them.
TEST(ChartData, EqualRemaindersOfAPieGainTogether) {
    DonneesGraphiques d;
    d.nbClasses = 3;
    Modalite m;
    m.nom = "*doc_x";
    m.effectif = 15;
    m.effectifsClasses = {4, 1, 10, 0};
    const auto [g3, g4] = piesMotEtoile(d, m);
    EXPECT_EQ(libelles(g3), (std::vector<std::string>{"Cl1 27% 4uce", "Cl2 7% 1uce", "Cl3 67% 10uce"}));
    EXPECT_EQ(g4.lignes.back().libelle, "NCl 0% 0uce");
}

// Small files in the writers' layouts.
std::string dicb(const std::vector<std::pair<std::string, std::vector<int>>>& mots, bool finDeLigne = true) {
    std::string t = "   1  12a0001 chat                   4    8\r\n";
    for (std::size_t i = 0; i < mots.size(); ++i) {
        int total = 0;
        for (int n : mots[i].second) total += n;
        std::string l = testdata::format("%4d%4ds     %-20s", int(i) + 2, total + 1, mots[i].first.c_str());
        for (int n : mots[i].second) l += testdata::format("%5d", n);
        t += l + (finDeLigne || i + 1 < mots.size() ? "\r\n" : "");
    }
    return t;
}

std::string profilDe(const std::vector<int>& uce) {
    std::vector<testdata::BlocClasse> blocs;
    long long classees = 0;
    for (std::size_t c = 0; c < uce.size(); ++c) {
        if (uce[c] < 0) continue;  // a class not kept has no block
        blocs.push_back({int(c) + 1, uce[c], {}});
        classees += uce[c];
    }
    return testdata::profil(int(uce.size()), classees, blocs);
}

TEST(ChartData, CasesOfSmallFiles) {
    // *age_1 and *age_2 on one unit make "age" multiple, not "sexe"; the
    // last line of the table counts without its line end; a class without a
    // block has no u.c.e.
    const std::string let = "   1 *1  *age_1 *sexe_f *K_1\r\n   2 *2  *age_1 *age_2 *sexe_m\r\n   5 *3  *sexe_f\r\n";
    const ChargementGraphiques c = lireDonneesGraphiques(
        profilDe({10, -1, 5}),
        dicb({{"*age_1", {1, 0, 1}}, {"*age_2", {0, 0, 1}}, {"*sexe_f", {3, 0, 1}}, {"*sexe_m", {0, 0, 1}}}, false),
        let, 20);
    ASSERT_TRUE(c.donnees);
    const DonneesGraphiques& d = *c.donnees;
    EXPECT_EQ(d.uceParClasse, (std::vector<int>{10, 0, 5, 5}));
    ASSERT_EQ(d.nbModalites(), 4);
    EXPECT_EQ(d.modalites[3].nom, "*sexe_m");
    EXPECT_EQ(d.modalites[0].effectifsClasses, (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(d.nbLignesLet, 3);
    EXPECT_EQ(d.modalites[0].nbUciAvec, 2);
    EXPECT_EQ(d.modalites[2].nbUciAvec, 2);
    EXPECT_EQ(d.modalites[2].nbUciSans, 1);
    ASSERT_EQ(d.nbVariables(), 2);
    EXPECT_TRUE(d.listeVariables[0].multiple);
    EXPECT_FALSE(d.listeVariables[1].multiple);
    EXPECT_EQ(nomsVariables(d), (std::vector<std::string>{"age", "sexe"}));

    SpecPie p;
    const std::optional<RefusPie> refus = pieVariableTexte(d, "age", p);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->legende, "Variable multiples");
    EXPECT_FALSE(pieVariableClasse(d, "sexe", 1, p));
    // Class 2 holds no u.c.e.: its percentages are 0, never a division by 0.
    EXPECT_FALSE(pieVariableClasse(d, "sexe", 2, p));
    EXPECT_EQ(libelles(p), (std::vector<std::string>{"*sexe_f 0% 0uce", "*sexe_m 0% 0uce", "Non marquées  0% 0uce"}));
    EXPECT_TRUE(refusVariable(d, "inconnue"));
}

TEST(ChartData, NoStarredWords) {
    const ChargementGraphiques c = lireDonneesGraphiques(profilDe({3, 4}), dicb({}), "", 0);
    ASSERT_TRUE(c.donnees);
    EXPECT_EQ(c.donnees->nbModalites(), 0);
    EXPECT_EQ(c.donnees->nbVariables(), 0);
    EXPECT_EQ(c.donnees->nbLignesLet, 0);
    // No total u.c.e. known: every percentage guarded.
    EXPECT_EQ(textePourcentageClassees(*c.donnees), "0 %");
    EXPECT_EQ(piesUceParClasse(*c.donnees).second.lignes.back().libelle, "NCl 0% 0uce");
}

TEST(ChartData, ClassLimitAndUnreadableFiles) {
    // Any class count is read whole; more than 24 are refused by the loader
    // as by the window.
    std::vector<int> beaucoup(24, 2);
    std::vector<std::pair<std::string, std::vector<int>>> mot{{"*v_1", std::vector<int>(24, 1)}};
    ChargementGraphiques c = lireDonneesGraphiques(profilDe(beaucoup), dicb(mot), "   1 *1  *v_1\r\n", 60);
    ASSERT_TRUE(c.donnees);
    EXPECT_EQ(c.donnees->modalites[0].effectifsClasses[23], 1);
    EXPECT_EQ(c.donnees->modalites[0].horsClasses(), 1);
    beaucoup.push_back(2);
    c = lireDonneesGraphiques(profilDe(beaucoup), dicb(mot), "", 60);
    ASSERT_TRUE(c.erreur);
    EXPECT_EQ(c.erreur->genre, ErreurGraphiques::TropDeClasses);
    EXPECT_EQ(c.erreur->texte, "Trop de classes pour les calculs graphiques");

    c = lireDonneesGraphiques(" Profil\r\n", dicb(mot), "", 60);
    ASSERT_TRUE(c.erreur);
    EXPECT_EQ(c.erreur->genre, ErreurGraphiques::Fichier);

    tvr::testing::TempFolder tmp;
    TraitementOuvert t;
    fixerDossiers(t, resultats::copierCorpus(tmp));
    t.identifiant = "121";
    t.totalUce = " 600";
    std::filesystem::remove(t.dossierResultats + "D1_let.121");
    c = ChargerGraphiques(t);
    ASSERT_TRUE(c.erreur);
    EXPECT_FALSE(c.donnees);
    EXPECT_EQ(c.erreur->fichier, t.dossierResultats + "D1_let.121");
}

TEST(ChartPies, TooManyModalities) {
    // 24 modalities: too many for the text pie (23), enough for a class pie.
    std::vector<std::pair<std::string, std::vector<int>>> mots;
    std::string let;
    for (int i = 1; i <= 24; ++i) {
        mots.push_back({"*v_" + std::to_string(i), {1}});
        let += testdata::format("%4d *%d  *v_%d\r\n", i, i, i);
    }
    const ChargementGraphiques c = lireDonneesGraphiques(profilDe({30}), dicb(mots), let, 30);
    ASSERT_TRUE(c.donnees);
    SpecPie p;
    const auto refus = pieVariableTexte(*c.donnees, "v", p);
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->texte, "Trop de modalites pour les calculs graphiques");
    EXPECT_EQ(refus->legende, "Trop de modalites");
    ASSERT_FALSE(pieVariableClasse(*c.donnees, "v", 1, p));
    EXPECT_EQ(p.lignes.size(), 25u);
    EXPECT_EQ(p.lignes.back().libelle, "Non marquées  20% 6uce");
}

TEST(ChartPies, PastedRows) {
    struct Case {
        const char* texte;
        std::vector<std::pair<std::string, double>> lignes;  // empty: refused
    };
    const Case cases[] = {
        {"Cl1\t40\r\nCl2\t60\r\n", {{"Cl1", 40}, {"Cl2", 60}}},
        {"a b\t1.5\n\nc\t0\n", {{"a b", 1.5}, {"c", 0}}},
        {"Cl1 40\r\n", {}},           // no tab
        {"Cl1\t40\tx\r\n", {}},       // one tab only
        {"Cl1\tquarante\r\n", {}},    // no number
        {"Cl1\t-3\r\n", {}},          // no negative slice
        {"Cl1\t1,5\r\n", {}},         // "." is the decimal separator
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texte);
        const auto lignes = lignesCollees(c.texte);
        ASSERT_EQ(lignes.has_value(), !c.lignes.empty());
        if (!lignes) continue;
        ASSERT_EQ(lignes->size(), c.lignes.size());
        for (std::size_t i = 0; i < c.lignes.size(); ++i) {
            EXPECT_EQ((*lignes)[i].libelle, c.lignes[i].first);
            EXPECT_EQ((*lignes)[i].valeur, c.lignes[i].second);
        }
    }
    // What a chart copies is what it pastes.
    const std::vector<LignePie> rangs{{"Cl1 13% 65uce", 65}, {"NCl", 2.5}};
    const auto relues = lignesCollees(texteLignes(rangs));
    ASSERT_TRUE(relues);
    EXPECT_EQ((*relues)[1].valeur, 2.5);
    EXPECT_EQ((*relues)[0].libelle, "Cl1 13% 65uce");
}

TEST(ChartPies, SliceLabels) {
    EXPECT_EQ(libelleTranche("Cl1 ", 33, 40, "uce"), "Cl1 33% 40uce");
    EXPECT_EQ(libelleTranche("x ", 100, 3000000, "uci"), "x 100% 3000000uci");
}

}  // namespace
