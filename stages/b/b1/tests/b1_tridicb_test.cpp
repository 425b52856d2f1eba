// The dictionary sort: its order, its limits, and the files it rewrites or
// only reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stages/b/b1/tridicb.h"
#include "stages/b/tests/b12_fixtures.h"
#include "stages/common/recio.h"
#include "stages/common/stop.h"

namespace {

using b12test::rjust;
using tvr::testing::StageSandbox;

// A dictionary line: number, frequency, type, key zone, blank, form.
std::string dic(int number, char type, const std::string& key, const std::string& form, int freq = 3) {
    // Column 9 holds the type, columns 10 to 13 the key zone, and the form starts at column 15:
    // dic(3, ' ', "A9", "trois") gives "   3   3 A9   trois". Number and frequency lie outside the
    // sorted columns 9 to 34, so they tell apart lines that the sort holds equal.
    return rjust(number, 4) + rjust(freq, 4) + type + tvr::padded(key, 4) + " " + form;
}

// One input with the order expected from it. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct SortCase {
    const char* name;
    std::vector<std::string> in;
    std::vector<std::string> out;
};

const SortCase kSorts[] = {
    {"analysed_then_r_then_s",
     {dic(1, 's', "", "*suj_1"), dic(2, 'r', "", "donc"), dic(3, 'a', "", "chat")},
     {dic(3, 'a', "", "chat"), dic(2, 'r', "", "donc"), dic(1, 's', "", "*suj_1")}},
    {"by_key_then_form_and_stable_when_equal",
     {dic(1, 'a', "B", "zebre"), dic(2, 'a', "A", "souris"), dic(3, 'a', "A", "chat"),
      dic(4, 'a', "A", "chat")},
     {dic(3, 'a', "A", "chat"), dic(4, 'a', "A", "chat"), dic(2, 'a', "A", "souris"),
      dic(1, 'a', "B", "zebre")}},
    {"level_nine_first_and_blank_level_last",
     {dic(1, ' ', "A", "un"), dic(2, ' ', "A1", "deux"), dic(3, ' ', "A9", "trois"),
      dic(4, ' ', "A4", "quatre")},
     {dic(3, ' ', "A9", "trois"), dic(4, ' ', "A4", "quatre"), dic(2, ' ', "A1", "deux"),
      dic(1, ' ', "A", "un")}},
    {"blank_key_after_letters_and_digits",
     {dic(1, 'a', "", "aa"), dic(2, 'a', "B", "bb"), dic(3, 'a', "0", "cc")},
     {dic(3, 'a', "0", "cc"), dic(2, 'a', "B", "bb"), dic(1, 'a', "", "aa")}},
    {"blank_line_dropped_and_long_line_cut",
     {"", tvr::padded(dic(1, 'a', "", "chat"), 45) + "colonnes au-dela de 45"},
     {dic(1, 'a', "", "chat")}},
};

class TridicbSort : public ::testing::TestWithParam<SortCase> {};

// Tridicb writes "A3_DICB" back over its own input, so a stage run again sorts lines already in
// order; the second call covers that. Comparing with plain dictionary lines also shows that the
// columns altered for the key are restored.
TEST_P(TridicbSort, OrdersTheLines) {
    const SortCase& c = GetParam();
    const std::vector<std::string> sorted = b1::sort_dictionary(c.in);
    EXPECT_EQ(sorted, c.out);
    EXPECT_EQ(b1::sort_dictionary(sorted), sorted);  // a second sort changes nothing
}

INSTANTIATE_TEST_SUITE_P(Cases, TridicbSort, ::testing::ValuesIn(kSorts),
                         [](const auto& info) { return std::string(info.param.name); });

class TridicbFiles : public ::testing::Test {
protected:
    StageSandbox box;

    // The run is prepared before each test because Tridicb takes its plan line and its trace from
    // the StageContext; a test that needs others replaces them afterwards.
    void SetUp() override { box.write_batch_run(); }

    // Tridicb run in the program folder: its lines, or the stop's message
    // and marker.
    std::vector<std::string> run(std::string* stop = nullptr, std::string* marker = nullptr) {
        // Stays empty when Tridicb stops, since the assignment below is then never made.
        std::vector<std::string> sorted;
        box.in_prog([&] {
            try {
                // Built inside the try, so that a stop raised while the context is set up is
                // reported like one raised by the sort.
                tvr::StageContext ctx = tvr::testing::stage_context("B1");
                sorted = b1::Tridicb(ctx);
            } catch (const StageStop& s) {
                // Written only on a stop. Without one the caller's strings keep what they held, so
                // a test that expects no stop must pass an empty string.
                if (stop) *stop = s.message();
                if (marker) *marker = s.marker();
            }
        });
        return sorted;
    }
};

