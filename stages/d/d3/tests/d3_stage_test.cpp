// Tvr_D3 as a stage: the listing "D3_CAH" + type, the report section and the
// trace values, from hand-made class files; the listing read back the way
// the viewer's CAH window reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "d3_fixtures.h"
#include "d3_listing.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"
#include "stages/d/d3/stage.h"

namespace {

using tvr::testing::StageSandbox;
using namespace d3test;

// Runs the stage in a sandbox of its own. A test writes the input files, may set the D3 parameter
// line, calls run() and then reads the listing, markers, trace and report back from the box.
class D3Stage : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so tests share no files, but several runs
    // inside one test do.
    StageSandbox box;

    // No D3 parameter line is set here. A test that does not call set_d3_line gets words of type
    // "a" and a minimum key level of 2, as ThreeClasses shows.
    void SetUp() override { box.write_batch_run({StageSandbox::operation_trace_line("D2")}); }

    // The fields follow "D3" in columns of four: the second is the type of words, the third the
    // minimum key level, and a 1 in the fourth asks for the pass over all classes.
    void set_d3_line(const std::string& fields) { box.set_par_line("D3" + fields); }

    std::string analysis(const std::string& name) const { return box.analysis_folder() + name; }
    int run() { return box.run_in_process(tvr::stage_info("D3"), d3::work); }
    // The default name is for word type "a"; the type is part of the file name, so "+" gives
    // "D3_CAHar." and "r" gives "D3_CAHr.".
    std::vector<std::string> listing(const std::string& name = "D3_CAHa.121") const {
        return box.read_lines(analysis(name));
    }
};

TEST_F(D3Stage, ThreeClasses) {
    d3test::write_inputs(box, d3test::three_classes());
    ASSERT_EQ(run(), 0) << box.read_file("output_from_tavelor");
    // A finished run leaves "noproblem$" and the marker "D3$"; a stopped one leaves "D3#" instead,
    // as Stops checks.
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(box.exists("D3$"));

    const std::vector<std::string> lines = listing();
    ASSERT_GE(lines.size(), 8u);
    // The retained classes: B has exactly 10 u.c.e. and is not analysed.
    EXPECT_EQ(lines[0], " Liste des classes retenues :");
    EXPECT_EQ(lines[1], "   ");
    EXPECT_EQ(lines[2], "classe n\xB0    0 : valeur de cl\xE9 minimum :    2");
    // The size alone would ask for 30 / 1000 + 1 = 1, but the parameter's 2 is the floor. The
    // listing uses one byte for each accented letter, hence \xB0 and \xE9.
    EXPECT_EQ(lines[3], "classe n\xB0    1nbre d'uce :   30 valeur de cl\xE9 :    2");
    EXPECT_EQ(lines[4], "classe n\xB0    3nbre d'uce :   25 valeur de cl\xE9 :    2");
    EXPECT_EQ(lines[5], "   ");
    EXPECT_EQ(lines[6],
              " Nombre de classes analys\xE9"
              "es             :           2");

    // One block per class: A classified, B not analysed, C with too few words.
    const std::size_t a = header_of(lines, 'A');
    const std::size_t b = header_of(lines, 'B');
    const std::size_t c = header_of(lines, 'C');
    EXPECT_EQ(a, 8u);
    EXPECT_EQ(lines[7], "   ");
    const Block block = read_block(lines, a);
    ASSERT_EQ(block.labels.size(), 6u);
    EXPECT_EQ(block.labels[0], "A3 maison      ");
    EXPECT_EQ(block.labels[5], "A3 moteur      ");
    ASSERT_EQ(block.nodes.size(), 5u);
    // Nodes 7 to 11, children before their parents; the root splits the two groups.
    std::vector<std::set<int>> under(12);
    for (int w = 1; w <= 6; ++w) under[w] = {w};
    for (std::size_t k = 0; k < 5; ++k) {
        const std::vector<std::string>& n = block.nodes[k];
        const int node = std::stoi(n[0]), aine = std::stoi(n[2]), benj = std::stoi(n[3]);
        EXPECT_EQ(node, static_cast<int>(k) + 7);
        // These two must stop the test: the sets of both children have to be filled before they
        // are merged into the node's own.
        ASSERT_LT(aine, benj);
        ASSERT_LT(benj, node);
        under[node] = under[aine];
        under[node].insert(under[benj].begin(), under[benj].end());
        EXPECT_EQ(std::stoi(n[4]), static_cast<int>(under[node].size()));
    }
    const std::set<int> g1{1, 2, 3}, g2{4, 5, 6};
    const int ra = std::stoi(block.nodes[4][2]), rb = std::stoi(block.nodes[4][3]);
    // Either group may be the first child, since the numbering depends on the order of the merges.
    EXPECT_TRUE((under[ra] == g1 && under[rb] == g2) || (under[ra] == g2 && under[rb] == g1));
    EXPECT_NEAR(std::stod(block.nodes[4][5]), 1.0, 1e-4);  // the root's criterion
    // Each word drawn once: a blank, its label, " |" and 55 columns.
    std::set<std::string> drawn;
    for (const std::string& d : block.drawn) {
        // A blank, 15 characters of label, " |" and 55 columns of drawing make 73.
        EXPECT_EQ(d.size(), 73u) << d;
        EXPECT_EQ(d.substr(16, 2), " |") << d;
        drawn.insert(d.substr(1, 15));
    }
    EXPECT_EQ(drawn, std::set<std::string>(block.labels.begin(), block.labels.end()));
    EXPECT_EQ(block.drawn.front()[67], '+');  // column 50: a child of the root

    // B: its title lines only; C: its title and the notice.
    EXPECT_TRUE(blank(lines[b - 1]));
    EXPECT_TRUE(blank(lines[b + 1]));
    EXPECT_TRUE(blank(lines[b + 2]));
    // B's block is its title and two blank lines, so C's title is the third line after B's. That
    // is the line the viewer tests for B, which makes B the uncomputed second block below.
    EXPECT_EQ(c, b + 3);
    EXPECT_TRUE(blank(lines[c + 1]));
    EXPECT_EQ(lines[c + 2], " Moins de trois mots retenus");
    EXPECT_EQ(c + 3, lines.size());

    // The viewer finds two analysed classes, the first computed.
    const ViewerView v = viewer_first_pass(lines);
    EXPECT_EQ(v.analysed, 2);
    EXPECT_EQ(v.computed, (std::vector<bool>{true, false}));

    // Trace values of the classified class.
    const std::vector<std::string> trace = box.read_lines("TVR_t_essai.pl");
    ASSERT_GE(trace.size(), 3u);
    // The 30 leaves out u.c.e. 66, which started in class A but was moved to C. C comes after A
    // yet adds no trace values, so A's are still the last two.
    EXPECT_EQ(trace[trace.size() - 2], "$D31A Nombre d'uce    :   30");
    EXPECT_EQ(trace[trace.size() - 1], "$D32A Nombre de mots :     6");

    // The report: the section, every class's title, A's numbers and drawing.
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find(" D3: C.A.H. des mots par classe\r\n"), std::string::npos);
    // Each class gets its title in the report, even B, which is not analysed.
    for (char code : std::string("ABC"))
        EXPECT_NE(report.find(std::string("   \r\n C.A.H. du contexte lexical ") + code + "\r\n  \r\n"),
                  std::string::npos)
            << code;
    EXPECT_NE(report.find(" Nombre d'uce analys\xE9"
                          "es             :         30\r\n"),
              std::string::npos);
    // With 30 u.c.e. the limit of 1500 is far off and the threshold stays at its start.
    EXPECT_NE(report.find(" Seuil du chi2 pour les uce         :          0\r\n"), std::string::npos);
    EXPECT_NE(report.find(" Nombre de mots retenus             :          6\r\n"), std::string::npos);
    for (const std::string& d : block.drawn) EXPECT_NE(report.find(d + "\r\n"), std::string::npos) << d;
    EXPECT_NE(report.find(" Moins de trois mots retenus\r\n"), std::string::npos);
}

