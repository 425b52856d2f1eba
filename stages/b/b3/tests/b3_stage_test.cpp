// Tvr_B3 as a stage: its files from a "B1_DICB" and a "B2_donn." written
// by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "stages/b/b3/stage.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

namespace {

using tvr::testing::StageSandbox;

// Units in three blocks of 40 over words 1-24 (8 a block), with a little
// noise; words 25 ("r") and 26 ("s") close the dictionary.
struct Corpus {
    std::vector<std::vector<int>> units;
    // Indexed by word number, so entry 0 is unused and 27 entries reach word 26.
    std::vector<int> freq = std::vector<int>(27, 0);
};

// Draws each word for each unit independently, so a unit may end up with one word or none. The 24
// words are shared out evenly only when blocks divides 24: three blocks get 8 words each, two get
// 12.
Corpus blocks(unsigned seed, int blocks = 3, int units_per_block = 40) {
    Corpus c;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> draw(0, 1);
    const int words_per_block = 24 / blocks;
    for (int u = 0; u < blocks * units_per_block; ++u) {
        std::vector<int> words;
        // Words count from 1 and units from 0. With 8 words and 40 units a block, word 9 gives 8 /
        // 8 = 1 and so has probability 0.6 in units 40 to 79, and 0.02 elsewhere.
        for (int w = 1; w <= 24; ++w)
            if (draw(gen) < ((w - 1) / words_per_block == u / units_per_block ? 0.6 : 0.02))
                words.push_back(w);
        for (int w : words) ++c.freq[w];
        c.units.push_back(words);
    }
    return c;
}

class B3Stage : public ::testing::Test {
protected:
    StageSandbox box;

    void SetUp() override { box.write_batch_run({StageSandbox::operation_trace_line("B1")}); }

    // The "B3" line of "TVR_PAR": classes, minimum frequency, eight fields.
    void set_b3_line(int c21, int c22, const std::string& fields) {
        // The two numbers take four columns each, and fields must bring its own four-column
        // padding because it is appended as it stands.
        box.set_par_line(io::format("(a2,2i4,a)", "B3", c21, c22, fields));
    }

    std::string analysis(const std::string& name) const { return box.analysis_folder() + name; }

    // Writes the dictionary and table k. The dictionary has no table number, so a second call
    // replaces it and leaves the other tables in place.
    void write_inputs(const Corpus& c, int k = 1) {
        std::vector<std::string> dic;
        for (int w = 1; w <= 26; ++w) {
            const char* type = w <= 24 ? "a" : w == 25 ? "r" : "s";
            // The floor of 5 keeps every word above the minimum frequency of 4 that these tests
            // set, including words 25 and 26, which occur in no unit.
            dic.push_back(io::format("(2I4,A1,A4,1X,A)", w, std::max(c.freq[w], 5), type, "    ",
                                     "mot" + std::to_string(w)));
        }
        box.write_lines(analysis("B1_DICB"), dic);
        std::string donn = io::format_records("(20I4)", 24, 25, 26, 10);
        for (std::size_t u = 0; u < c.units.size(); ++u) {
            // A unit's record is a group number that moves on every seven units, the unit number
            // from 1, the count of words, then the words. Unit index 7 therefore starts with 2, 8.
            std::vector<int> record{static_cast<int>(u / 7) + 1, static_cast<int>(u) + 1,
                                    static_cast<int>(c.units[u].size())};
            record.insert(record.end(), c.units[u].begin(), c.units[u].end());
            donn += io::format_records("(20I4)", record);
        }
        box.write_file(analysis("B2_donn." + std::to_string(k)), donn);
    }

