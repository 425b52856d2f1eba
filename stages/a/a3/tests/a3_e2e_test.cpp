// Stage A run whole by the stage runner (Tvr_Debut, Tvr_A1, Tvr_A21,
// Tvr_A22, Tvr_A23, Tvr_A3, Tvr_Fin) on the small French sample corpus with
// the build's French dictionary set; the files that stages B to D read are
// checked against one another as those stages rely on them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "stages/a/a3/dicb.h"
#include "stages/common/recio.h"
#include "stages/common/testing/chain_testing.h"

namespace {

using Lines = std::vector<std::string>;
using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;
using tvr::testing::WhenMissing;

std::string cols(const std::string& line, size_t first, size_t last) {
    std::string out = first <= line.size() ? line.substr(first - 1, last - first + 1) : std::string();
    out.resize(last - first + 1, ' ');
    return out;
}

int number(const std::string& field) {
    int v = 0;
    EXPECT_EQ(io::try_read_internal(field, "(i12)", v), io::Rd::Ok) << "[" << field << "]";
    return v;
}

class StageARun : public ChainTest<> {
protected:
    StageARun() : ChainTest(chain({kStageA}), WhenMissing::Skip) {}

    runner::RunOutcome run_stage_a() {
        return run_sample("small_fr.txt", [](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; });
    }
};

TEST_F(StageARun, TheResultFilesOfStageAAgreeWithOneAnother) {
    const runner::RunOutcome outcome = run_stage_a();
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    EXPECT_EQ(outcome.started, programs());

    // "A2_DICO": entry number, frequency, type, key letter, reduced form.
    const Lines dico = corpus_lines("A2_DICO");
    ASSERT_FALSE(dico.empty());
    int highest = 0;
    for (const std::string& l : dico) highest = std::max(highest, number(cols(l, 1, 5)));

    // "A3_DICB": lines numbered from 1, 33 columns, analysed and
    // supplementary forms before the starred words.
    const Lines dicb = corpus_lines("A3_DICB");
    ASSERT_FALSE(dicb.empty());
    ASSERT_LE(dicb.size(), 9999u);
    bool starred_seen = false;
    std::set<std::string> starred;
    for (size_t i = 0; i < dicb.size(); ++i) {
        const std::string& l = dicb[i];
        SCOPED_TRACE(l);
        EXPECT_EQ(l.size(), 33u);
        EXPECT_EQ(number(cols(l, 1, 4)), static_cast<int>(i + 1));
        const int f = number(cols(l, 5, 8));
        EXPECT_GE(f, 1);  // the plan's minimum frequencies are 1
        EXPECT_LE(f, 9999);
        const char type = l[8];
        EXPECT_NE(std::string(" ars").find(type), std::string::npos);
        EXPECT_EQ(cols(l, 10, 12), "   ");
        EXPECT_EQ(l[13], ' ');
        if (type == 's') {
            starred_seen = true;
            starred.insert(cols(l, 15, 33));
        } else {
            EXPECT_FALSE(starred_seen) << "a form after the starred words";
        }
    }

    // Every starred word of the corpus is a line of its own.
    std::set<std::string> in_corpus;
    for (const std::string& l : corpus_lines("corpus.txt")) {
        if (l.compare(0, 5, "**** ") != 0) continue;
        std::istringstream words(l.substr(5));
        std::string w;
        while (words >> w) in_corpus.insert(cols(w, 1, 19));
    }
    EXPECT_EQ(starred, in_corpus);

    // "A3_is": the highest entry number, then the line of each entry, 20
    // values a record; a line's frequency is the sum of its entries'.
    const Lines is_records = corpus_lines("A3_is");
    std::vector<int> is;
    for (size_t r = 0; r < is_records.size(); ++r) {
        const std::string& l = is_records[r];
        if (r + 1 < is_records.size()) {
            EXPECT_EQ(l.size(), 100u);
        }
        for (size_t c = 0; c + 5 <= l.size(); c += 5) is.push_back(number(l.substr(c, 5)));
    }
    ASSERT_FALSE(is.empty());
    EXPECT_EQ(is[0], highest);
    ASSERT_EQ(is.size(), static_cast<size_t>(highest) + 1);
    const a3::KeyList keys = a3::load_key_list(tree.path("base/Tvr/Prog/Tvr/Tvr_cle"));
    std::map<int, long> sums;
    for (const std::string& l : dico) {
        SCOPED_TRACE(l);
        const int entry = number(cols(l, 1, 5));
        const char type = l[10], key = l[14];
        const int line = is[entry];
        const bool dropped = type == 'z' || type == 'w' || (keys.of(key) == 0 && type != 's');
        if (line == 0) {
            EXPECT_TRUE(dropped);
            continue;
        }
        EXPECT_FALSE(dropped);
        ASSERT_LE(line, static_cast<int>(dicb.size()));
        EXPECT_EQ(cols(dicb[line - 1], 15, 33), cols(l, 17, 35));
        sums[line] += number(cols(l, 6, 10));
    }
    EXPECT_EQ(sums.size(), dicb.size());  // every line has its entries
    for (const auto& [line, sum] : sums) EXPECT_EQ(number(cols(dicb[line - 1], 5, 8)), std::min(sum, 9999L));

    // "A2_num": form numbers within the dictionary, between the starred lines
    // ("-1" and the unit number) and the segment ends ("99999" and a number).
    // Its words are the occurrences of "$A20" and the starred words.
    const Lines num = corpus_lines("A2_num");
    ASSERT_FALSE(num.empty());
    long occurrences = 0;
    for (const std::string& l : dico)
        if (l[10] == 's') occurrences -= number(cols(l, 6, 10));
    for (size_t i = 0; i < num.size(); ++i) {
        const int v = number(num[i]);
        if (v == -1 || v == 99999) {
            ++i;
            continue;
        }
        EXPECT_GE(v, 1);
        EXPECT_LE(v, highest);
        if (v > 9) ++occurrences;
    }

    // "A0_STC": starred lines and segments numbered 1, 2, ... in corpus order.
    int segments = 0;
    for (const std::string& l : corpus_lines("A0_STC")) {
        if (l.compare(0, 6, "**** *") == 0) continue;
        EXPECT_EQ(number(cols(l, 1, 5)), ++segments) << l;
    }
    EXPECT_GT(segments, 0);

    // Trace values that stages B and D fetch.
    const Lines trace = lines("base/Tvr/Prog/TVR_t_essai.pl");
    auto fetch = [&](const std::string& key) {
        for (const std::string& l : trace)
            if (l.compare(0, key.size(), key) == 0) return l;
        return std::string();
    };
    int words = 0, stc = 0, mean = 0;
    io::read_internal(fetch("$A20"), "(4X,2i8)", words, stc);
    io::read_internal(fetch("$A22"), "(4x,I6)", mean);
    EXPECT_EQ(words, occurrences);
    EXPECT_EQ(stc, segments);
    EXPECT_GT(mean, 0);

    // The listings for the user.
    const Lines tri = corpus_lines("A3_DICB.tri");
    ASSERT_GE(tri.size(), 3u);
    for (size_t i = 2; i < tri.size(); ++i) EXPECT_EQ(tri[i].size(), 29u) << tri[i];
    for (const std::string& l : corpus_lines("A3_hapax")) EXPECT_EQ(l.size(), 19u) << l;
}

// A corpus whose only words are single letters and a run of "_": its sorted
// dictionary begins with a supplementary word with a blank key, which
// becomes the one analysed form.
TEST_F(StageARun, ACorpusOfSingleLettersGivesItsDictionary) {
    const runner::RunOutcome outcome =
        run("**** *a_1\n__________\nx x x x x x x x x x x x\n",
            [](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failureText;
    const Lines dicb = corpus_lines("A3_DICB");
    ASSERT_FALSE(dicb.empty());
    EXPECT_EQ(dicb[0].substr(0, 15), "   1  12a     x");
}

}  // namespace