TEST_F(D3Stage, SupplementaryWordsWithPlus) {
    d3test::Fixture f = d3test::three_classes();
    f.words[8].best = 'A';  // the "r" word, marked for class A
    f.words[8].level = '3';
    f.words[8].counts[0] = 12;
    d3test::write_inputs(box, f);
    set_d3_line("   5   +   2");
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_FALSE(box.exists(analysis("D3_CAHa.121")));
    const std::vector<std::string> lines = listing("D3_CAHar.121");
    const Block block = read_block(lines, header_of(lines, 'A'));
    ASSERT_EQ(block.labels.size(), 7u);
    EXPECT_EQ(block.labels[6], "A3 mot_r       ");

    // "r" alone: only that word, too few for a classification.
    set_d3_line("   5   r   2");
    // The input files of the first run are used again; only the parameter line has changed.
    ASSERT_EQ(run(), 0) << box.verif();
    const std::vector<std::string> r = listing("D3_CAHr.121");
    EXPECT_EQ(r.at(header_of(r, 'A') + 2), " Moins de trois mots retenus");
}

TEST_F(D3Stage, AllClassesTogetherFirst) {
    d3test::write_inputs(box, d3test::three_classes());
    set_d3_line("   5   a   2   1");
    ASSERT_EQ(run(), 0) << box.verif();
    const std::vector<std::string> lines = listing();
    // '$' stands for all classes together in the title and in the trace names.
    const std::size_t all = header_of(lines, '$');
    EXPECT_LT(all, header_of(lines, 'A'));
    const Block block = read_block(lines, all);
    // Words of frequency 10 or more and key level 2 or more, each labelled
    // with its own class.
    ASSERT_EQ(block.labels.size(), 8u);
    EXPECT_EQ(block.labels[0], "A3 maison      ");
    EXPECT_EQ(block.labels[7], "C4 pont        ");
    const std::string trace = box.read_file("TVR_t_essai.pl");
    // All 30 + 10 + 25 + 1 u.c.e. are counted, including the one that changed class.
    EXPECT_NE(trace.find("$D31$ Nombre d'uce    :   66\r\n"), std::string::npos);
}

