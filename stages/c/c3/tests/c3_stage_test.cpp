// Tvr_C3 as a stage, on hand-made "C2_rprof." and "C2_DICB." tables: the
// listing read back by its structural reader, with the invariants of a
// correspondence analysis; the quiet ends and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "stages/c/c3/tests/c3_fixtures.h"
#include "stages/c/c3/tests/c3_listing_reader.h"
#include "stages/common/recio.h"

namespace {

using c3test::AfcListing;
using c3test::C3Box;
using c3test::Word;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The invariants of the analysis as the listing shows them (values of three
// decimals, so sums carry up to half a unit of the last digit per line).
void expect_invariants(const AfcListing& a) {
    EXPECT_NEAR(a.test_one, 1.0, 1e-4);
    double sum = 0;
    for (const auto& e : a.eigen) sum += e.value;
    EXPECT_NEAR(sum, a.inertia, 1e-4 * std::max(1.0, a.inertia));
    EXPECT_NEAR(a.chi2, a.cloud_weight * a.inertia, 0.01 + 1e-4 * a.chi2);
    EXPECT_LT(std::fabs(a.epsilon), 1e-6);
    ASSERT_GE(a.q, 1);
    ASSERT_EQ(a.tables.size(), 6u);
    const auto& col_contrib = a.tables[4].values;
    const auto& row_contrib = a.tables[5].values;
    for (int f = 0; f < a.q; ++f) {
        double c = 0;
        for (const auto& v : col_contrib) c += std::fabs(v[f]);
        EXPECT_NEAR(c, 1.0, 0.0005 * a.columns + 1e-9) << "columns, factor " << f + 1;
        double r = 0;
        for (int i = 0; i < a.analysed; ++i) r += std::fabs(row_contrib[i][f]);
        EXPECT_NEAR(r, 1.0, 0.0005 * a.analysed + 1e-9) << "analysed rows, factor " << f + 1;
    }
    for (int t : {2, 3})
        for (const auto& v : a.tables[t].values) {
            EXPECT_LE(v.back(), 1.0005) << "quality";
            double squares = 0;
            for (int f = 0; f < a.q; ++f) squares += v[f] * v[f];
            EXPECT_NEAR(squares, v.back(), 0.004);
        }
    double wp = 0, ip = 0;
    for (const auto& c : a.column_weights) wp += c.weight_pct, ip += c.inertia_pct;
    EXPECT_NEAR(wp, 100, 0.01 * a.columns);
    EXPECT_NEAR(ip, 100, 0.01 * a.columns);
}

class C3Stage : public ::testing::Test {
protected:
    C3Box b;
};

TEST_F(C3Stage, ListingOfARunReadsBackWithItsInvariants) {
    b.write_rprof({100, 80, 60, 40});
    b.write_trace(4, 280);
    b.write_dicb(c3test::standard_words(4));
    ASSERT_EQ(b.run(), 0);
    EXPECT_EQ(b.box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(b.box.exists("C3$"));

    const AfcListing a = c3test::read_afc_listing(b.listing());
    EXPECT_EQ(a.title_lines, 2);
    EXPECT_EQ(a.first_data_line, 8);
    EXPECT_EQ(a.classes, 4);
    EXPECT_EQ(a.stored_rows, 44);
    EXPECT_EQ(a.analysed_rows, 37);  // 32 marked words and 5 without class
    EXPECT_EQ(a.kept_classes, 4);
    EXPECT_EQ(a.analysed, 37);
    EXPECT_EQ(a.rows, 44);
    EXPECT_EQ(a.columns, 4);
    EXPECT_TRUE(a.corrected);
    EXPECT_EQ(a.q, 3);  // every factor: the cumulated share reaches 1
    EXPECT_EQ(a.eigen.size(), 3u);
    EXPECT_EQ(a.data_labels[0], "A9_motA0           ");
    EXPECT_EQ(a.data_labels[32], "Z9_commun0         ");
    EXPECT_EQ(a.data_labels[37], "Z7_outil0          ");
    EXPECT_EQ(a.data_labels[38], "Z2_outil1          ");
    EXPECT_EQ(a.data_labels[41], "*var_0             ");
    EXPECT_EQ(a.column_weights[0].label, "#01                ");
    expect_invariants(a);
    // With starred rows, 39 + K + N lines stand between the last data row
    // and the first eigenvalue row; ten line ends from the closing frame of
    // the eigenvalues reach the first column coordinate row, five from the
    // line after the last column row reach the first row coordinate row.
    const int last_data_line = a.first_data_line + a.stored_rows - 1;
    EXPECT_EQ(a.first_eigen_row_line - last_data_line - 1, 39 + a.columns + a.rows);
    const int closing_frame = a.first_eigen_row_line + static_cast<int>(a.eigen.size());
    const int first_column_row = a.first_table_line + 4;
    EXPECT_EQ(first_column_row - closing_frame, 10);
    const std::vector<std::string> all = b.listing();
    EXPECT_EQ(all[first_column_row - 1].substr(1, 19), a.column_weights[0].label);
    EXPECT_EQ(all[first_column_row + a.columns + 5 - 1].substr(1, 19), a.data_labels[0]);
    // The viewer's header scan reads the three counts at columns 38 to 42.
    const std::vector<std::string> lines = b.listing();
    EXPECT_EQ(lines[a.weight_control_line - 1].substr(37, 5), "   37");
    EXPECT_EQ(lines[a.weight_control_line].substr(37, 5), "   44");
    EXPECT_EQ(lines[a.weight_control_line + 1].substr(37, 5), "    4");

    const std::string report = b.report();
    EXPECT_TRUE(contains(report, "C3: A.F.C. du tableau C2_DICB.121"));
    EXPECT_TRUE(contains(report, " * Num.* Valeur Propre * Pourcentage *  Cumul  *"));
    EXPECT_TRUE(contains(report, " Projection simultanee sur le plan   1  2 (corr\xE9lations)"));
    EXPECT_TRUE(
        contains(report, "   +-----|---------|---------|---------+---------|---------|---------|-----+"));
    const std::string trace = b.box.read_file("TVR_t_essai.pl");
    EXPECT_TRUE(contains(trace, "$C31 121 Effectif minimum d'un mot:    8\r\n"));
    EXPECT_TRUE(contains(trace, "$C32 121 Nombre de lignes analysees:   37\r\n"));
    EXPECT_TRUE(contains(trace, "$C33 121 Nombre de classes retenues:    4\r\n"));
}

TEST_F(C3Stage, SixtyTwoClassesOfACrossSortAreAnalysed) {
    std::vector<int> uce(62, 100);
    b.write_rprof(uce);
    b.write_trace(62, 6200);  // C32 given: the default would be 206
    b.write_dicb(c3test::standard_words(62));
    b.set_c3(0, 20, 0, 1, 1, 2);
    ASSERT_EQ(b.run(), 0) << b.box.verif();
    const AfcListing a = c3test::read_afc_listing(b.listing());
    EXPECT_EQ(a.classes, 62);
    EXPECT_EQ(a.columns, 62);
    EXPECT_EQ(a.q, 6);
    expect_invariants(a);
    // The heads and each data row run over six lines (twelve a line).
    EXPECT_EQ(a.first_data_line, 8 + 5);
    const std::vector<std::string> lines = b.listing();
    EXPECT_EQ(lines[a.first_data_line - 1].size(), 25u + 60u);
    EXPECT_EQ(lines[a.first_data_line].size(), 60u);
    EXPECT_EQ(lines[a.first_data_line + 4].size(), 10u);
    EXPECT_EQ(lines[a.first_data_line + 5].substr(0, 5), "    2");
}

TEST_F(C3Stage, AboveSixtyTwoClassesStops) {
    b.write_rprof(std::string(62, 'A'), std::vector<int>(63, 30));
    b.write_trace(63, 1000);
    b.write_dicb(c3test::standard_words(3));
    EXPECT_NE(b.run(), 0);
    // The file that holds the classes is named, with the step that writes it.
    EXPECT_EQ(
        b.box.verif(),
        "### ARRET DU PROGRAMME ###\r\n### C3: Nbre colonnes de DICB incorrect (62 classes au plus) : " +
            b.analysis("C2_rprof.121") + " ; relancez l'analyse depuis l'\xE9tape C\r\n");
    EXPECT_TRUE(b.box.exists("C3#"));
}

TEST_F(C3Stage, QuietEndsLeaveNoListing) {
    struct Case {
        const char* name;
        std::function<void(C3Box&)> setup;
        const char* console;
    };
    const std::vector<Case> cases = {
        {"blank suffix", [](C3Box& x) { x.set_c1(""); }, nullptr},
        {"no C2_rprof.", [](C3Box& x) { x.box.remove(x.analysis("C2_rprof.121")); },
         " Pas d'A.F.C. car le fichier "},
        {"two kept classes",
         [](C3Box& x) {
             x.write_rprof("AB", {100, 80, 60, 40});
         },
         "Pas d'A.F.C.. car il n'y a que deux classes"},
        {"two classes, one kept",
         [](C3Box& x) {
             x.write_rprof("A", {100, 80});
         },
         "Moins de trois variables"},
    };
    for (const Case& c : cases) {
        C3Box x;
        x.write_rprof({100, 80, 60, 40});
        x.write_trace(4, 280);
        x.write_dicb(c3test::standard_words(4));
        // A listing of an earlier run must not stand for this one.
        x.box.write_file(x.listing_name(), "old\r\n");
        c.setup(x);
        EXPECT_EQ(x.run(), 0) << c.name;
        EXPECT_EQ(x.box.verif(), "noproblem$\r\n") << c.name;
        EXPECT_TRUE(x.box.exists("C3$")) << c.name;
        if (c.console) {
            EXPECT_TRUE(contains(x.console(), c.console)) << c.name;
        }
        if (std::string(c.name) != "blank suffix") {
            EXPECT_FALSE(x.box.exists(x.listing_name())) << c.name;
        }
    }
}

// Four classes of which C32 keeps two (0: 10 u.c.e. a class at least): the
// factor map is left out, and the report and the notices of the run say
// why and which C32 keeps a third class; two classes in all are said on
// the console alone, as no setting gives them a map.
TEST_F(C3Stage, TwoClassesKeptOfMoreSayWhyAndWhichC32KeepsTheMap) {
    struct Case {
        const char* name;
        std::vector<int> uce;
        int c32;  // -1: the plan's 0
        const char* said;  // nullptr: nothing said
    };
    const Case cases[] = {
        {"12, 10, 8, 6 with the standard C32", {12, 10, 8, 6}, -1,
         "Pas d'A.F.C. pour le traitement 121 : seules deux de ses 4 classes ont les 10 u.c.e. que demande C32 "
         "(nombre minimal d'u.c.e. d'une classe), et l'analyse factorielle en demande trois. Donnez C32 = 5 "
         "(Param\xE9trage expert, ligne C3), puis relancez l'analyse \xE0 partir de l'\xE9tape C."},
        {"a third class of 3 u.c.e.", {40, 30, 3}, 20, "Donnez C32 = 3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        C3Box x;
        x.write_rprof(c.uce);
        x.write_trace(static_cast<int>(c.uce.size()), std::accumulate(c.uce.begin(), c.uce.end(), 0));
        if (c.c32 >= 0) x.set_c3(0, c.c32, 0, 2, 1, 2);
        x.write_dicb(c3test::standard_words(static_cast<int>(c.uce.size())));
        EXPECT_EQ(x.run(), 0);
        EXPECT_EQ(x.box.verif(), "noproblem$\r\n");
        EXPECT_FALSE(x.box.exists(x.listing_name()));
        EXPECT_TRUE(contains(x.report(), c.said)) << x.report();
        EXPECT_TRUE(contains(x.box.read_file("Tvr_avis"), c.said));
    }
}

// Classes that share no analysed word: the eigenvalue 1 is no longer
// simple, and the factors must still be kept apart from the mean profile.
// A starred word in every u.c.e. has the mean profile itself (its counts
// are the classes' u.c.e., corrected into the column totals): it stands at
// the origin with cosines of 0. One spread nearly evenly stays near it.
// Every row is written in figures, every cosine within [-1, 1].
TEST_F(C3Stage, ClassesThatShareNoWordKeepTheirFactorsApartFromTheMean) {
    const std::vector<int> uce = {300, 260, 240, 200};
    std::vector<Word> words;
    for (int k = 1; k <= 4; ++k)
        for (int m = 0; m < 6; ++m) {
            Word w;
            w.klass = c3test::class_code(k);
            w.level = static_cast<char>('9' - m);
            w.word = "mot" + std::string(1, w.klass) + std::to_string(m);
            for (int c = 1; c <= 4; ++c) w.counts.push_back(c == k ? 20 + 7 * m + 3 * k : 0);
            words.push_back(w);
        }
    auto starred = [&words](const std::string& word, std::vector<int> counts) {
        Word w;
        w.type = 's';
        w.word = word;
        w.counts = std::move(counts);
        words.push_back(w);
    };
    starred("*enq_1", uce);
    starred("*grp_1", {151, 129, 121, 99});
    starred("*grp_2", {60, 90, 40, 20});
    b.write_rprof(uce);
    b.write_trace(4, 1000);
    b.write_dicb(words);
    ASSERT_EQ(b.run(), 0) << b.box.verif();

    const std::vector<std::string> lines = b.listing();
    const AfcListing a = c3test::read_afc_listing(lines);
    ASSERT_EQ(a.eigen.size(), 3u);
    for (const auto& e : a.eigen) EXPECT_NEAR(e.value, 1.0, 1e-6);
    expect_invariants(a);
    for (const auto& t : a.tables) {
        ASSERT_EQ(t.labels.size(), t.values.size());
        for (std::size_t i = 0; i < t.labels.size(); ++i) {
            const bool cosines = t.title.find("correlations") != std::string::npos;
            for (double v : t.values[i])
                if (cosines) {
                    EXPECT_LE(std::fabs(v), 1.0005) << t.title << " " << t.labels[i];
                }
            if (t.labels[i] == "*enq_1             ") {
                for (int f = 0; f < a.q; ++f) EXPECT_EQ(t.values[i][static_cast<std::size_t>(f)], 0.0) << t.title;
            }
        }
    }
    // No figure too wide for its field anywhere in the tables.
    for (int l = a.first_table_line - 1; l < static_cast<int>(lines.size()); ++l)
        EXPECT_EQ(lines[static_cast<std::size_t>(l)].find("**"), std::string::npos) << lines[static_cast<std::size_t>(l)];
    // With every factor written, a row away from the mean has all of its
    // distance on them: a quality of 1, "*grp_1" (about half of every class,
    // close to the mean) as "*grp_2".
    const auto& corr = a.tables[3];
    int seen = 0;
    for (std::size_t i = 0; i < corr.labels.size(); ++i)
        if (corr.labels[i].rfind("*grp_", 0) == 0) {
            ++seen;
            EXPECT_NEAR(corr.values[i].back(), 1.0, 0.0005) << corr.labels[i];
        }
    EXPECT_EQ(seen, 2);
}

TEST_F(C3Stage, TableWithoutInertiaEndsWithANoticeAndNoListing) {
    // Every row proportional to the column totals.
    std::vector<Word> words;
    for (int m = 0; m < 6; ++m) {
        Word w;
        w.klass = 'A';
        w.level = '5';
        w.word = "mot" + std::to_string(m);
        w.counts = {2 * (m + 1), 3 * (m + 1), 5 * (m + 1)};
        words.push_back(w);
    }
    b.write_rprof({50, 50, 50});
    b.write_trace(3, 150);
    b.write_dicb(words);
    ASSERT_EQ(b.run(), 0);
    EXPECT_EQ(b.box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(contains(b.console(), "Inertie totale nulle : pas d'A.F.C."));
    EXPECT_TRUE(contains(b.report(), "Inertie totale nulle : pas d'A.F.C."));
    EXPECT_FALSE(b.box.exists(b.listing_name()));
}

TEST_F(C3Stage, TwoColumnsLeftByTheWeightControlLeaveTheListingWithoutItsColumnTable) {
    // Class C totals 5 occurrences over the analysed words: below C32 = 10.
    std::vector<Word> words = c3test::standard_words(3);
    for (Word& w : words) w.counts[2] = 0;
    words[0].counts[2] = 5;
    b.write_rprof({100, 80, 60});
    b.write_trace(3, 240);
    b.write_dicb(words);
    ASSERT_EQ(b.run(), 0);
    EXPECT_TRUE(contains(b.console(), "Moins de trois variables"));
    const std::string listing = b.box.read_file(b.listing_name());
    EXPECT_TRUE(contains(listing, "Apres le controle des poids..."));
    EXPECT_FALSE(contains(listing, "Poids, inerties et pourcentages des colonnes :"));
}

TEST_F(C3Stage, StopsOfTheStage) {
    struct Case {
        const char* name;
        std::function<void(C3Box&)> setup;
        const char* message;
    };
    const std::vector<Case> cases = {
        // (the message names the file: below)
        {"no C2_DICB.", [](C3Box& x) { x.box.remove(x.analysis("C2_DICB.121")); }, nullptr},
        {"more than 3000 rows",
         [](C3Box& x) {
             std::vector<Word> words;
             for (int m = 0; m < 3001; ++m) {
                 Word w;
                 w.klass = 'A';
                 w.level = '3';
                 w.word = "w" + std::to_string(m);
                 w.counts = {3 + m % 5, 4, 2 + m % 3, 5};
                 words.push_back(w);
             }
             x.write_dicb(words);
         },
         "### C3: Plus de 3000 lignes dans DICB..."},
        // The stops for a classification too small for the factor analysis
        // say their cause and the C31 and C32 that keep classes and forms.
        {"no analysed row",
         [](C3Box& x) {
             std::vector<Word> words = c3test::standard_words(4);
             words.erase(words.begin(), words.begin() + 37);
             x.write_dicb(words);
         },
         "### C3: AFC : ERREUR DANS LES DONNEES... : trop peu de formes pour l'analyse factorielle : aucune forme "
         "analys\xE9"
         "e n'est rest\xE9"
         "e dans les classes retenues"},
        {"every class under the computed C32 (10)", [](C3Box& x) { x.write_rprof({8, 7, 6, 5}); },
         "### C3: AFC : ERREUR DANS LES DONNEES... : trop peu de classes pour l'analyse factorielle : aucune des 4 "
         "classes n'a les 10 u.c.e. que demande C32 (nombre minimal d'u.c.e. d'une classe ; la plus grande en a 8). "
         "Donnez C32 = 5 (Param\xE9trage expert, ligne C3), puis relancez l'analyse \xE0 partir de l'\xE9tape C."},
        {"every form under C31", [](C3Box& x) { x.set_c3(500, 0, 0, 2, 1, 2); },
         "### C3: AFC : ERREUR DANS LES DONNEES... : trop peu de formes pour l'analyse factorielle : aucune forme "
         "analys\xE9"
         "e n'a les 500 occurrences que demande C31 (fr\xE9quence minimale d'une forme ; la plus fr\xE9quente en a "
         "39). Donnez C31 = 4 (Param\xE9trage expert, ligne C3), puis relancez l'analyse \xE0 partir de l'\xE9tape "
         "C."},
        {"every column too light",
         [](C3Box& x) {
             x.set_c3(0, 5000, 0, 2, 1, 2);
             x.write_rprof({6000, 6000, 6000, 6000});
         },
         "### C3: Toutes les colonnes sont \xE9limin\xE9"
         "es : trop peu de formes pour l'analyse factorielle : aucune classe n'a, dans ses formes analys\xE9"
         "es, les 5000 occurrences que demande C32 (nombre minimal d'u.c.e. d'une classe, et d'occurrences dans ses "
         "formes ; la plus riche en a 246). Donnez C32 = 231 (Param\xE9trage expert, ligne C3), puis relancez "
         "l'analyse \xE0 partir de l'\xE9tape C."},
    };
    for (const Case& c : cases) {
        C3Box x;
        x.write_rprof({100, 80, 60, 40});
        x.write_trace(4, 280);
        x.write_dicb(c3test::standard_words(4));
        c.setup(x);
        EXPECT_NE(x.run(), 0) << c.name;
        const std::string missing =
            "### Fichier introuvable : " + x.analysis("C2_DICB.121") + " ; relancez l'analyse depuis l'\xE9tape C";
        EXPECT_TRUE(tvr::testing::run_stopped_with(x.box, c.message ? c.message : missing.c_str(), "C3#")) << c.name;
        // No listing cut short stays behind.
        EXPECT_FALSE(x.box.exists(x.listing_name())) << c.name;
    }
}

TEST_F(C3Stage, TheProgramRunsTheStage) {
    b.write_rprof({100, 80, 60, 40});
    b.write_trace(4, 280);
    b.write_dicb(c3test::standard_words(4));
    const auto run = b.box.run_program("Tvr_C3");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(b.box.verif(), "noproblem$\r\n");
    EXPECT_NO_THROW(c3test::read_afc_listing(b.listing()));
    EXPECT_TRUE(contains(b.console(), "+++ Fin de l'op\xC3\xA9ration C3 +++"));
}

}  // namespace
