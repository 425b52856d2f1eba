// The treatment list over a hand-made results folder: which identifiers are
// tried, the counts read, the percentage texts, the grid cells and the sorts.
#include "rirazuz/core/treatment_list.h"

#include "rirazuz/core/file_dates.h"
#include "result_files.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

namespace {

using namespace rirazuz;

// Sets a file's modification time (local time).
void dater(const std::string& path, int y, int mo, int d, int h, int mi) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_isdst = -1;
    const std::time_t s = std::mktime(&t);
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() +
                  std::chrono::duration_cast<std::filesystem::file_time_type::duration>(
                      std::chrono::system_clock::from_time_t(s) - std::chrono::system_clock::now()));
}

class TreatmentList : public ::testing::Test {
protected:
    // A treatment: its profile file and its table of u.c.e.
    void traitement(const std::string& id, int classes, long long classees, long long total,
                    const char* profilName = "C2_PROFp.") {
        tmp.write("&&_0/" + std::string(profilName) + id, testdata::profilEntier(classes, classees));
        tmp.write("&&_0/C2_TUCE." + id, testdata::tuce(classes, total));
    }
    std::string resultats() const { return tmp.folder("&&_0"); }
    static std::vector<std::string> ids(const std::vector<LigneTraitement>& l) {
        std::vector<std::string> v;
        for (const auto& r : l) v.push_back(r.identifiant);
        return v;
    }
    tvr::testing::TempFolder tmp;
};

TEST(TreatmentIdentifiers, DoubleAndSimple) {
    const std::vector<std::string> d = identifiantsClassification(Genre::Double);
    EXPECT_EQ(d.size(), 252u);
    EXPECT_EQ(d.front(), "121");
    EXPECT_EQ(d.back(), "789");
    EXPECT_EQ(std::count(d.begin(), d.end(), "211"), 0);
    const std::vector<std::string> s = identifiantsClassification(Genre::Simple);
    EXPECT_EQ(s.size(), 72u);
    EXPECT_EQ(s.front(), "111");
    EXPECT_EQ(s.back(), "889");
}

TEST(TreatmentPercentages, Texts) {
    struct Case {
        long long classees, total;
        const char* text;
    };
    const Case cases[] = {
        // A whole share has its two decimals as on the synthesis page.
        {171, 200, "85.50%"},     {17, 20, "85.00%"}, {1, 20, " 5.00%"}, {0, 20, " 0.00%"},
        {200, 200, "100.00%"},    {2, 3, "66.67%"},   {1, 3, "33.33%"},  {1, 12, " 8.33%"},
        // Rounded as the report writes the share, half away from zero.
        {299, 301, "99.34%"},      {1, 800, " 0.13%"}, {19999, 20000, "100.00%"},
        {12345, 20000, "61.72%"},  // counts of five digits are read whole
        {5, 0, "     ?"},          // no total: no percentage
    };
    for (const Case& c : cases)
        EXPECT_EQ(textePourcentage(c.classees, c.total), c.text) << c.classees << "/" << c.total;
}

TEST_F(TreatmentList, DoubleListOffersTheExistingProfilesOnly) {
    traitement("121", 4, 171, 200);
    traitement("122", 3, 17, 20, "C2_PROFP.");  // any case of the name
    traitement("111", 2, 10, 20);
    traitement("211", 2, 10, 20);  // never tried: j < k
    const std::vector<LigneTraitement> l = ScannerTraitements(resultats(), Genre::Double, "122");
    EXPECT_EQ(ids(l), (std::vector<std::string>{"121", "122"}));
    EXPECT_FALSE(l[0].cocheeAvance);
    EXPECT_TRUE(l[1].cocheeAvance);
    EXPECT_EQ(l[0].nombreClasses, 4);
    EXPECT_EQ(l[0].totalUce, 200);
    EXPECT_EQ(l[0].uceClassees, 171);
    EXPECT_EQ(l[0].pourcentage, "85.50%");
    EXPECT_EQ(l[0].texteTraitement(), "1.2.1");
    EXPECT_EQ(ids(ScannerTraitements(resultats(), Genre::Simple, "")), (std::vector<std::string>{"111"}));
}