TEST_F(TridicbFiles, RewritesA3DicbInSortedOrder) {
    const std::string path = box.corpus_folder() + "A3_DICB";
    box.write_lines(path, {dic(1, 's', "", "*suj_1"), dic(2, 'a', "", "chat")});
    const std::vector<std::string> sorted = run();
    EXPECT_EQ(sorted, (std::vector<std::string>{dic(2, 'a', "", "chat"), dic(1, 's', "", "*suj_1")}));
    EXPECT_EQ(box.read_lines(path), sorted);
    // The rename consumes the temporary file; one left here would mean that the sorted lines never
    // replaced the dictionary.
    EXPECT_FALSE(box.exists(path + ".tmp"));
}

TEST_F(TridicbFiles, LeavesTheDictionaryOfAnEarlierAnalysisAsItIs) {
    b12test::B1Fields f;
    // Folder '1' and suffix "121" in the plan line make dictionary_path choose "&&_1/C2_DICB.121"
    // instead of "A3_DICB".
    f.folder = '1';
    f.suffix = "121";
    box.set_par_line(b12test::b1_line(f));
    const std::string earlier = box.corpus_folder() + "&&_1/C2_DICB.121";
    // Columns beyond 45 hold the class counts of that analysis.
    const std::vector<std::string> lines = {tvr::padded(dic(1, ' ', "B5", "souris"), 45) + "  12   3   0",
                                            tvr::padded(dic(2, ' ', "A7", "chat"), 45) + "   4   9   1"};
    box.write_lines(earlier, lines);
    const std::vector<std::string> sorted = run();
    // The returned lines are cut to 45 columns and lose the class counts. Writing them back would
    // destroy those counts, which is why the file must still equal the full lines.
    EXPECT_EQ(sorted, (std::vector<std::string>{dic(2, ' ', "A7", "chat"), dic(1, ' ', "B5", "souris")}));
    EXPECT_EQ(box.read_lines(earlier), lines);
}

// Lines that Tvr_A3 never writes, or a count of lines other than the one it
// put in the trace: the dictionary is named before it is sorted or used,
// and left as it is.
TEST_F(TridicbFiles, StopsOnADictionaryTvrA3CouldNotHaveWritten) {
    const std::string path = box.corpus_folder() + "A3_DICB";
    const std::string again = " ; relancez l'analyse depuis l'étape A";
    // Already in sorted order, so the cases that do not stop write back the same three lines.
    const std::vector<std::string> good = {dic(1, 'a', "", "chat"), dic(2, 'a', "", "souris"),
                                           dic(3, 's', "", "*suj_1")};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> trace;  // besides the operation line
        std::string says;                // "" : no stop
    };
    // Read through the "$A35" label. It counts here only because no "A3_is" lies beside the
    // dictionary.
    const std::string traced3 = "$A35 Nombre de lignes de DICB    :    3";
    // Each damaged case breaks one rule and passes those checked before it. In the wide frequency,
    // columns 1 to 4 read 2 and columns 5 to 8 read 2147, both within range; only the digit "4" in
    // column 9, where the type belongs, gives it away.
    const Case cases[] = {
        {"as written", good, {traced3}, ""},
        {"without a count in the trace", good, {}, ""},
        {"a negative number", {dic(1, 'a', "", "chat"), dic(-32, 'a', "", "souris"), dic(3, 's', "", "*suj_1")},
         {}, "### Fichier endommagé : " + path + " (ligne 2 : numéro -32 hors de 1 à 3)" + again},
        {"a number beyond its lines", {dic(1, 'a', "", "chat"), dic(4, 'a', "", "souris"), dic(3, 's', "", "*suj_1")},
         {}, "### Fichier endommagé : " + path + " (ligne 2 : numéro 4 hors de 1 à 3)" + again},
        {"a negative frequency", {dic(1, 'a', "", "chat"), dic(2, 'a', "", "souris", -32), dic(3, 's', "", "*suj_1")},
         {}, "### Fichier endommagé : " + path + " (ligne 2 : fréquence -32 hors de 0 à 9999)" + again},
        {"a frequency too wide for its field",
         {dic(1, 'a', "", "chat"), "   22147483648a     souris", dic(3, 's', "", "*suj_1")}, {},
         "### Fichier endommagé : " + path + " (ligne 2 : la fréquence déborde sur le type)" + again},
        {"a line twice", {dic(1, 'a', "", "chat"), dic(2, 'a', "", "souris"), dic(2, 'a', "", "souris")}, {},
         "### Fichier endommagé : " + path + " (ligne 3 : numéro 2 déjà à la ligne 2)" + again},
        {"fewer lines than Tvr_A3 wrote", {dic(1, 'a', "", "chat"), dic(2, 'a', "", "souris")}, {traced3},
         "### Fichiers de deux analyses différentes : " + path + " (2 lignes) et " +
             box.path("TVR_t_essai.pl") + " (Tvr_A3 y a écrit 3 lignes)" + again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> trace = {tvr::testing::StageSandbox::operation_trace_line("B1")};
        trace.insert(trace.end(), c.trace.begin(), c.trace.end());
        // Renewed for each case, so that a count traced for one case does not reach the next.
        box.write_batch_run(trace);
        box.write_lines(path, c.lines);
        // Declared inside the loop because run leaves them alone when nothing stops; a message
        // from the previous case would otherwise look like a new one.
        std::string stop, marker;
        run(&stop, &marker);
        EXPECT_EQ(stop, b12test::cp(c.says));
        if (!c.says.empty()) {
            EXPECT_EQ(marker, "");  // the stage's own
            // The check comes before the sort and the rewrite, so a refused dictionary keeps its
            // lines and their order.
            EXPECT_EQ(box.read_lines(path), c.lines);
        }
    }
}