    int run() { return box.run_in_process(tvr::stage_info("B3"), b3::work); }
};

// "B3_rcdh." read back: header, unit classes, parents.
struct Rcdh {
    int imax = 0, jmax = 0, nt = 0;
    std::map<int, int> unit_class;
    std::vector<int> parent;  // from node 1
};

// Reads in file order: the header, the unit and class pairs, then the parents up to the line of
// stars. The checked at() makes a truncated file throw instead of reading past its end.
Rcdh read_rcdh(const std::vector<std::string>& lines) {
    Rcdh r;
    std::size_t l = 0;
    io::read_internal(lines.at(l++), "(3I4)", r.imax, r.jmax, r.nt);
    std::vector<int> values;
    while (static_cast<int>(values.size()) < 2 * r.imax) {
        std::array<int, 20> v{};
        io::read_internal(lines.at(l++), "(20I4)", v);
        // The last pair line may be short, so only the values still due are taken. For 11 units,
        // 22 values are due: 20 from the first line and 2 from the second.
        const int take = std::min<int>(20, 2 * r.imax - static_cast<int>(values.size()));
        values.insert(values.end(), v.begin(), v.begin() + take);
    }
    for (int i = 0; i < r.imax; ++i) r.unit_class[values[2 * i]] = values[2 * i + 1];
    std::vector<int> p;
    while (lines.at(l) != "******") {
        std::string line = lines.at(l++);
        // Parents are packed in two-column numbers without separators; stoi skips the leading
        // blank of a one-digit one.
        for (std::size_t c = 0; c + 2 <= line.size(); c += 2) p.push_back(std::stoi(line.substr(c, 2)));
    }
    // The first number is the count of parents that follow; anything after them is ignored.
    const int np = p.at(0);
    r.parent.assign(p.begin() + 1, p.begin() + 1 + np);
    return r;
}

TEST_F(B3Stage, ThreeBlocksClassified) {
    const Corpus c = blocks(3);
    write_inputs(c);
    set_b3_line(3, 4, "   1   0   0   0   0   0   0   0");
    ASSERT_EQ(run(), 0) << box.read_file("output_from_tavelor");
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(box.exists("B3$"));
    EXPECT_FALSE(box.exists("file12"));

    const std::vector<std::string> rcdh = box.read_lines(analysis("B3_rcdh.1"));
    ASSERT_FALSE(rcdh.empty());
    // The header's three four-column numbers fill the first 12 columns, so the label starts right
    // after them.
    EXPECT_EQ(rcdh[0].substr(12), " RCDH ");
    const Rcdh r = read_rcdh(rcdh);
    EXPECT_EQ(r.imax, static_cast<int>(r.unit_class.size()));
    EXPECT_EQ(r.nt, 3);
    // Splitting in two down to 3 terminal classes gives 2 * 3 - 1 = 5 nodes. The root is the last
    // one, with parent 0.
    ASSERT_EQ(r.parent.size(), 5u);
    EXPECT_EQ(r.parent[4], 0);
    // Index p holds node p + 1, so this checks that every node below the root has a parent
    // numbered higher than itself.
    for (int p = 0; p < 4; ++p) EXPECT_GT(r.parent[p], p + 1);
    // Each block is one terminal class.
    for (int b = 0; b < 3; ++b) {
        std::map<int, int> count;
        for (int u = b * 40 + 1; u <= b * 40 + 40; ++u)
            if (r.unit_class.count(u)) ++count[r.unit_class.at(u)];
        ASSERT_EQ(count.size(), 1u) << b;
        // Terminal classes carry the lowest node numbers, here 1 to 3.
        EXPECT_LE(count.begin()->first, 3);
    }
    const std::string arbre = box.read_file(analysis("B3_arbre.1"));
    EXPECT_NE(arbre.find("Classification Descendante Hierarchique"), std::string::npos);
    EXPECT_NE(arbre.find("(notation ascendante )"), std::string::npos);
    const std::string cdh = box.read_file(analysis("B3_cdh.1"));
    EXPECT_NE(cdh.find("Fin de la classification"), std::string::npos);
    // The trace line and the report section of the classification.
    const std::vector<std::string> trace = box.read_lines("TVR_t_essai.pl");
    EXPECT_EQ(trace.back().substr(0, 9), "$B31 CDH1");
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    // The accented letter is the single byte E9, so the report is compared in its one-byte
    // encoding, not UTF-8.
    EXPECT_NE(report.find("B3: Classification descendante hi\xE9rarchique de DONN.1"), std::string::npos);
}

TEST_F(B3Stage, SameInputSameFiles) {
    write_inputs(blocks(5));
    set_b3_line(6, 4, "   1   0   0   0   0   0   0   0");
    ASSERT_EQ(run(), 0) << box.verif();
    const char* files[] = {"B3_rcdh.1", "B3_arbre.1", "B3_cdh.1"};
    std::vector<std::string> first;
    for (const char* f : files) first.push_back(box.read_file(analysis(f)));
    // The second run works in the same sandbox, over the files left by the first, and must write
    // the same bytes again.
    ASSERT_EQ(run(), 0) << box.verif();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(box.read_file(analysis(files[i])), first[i]) << files[i];
}

TEST_F(B3Stage, TwoTablesTwoClassifications) {
    const Corpus c1 = blocks(1), c2 = blocks(2, 2, 45);
    write_inputs(c1, 1);
    // This call also rewrites the dictionary, so both tables are read with the frequencies of c2.
    write_inputs(c2, 2);
    set_b3_line(3, 4, "   1   1   0   0   0   0   0   0");
    ASSERT_EQ(run(), 0) << box.verif();
    const Rcdh one = read_rcdh(box.read_lines(analysis("B3_rcdh.1")));
    const Rcdh two = read_rcdh(box.read_lines(analysis("B3_rcdh.2")));
    // Units of fewer than two words are dropped.
    auto kept = [](const Corpus& c) {
        return static_cast<int>(
            std::count_if(c.units.begin(), c.units.end(), [](const auto& u) { return u.size() > 1; }));
    };
    EXPECT_EQ(one.imax, kept(c1));
    EXPECT_EQ(two.imax, kept(c2));
    // The map keeps one entry per unit number, so equal sizes mean that no unit is listed twice.
    EXPECT_EQ(two.imax, static_cast<int>(two.unit_class.size()));
    EXPECT_TRUE(box.exists(analysis("B3_arbre.2")));
    EXPECT_FALSE(box.exists(analysis("B3_rcdh.3")));
}

TEST_F(B3Stage, NoTableAsked) {
    write_inputs(blocks(1));
    set_b3_line(6, 4, "   0   0   0   0   0   0   0   0");
    ASSERT_EQ(run(), 0) << box.verif();
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_FALSE(box.exists(analysis("B3_rcdh.1")));
    EXPECT_FALSE(box.exists(analysis("B3_cdh.1")));
}

TEST_F(B3Stage, ElevenUnitsOnTwoPairLines) {
    Corpus c;
    for (int u = 0; u < 11; ++u) {
        std::vector<int> words;
        for (int w = 1; w <= 24; ++w)
            if ((w + u) % 3 == 0 || (u < 6) == (w <= 12)) words.push_back(w);
        for (int w : words) ++c.freq[w];
        c.units.push_back(words);
    }
    write_inputs(c);
    set_b3_line(6, 4, "   1   0   0   0   0   0   0   0");
    ASSERT_EQ(run(), 0) << box.verif();
    const std::vector<std::string> rcdh = box.read_lines(analysis("B3_rcdh.1"));
    // At least a header, two pair lines, one line of parents and the stars.
    ASSERT_GE(rcdh.size(), 5u);
    EXPECT_EQ(rcdh[0].substr(0, 4), "  11");
    // Eleven pairs are 22 numbers of four columns: 20 fill a line of 80, and the 2 left over take
    // 8.
    EXPECT_EQ(rcdh[1].size(), 80u);
    EXPECT_EQ(rcdh[2].size(), 8u);
    EXPECT_EQ(rcdh.back(), "******");
}

TEST_F(B3Stage, Stops) {
    struct Case {
        const char* name;
        int c21;
        const char* fields;
        bool dicb;
        const char* message;
    };
    const Case cases[] = {
        {"one class", 1, "   1   0   0   0   0   0   0   0", true,
         "### B3: Erreur dans le nombre de classes !"},
        {"seventeen classes", 17, "   1   0   0   0   0   0   0   0", true,
         "### B3: Erreur dans le nombre de classes !"},
        {"table absent", 6, "   0   0   1   0   0   0   0   0", true, "### B3: B2_donn.3 est absent !"},
        {"dictionary absent", 6, "   1   0   0   0   0   0   0   0", false, nullptr},
    };
    for (const Case& c : cases) {
        // Rewriting the inputs on each pass restores the dictionary, so its removal affects one
        // case only.
        write_inputs(blocks(1));
        if (!c.dicb) box.remove(analysis("B1_DICB"));
        set_b3_line(c.c21, 4, c.fields);
        // A stop file left by the previous case would otherwise satisfy the check below.
        box.remove("B3#");
        EXPECT_EQ(run(), 1) << c.name;
        EXPECT_TRUE(tvr::testing::run_stopped_with(box, c.message, "B3#")) << c.name;
    }
}

TEST_F(B3Stage, SixteenClassesAccepted) {
    write_inputs(blocks(7));
    set_b3_line(16, 4, "   1   0   0   0   0   0   0   0");
    ASSERT_EQ(run(), 0) << box.verif();
    const Rcdh r = read_rcdh(box.read_lines(analysis("B3_rcdh.1")));
    // Asking for 16 classes is the accepted upper end, yet at most 15 terminal classes come out,
    // hence at most 2 * 15 - 1 = 29 nodes.
    EXPECT_LE(r.nt, 15);
    EXPECT_LE(r.parent.size(), 29u);
}

}  // namespace