TEST_F(TreatmentList, CrossSortsComeFromTheirListFiles) {
    tmp.write("&&_0/formes.txt", "continuer\r\n\r\n$sexe_1\r\ncontinuer\r\n");
    tmp.write("&&_0/variables.txt", "$doc_\r\n");
    traitement("continuer", 5, 40, 50);
    traitement("$doc_", 3, 50, 50);
    // "$sexe_1" is listed but has no results.
    EXPECT_EQ(ids(ScannerTraitements(resultats(), Genre::Formes, "")),
              (std::vector<std::string>{"continuer"}));
    const std::vector<LigneTraitement> v = ScannerTraitements(resultats(), Genre::Variable, "*doc_");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].cocheeAvance);  // "*" of the plan is "$" in the file names
    EXPECT_EQ(v[0].nombreClasses, 3);
    EXPECT_EQ(v[0].pourcentage, "100.00%");
}

// The lists are what the cross-sort window prepared: a cross-sort whose
// results are in the folder stays listed, by the kind its word tells ("$"
// a starred word), whatever became of its line; one whose profiles alone
// are gone is listed without figures and names what makes it whole.
TEST_F(TreatmentList, CrossSortsWithResultsStayListedWhateverTheirListHolds) {
    struct Case {
        const char* what;
        const char* variables;  // nullptr: no list file
    };
    const Case cases[] = {
        {"list deleted", nullptr},
        {"list emptied", ""},
        {"list cut inside its line", "$do"},
        {"a byte of the list changed", "$dnc_\r\n"},
        {"list whole", "$doc_\r\n"},
    };
    traitement("$doc_", 3, 50, 50);
    traitement("continuer", 5, 40, 50);
    tmp.write("&&_0/D1_UCE.$age_", "x\r\n");  // its profiles gone
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(tmp.path("&&_0/variables.txt"));
        if (c.variables) tmp.write("&&_0/variables.txt", c.variables);
        // Those of the list first, then the others in name order.
        std::vector<LigneTraitement> v = ScannerTraitements(resultats(), Genre::Variable, "");
        ASSERT_EQ(ids(v), c.variables && std::string(c.variables) == "$doc_\r\n"
                              ? (std::vector<std::string>{"$doc_", "$age_"})
                              : (std::vector<std::string>{"$age_", "$doc_"}));
        if (v[0].identifiant == "$doc_") std::swap(v[0], v[1]);
        EXPECT_EQ(v[1].nombreClasses, 3);
        EXPECT_FALSE(profilsManquants(resultats(), v[1]));
        EXPECT_FALSE(v[0].nombreClasses);
        EXPECT_EQ(v[0].etapeProfilsAbsents, 'C');
        EXPECT_EQ(cellulesLigne(v[0], false)[1], "à refaire (C)");
        EXPECT_EQ(profilsManquants(resultats(), v[0]),
                  "Le fichier « C2_PROFp.$age_ » du tri-croisé « *age_ » n'est plus dans le dossier d'analyse : ses "
                  "résultats ne sont pas entiers. Relancez ce tri-croisé pour les refaire ; les autres traitements "
                  "de ce corpus restent proposés.");
        EXPECT_EQ(ids(ScannerTraitements(resultats(), Genre::Formes, "")), (std::vector<std::string>{"continuer"}));
    }
    // A classification whose profiles alone are gone is listed too, without
    // figures, naming the step that makes it again.
    tmp.write("&&_0/D1_UCE.131", "x\r\n");
    const std::vector<LigneTraitement> doubles = ScannerTraitements(resultats(), Genre::Double, "");
    ASSERT_EQ(ids(doubles), std::vector<std::string>{"131"});
    EXPECT_FALSE(doubles[0].nombreClasses);
    EXPECT_EQ(cellulesLigne(doubles[0], false)[1], "à refaire (C)");
    EXPECT_EQ(profilsManquants(resultats(), doubles[0]),
              "Le fichier « C2_PROFp.131 » de la classification 1.3.1 n'est plus dans le dossier d'analyse : ses "
              "résultats ne sont pas entiers. Relancez l'analyse à partir de l'étape C pour la refaire ; les autres "
              "traitements de ce corpus restent proposés.");
}

TEST_F(TreatmentList, AllKindsInOrder) {
    tmp.write("&&_0/formes.txt", "continuer\r\n");
    tmp.write("&&_0/variables.txt", "$doc_\r\n");
    traitement("$doc_", 3, 50, 50);
    traitement("continuer", 5, 40, 50);
    traitement("111", 2, 10, 20);
    traitement("121", 4, 171, 200);
    const std::vector<LigneTraitement> l = ScannerTraitements(resultats(), Genre::Tous, "");
    EXPECT_EQ(ids(l), (std::vector<std::string>{"121", "111", "continuer", "$doc_"}));
    EXPECT_EQ(l[1].genre, Genre::Simple);
    EXPECT_EQ(l[3].genre, Genre::Variable);
    EXPECT_EQ(cellulesLigne(l[0], true)[0], "Classification double   1.2.1");
    EXPECT_EQ(cellulesLigne(l[3], true)[0], "Tri croisé sur une variable   $doc_");
}