TEST_F(D3Stage, ClassesNotClassified) {
    struct Case {
        const char* name;
        void (*change)(d3test::Fixture&);
        const char* notice;
    };
    const Case cases[] = {
        {"ten selected u.c.e.",
         [](d3test::Fixture& f) {
             // U.c.e. 1 to 10 are left with A as both origin and new class. Exactly ten is already
             // too few, although the size file still says 30 and the class is therefore listed as
             // analysed.
             for (d3test::Uce& u : f.uces)
                 if (u.uce > 10 && u.uce <= 30) u.new_class = 2;
         },
         " Moins de 10 uce retenues"},
        {"three words",
         [](d3test::Fixture& f) {
             for (int w = 3; w < 6; ++w) f.words[static_cast<std::size_t>(w)].best = 'B';
         },
         " L'une de ces deux valeurs est < 4 : pas de calcul"},
    };
    for (const Case& c : cases) {
        d3test::Fixture f = d3test::three_classes();
        c.change(f);
        d3test::write_inputs(box, f);
        ASSERT_EQ(run(), 0) << c.name << box.verif();
        const std::vector<std::string> lines = listing();
        const std::size_t a = header_of(lines, 'A');
        EXPECT_EQ(lines.at(a + 2), c.notice) << c.name;
        // The notice is followed by one line before B's title, so the line the viewer tests, the
        // third after A's title, holds no table.
        EXPECT_EQ(lines.at(a + 4), " C.A.H. du contexte lexical B") << c.name;
        const ViewerView v = viewer_first_pass(lines);
        EXPECT_EQ(v.computed, (std::vector<bool>{false, false})) << c.name;
    }
}

TEST_F(D3Stage, NoClassToProcess) {
    d3test::Fixture f = d3test::three_classes();
    // The dictionary's counts shrink to none with it, while the words and u.c.e. are still
    // written.
    f.class_uce.clear();
    d3test::write_inputs(box, f);
    // Having no class is not a stop: the run ends normally, with the count of 0 in the listing and
    // a message on the console.
    ASSERT_EQ(run(), 0) << box.verif();
    const std::vector<std::string> lines = listing();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4],
              " Nombre de classes analys\xE9"
              "es             :           0");
    // The console text is UTF-8, two bytes for each accented letter, unlike the listing's single
    // \xE9.
    EXPECT_NE(box.read_file("output_from_tavelor")
                  .find("Erreur dans les classes s\xC3\xA9lectionn\xC3\xA9"
                        "es..."),
              std::string::npos);
}

TEST_F(D3Stage, Stops) {
    struct Case {
        const char* name;
        const char* d3;
        const char* missing;
        const char* message;
    };
    // An empty message means that the expected text is built in the loop from the missing file's
    // path; a null one is handed on as it is.
    const Case cases[] = {
        {"no class dictionary", "   5   a   2", "C2_DICB.121", ""},  // names the file: below
        {"type of words making a path", "   5   /   2", nullptr,
         "### D3: CAH_CL : Param\xE8tre D32 incorrect"},
        {"no table of u.c.e.", "   5   a   2", "C2_TUCE.121", nullptr},
        {"no class sizes", "   5   a   2", "C2_rprof.121", nullptr},
    };
    for (const Case& c : cases) {
        // Writes all four files again, which restores the one removed by the previous case.
        d3test::write_inputs(box, d3test::three_classes());
        if (c.missing) box.remove(analysis(c.missing));
        set_d3_line(c.d3);
        // Clears the marker of the previous case, so that the one checked below comes from this
        // run.
        box.remove("D3#");
        EXPECT_EQ(run(), 1) << c.name;
        const std::string missing = c.message && !*c.message ? "### Fichier introuvable : " + analysis(c.missing) +
                                                                   " ; relancez l'analyse depuis l'\xE9tape C"
                                                             : std::string();
        EXPECT_TRUE(tvr::testing::run_stopped_with(box, missing.empty() ? c.message : missing.c_str(), "D3#"))
            << c.name;
        // The finishing marker must stay absent; no case of this test completes a run that could
        // have left one.
        EXPECT_FALSE(box.exists("D3$")) << c.name;
    }
}

// Runs the built program instead of calling d3::work in process, and expects the same markers and
// the same view of the listing, plus the closing line on the console.
TEST_F(D3Stage, AsAProgram) {
    d3test::write_inputs(box, d3test::three_classes());
    const tvr::testing::ProgramRun run = box.run_program("Tvr_D3");
    ASSERT_EQ(run.status, 0) << run.output << box.verif();
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(box.exists("D3$"));
    const std::string console = box.read_file("output_from_tavelor");
    EXPECT_NE(console.find("+++ Fin de l'op\xC3\xA9ration D3 +++"), std::string::npos);
    const ViewerView v = viewer_first_pass(listing());
    EXPECT_EQ(v.computed, (std::vector<bool>{true, false}));
}

}  // namespace