// With "A3_is" beside it, the dictionary is compared with the index of its
// forms, not with the trace: a count that a run of another plan left in the
// trace stops nothing, an index of another analysis does.
TEST_F(TridicbFiles, ComparesTheDictionaryWithTheIndexOfItsForms) {
    const std::string path = box.corpus_folder() + "A3_DICB";
    const std::string index = box.corpus_folder() + "A3_is";
    const std::string again = " ; relancez l'analyse depuis l'étape A";
    // Written once for all the cases: the lines are in sorted order, so a case that ends without a
    // stop rewrites them unchanged for the next.
    box.write_lines(path, {dic(1, 'a', "", "chat"), dic(2, 'a', "", "souris"), dic(3, 's', "", "*suj_1")});
    struct Case {
        const char* what;
        std::string index;  // "(20I5)": the count of forms, then the line of each
        std::string says;   // "" : no stop
    };
    // The dictionary has 3 lines. The index 4, 1, 2, 0, 3 describes four forms whose highest line
    // is 3, the 0 giving no line, so it agrees. The case of 25 forms checks that the values are
    // counted on across the end of a record.
    const Case cases[] = {
        {"the index agrees, the trace says 4 lines", "    4    1    2    0    3", ""},
        {"an index of 25 forms over two lines",
         "   25    1    1    1    1    1    1    1    1    1    1    1    1    1    1    1    1    1    1    1\r\n"
         "    1    1    2    2    3    0    0",
         ""},
        {"an index up to line 4", "    4    1    2    4    3",
         "### Fichiers de deux analyses différentes : " + path + " (3 lignes) et " + index +
             " (des formes à la ligne 4)" + again},
        {"an index up to line 2", "    3    1    2    2",
         "### Fichiers de deux analyses différentes : " + path + " (3 lignes) et " + index +
             " (des formes à la ligne 2)" + again},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The traced 4 disagrees with the 3 lines in every case, so the cases without a stop prove
        // that the trace is not consulted once the index is there.
        box.write_batch_run({tvr::testing::StageSandbox::operation_trace_line("B1"),
                             "$A35 Nombre de lignes de DICB    :    4"});
        box.write_file(index, c.index + "\r\n");
        std::string stop;
        run(&stop);
        EXPECT_EQ(stop, b12test::cp(c.says));
    }
}

TEST_F(TridicbFiles, StopsWithoutItsDictionaryOrWithTooManyLines) {
    std::string stop, marker;
    // No dictionary has been written yet, so this run stops before it opens a file.
    run(&stop, &marker);
    EXPECT_EQ(stop, "### TRIDICB: A3_DICB est introuvable !");
    EXPECT_EQ(marker, "SP#");

    // The sort takes 10000 lines: as many as the dictionary of an earlier
    // analysis may hold, one more than Tvr_A3 writes into "A3_DICB".
    std::vector<std::string> lines;
    for (int i = 1; i <= 10000; ++i) lines.push_back(dic(i, 'a', "", "f" + std::to_string(i)));
    b12test::B1Fields f;
    f.folder = '1';
    f.suffix = "121";
    box.set_par_line(b12test::b1_line(f));
    box.write_lines(box.corpus_folder() + "&&_1/C2_DICB.121", lines);
    // The message of the first run is still in the string, and a run without a stop would not
    // remove it.
    stop.clear();
    EXPECT_EQ(run(&stop).size(), 10000u);
    EXPECT_EQ(stop, "");
    // Default fields bring the plan back to "A3_DICB", to which the lower limit applies; the same
    // 10000 lines are now refused.
    box.set_par_line(b12test::b1_line(b12test::B1Fields{}));
    box.write_lines(box.corpus_folder() + "A3_DICB", lines);
    run(&stop, &marker);
    EXPECT_EQ(stop, b12test::cp("### Fichier endommagé : " + box.corpus_folder() +
                                "A3_DICB (10000 lignes, où Tvr_A3 en écrit 9999 au plus) ; relancez l'analyse "
                                "depuis l'étape A"));
    EXPECT_EQ(marker, "");

    // One line more is refused earlier: Tridicb hands the lines to the sort while still reading,
    // before the check of the reduced dictionary. Hence the sort's own message and the marker
    // "SP#".
    lines.push_back(dic(10001, 'a', "", "encore"));
    box.write_lines(box.corpus_folder() + "A3_DICB", lines);
    run(&stop, &marker);
    EXPECT_EQ(stop, b12test::cp("### TRIDICB: fichier à trier trop grand!"));
    EXPECT_EQ(marker, "SP#");
    EXPECT_EQ(box.read_lines(box.corpus_folder() + "A3_DICB").size(), 10001u);  // untouched
}

}  // namespace