TEST_F(TreatmentList, MissingTableOfUnitsGivesNoPercentage) {
    tmp.write("&&_0/C2_PROFp.121", testdata::profilEntier(4, 171));
    const auto l = lireTraitement(resultats(), Genre::Double, "121");
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->totalUce);
    EXPECT_EQ(l->pourcentage, "     ?");
    EXPECT_EQ(l->nombreClasses, 4);
}

TEST_F(TreatmentList, CellsOfARow) {
    traitement("121", 4, 171, 200);
    dater(tmp.path("&&_0/C2_PROFp.121"), 2025, 3, 3, 14, 5);
    const auto l = lireTraitement(resultats(), Genre::Double, "121");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->dateProfils, dateFat(2025, 3, 3, 14, 5, 0));
    const auto c = cellulesLigne(*l, false);
    EXPECT_EQ(c[0], "1.2.1");
    EXPECT_EQ(c[1], " 4 classes");
    EXPECT_EQ(c[2], "85.50%");
    EXPECT_EQ(c[3], "lun. 3 mars 2025");
    EXPECT_EQ(c[4], "14 h 05");
    EXPECT_EQ(c[5], std::to_string(dateFat(2025, 3, 3, 14, 5, 0)));
}

TEST(TreatmentDates, Texts) {
    struct Case {
        std::uint32_t fat;
        const char* court;
        const char* heure;
        const char* longue;
    };
    const Case cases[] = {
        {dateFat(2025, 3, 3, 14, 5, 0), "lun. 3 mars 2025", "14 h 05", "lundi 3 mars 2025 à 14 h 05"},
        {dateFat(2026, 2, 14, 9, 30, 58), "sam. 14 févr. 2026", "09 h 30",
         "samedi 14 février 2026 à 09 h 30"},
        {dateFat(2026, 12, 15, 0, 0, 0), "mar. 15 déc. 2026", "00 h 00", "mardi 15 décembre 2026 à 00 h 00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texteDateCourt(c.fat), c.court);
        EXPECT_EQ(texteHeure(c.fat), c.heure);
        EXPECT_EQ(texteDateLong(c.fat), c.longue);
    }
    // The numeric order of the packed dates is the chronological order.
    EXPECT_LT(dateFat(2024, 12, 31, 23, 59, 58), dateFat(2025, 1, 1, 0, 0, 0));
    EXPECT_GT(dateFat(2025, 1, 1, 0, 0, 0), 1'000'000'000u);  // ten digits: kept as a number, not cut
}

TEST_F(TreatmentList, Sorts) {
    traitement("121", 9, 171, 200);  // 85.50 %
    traitement("131", 10, 17, 20);   // 85 %
    traitement("141", 3, 200, 200);  // 100 %
    dater(tmp.path("&&_0/C2_PROFp.121"), 2025, 3, 3, 14, 5);
    dater(tmp.path("&&_0/C2_PROFp.131"), 2024, 1, 2, 9, 0);
    dater(tmp.path("&&_0/C2_PROFp.141"), 2026, 5, 1, 8, 30);
    const std::vector<LigneTraitement> l = ScannerTraitements(resultats(), Genre::Double, "");
    ASSERT_EQ(l.size(), 3u);
    struct Case {
        int colonne;
        std::vector<std::string> premier, second;  // first click (descending), second click
    };
    const Case cases[] = {
        {0, {"141", "131", "121"}, {"121", "131", "141"}},
        {1, {"131", "121", "141"}, {"141", "121", "131"}},  // 9 before 10 ascending
        {2, {"141", "121", "131"}, {"131", "121", "141"}},
        {3, {"141", "121", "131"}, {"131", "121", "141"}},  // newest first
        {4, {"121", "131", "141"}, {"141", "131", "121"}},  // by the time text
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> ordre(l.size());
        std::iota(ordre.begin(), ordre.end(), 0);
        int etat = 0;
        const auto suite = [&] {
            std::vector<std::string> v;
            for (std::size_t i : ordre) v.push_back(l[i].identifiant);
            return v;
        };
        trierLignes(ordre, l, false, c.colonne, etat);
        EXPECT_EQ(suite(), c.premier) << c.colonne;
        EXPECT_EQ(etat, 2);
        trierLignes(ordre, l, false, c.colonne, etat);
        EXPECT_EQ(suite(), c.second) << c.colonne;
        EXPECT_EQ(etat, 1);
    }
}

}  // namespace
