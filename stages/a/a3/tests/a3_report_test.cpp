// Tvr_A3 through the stage frame: the report section (the key list as the
// editor's summary finds it, the counts) and the trace lines "$A30" to
// "$A36".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stages/a/a3/dicb.h"
#include "stages/a/a3/tests/a3_fixtures.h"
#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/testing/stage_testing.h"

namespace {

using a3test::dico;
using tvr::padded;
using tvr::testing::rjust;

class A3Report : public ::testing::Test {
protected:
    void SetUp() override {
        box.write_np("essai.pl");
        box.write_standard_plan();
        std::vector<std::string> plan = box.standard_plan_lines();
        for (std::string& l : plan)
            if (l.compare(0, 2, "A3") == 0) l = "A3   1   1   0";
        box.write_par(tvr::testing::StageSandbox::par_lines(plan));
        box.write_lines("TVR/TVR_CLE",
                        tvr::testing::cp_lines({"  1 Formes non reconnues", "N 1 Noms", "V 2 Verbes",
                                                "1 0 Articles", "$", "X 1 Après la fin"}));
        box.write_lines(
            box.corpus_folder() + "A2_DICO",
            {dico(12, 4, ' ', 'N', "chat+"), dico(10, 2, 'a', ' ', "chant+"), dico(11, 5, 'a', ' ', "chant+"),
             dico(13, 1, 'a', ' ', "souris"), dico(14, 9, 'r', '1', "le"), dico(16, 3, ' ', 'V', "all+er"),
             dico(15, 7, 's', ' ', "*suj_1"), dico(3, 9, 'z', ' ', "P_?")});
    }

    std::vector<std::string> utf8_lines(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& l : box.read_lines(name)) out.push_back(cp1252::to_utf8(l));
        return out;
    }

    tvr::testing::StageSandbox box;
};

TEST_F(A3Report, TheKeyListThenTheCountsOfTheDictionary) {
    ASSERT_EQ(box.run_in_process(tvr::stage_info("A3"), a3::work), 0) << box.verif();
    const std::vector<std::string> report = utf8_lines(box.corpus_folder() + "RAPPORT");
    const std::string title = " A3 : Liste des clés et valeurs d'analyse (TVR_CLE) :";
    const auto at = std::find(report.begin(), report.end(), title);
    ASSERT_NE(at, report.end());
    const std::vector<std::string> section(at, report.end());
    // Title, dashes, a blank line, then one line per key up to "$".
    const std::vector<std::string> expected = {
        title,
        " " + std::string(52, '-'),
        "  ",
        padded("   1 Formes non reconnues", 65),
        padded(" N 1 Noms", 65),
        padded(" V 2 Verbes", 65),
        padded(" 1 0 Articles", 65),
        "  ",
        " A34 : Fréquence maximale d'un mot analysé   :" + rjust(3000, 12),
        "  ",
        "  ",
        " Nombre de mots analysés                     :" + rjust(3, 12),
        " Nombre de mots supplémentaires de type \"r\"  :" + rjust(1, 12),
        " Nombre de mots supplémentaires de type \"s\"  :" + rjust(1, 12),
        " Nombre d'occurrences retenues               :" + rjust(15, 12),
        " Moyenne par mot                             :        3.500000",
        " Nombre d'occurrences analysables (fréq.> 3) :" + rjust(11, 12) + " soit       78.57143%",
        " Nombre d'occurrences supplémentaires        :" + rjust(3, 12),
        " Nombre d'occurrences hors fenêtre fréquence :" + rjust(1, 12),
    };
    EXPECT_EQ(section, expected);

    const std::vector<std::string> trace = utf8_lines("TVR_t_essai.pl");
    const auto a30 = std::find(trace.begin(), trace.end(), "$A30 Freqm FreqS :   1   1");
    ASSERT_NE(a30, trace.end());
    EXPECT_EQ(std::vector<std::string>(a30, trace.end()), (std::vector<std::string>{
                                                              "$A30 Freqm FreqS :   1   1",
                                                              "$A31 Nombre de mots analyses     :    3",
                                                              "$A32 Nombre de mots sup type \"r\" :    1",
                                                              "$A33 Nombre total de mots        :    4",
                                                              "$A34 Nombre de mots sup type \"s\" :    1",
                                                              "$A35 Nombre de lignes de DICB    :    5",
                                                              "$A36 Nombre d'occurrences anal.  :      11",
                                                          }));
}

// A key list without its closing "$" was cut (by a disk that was full, an
// editor that saved a part): its keys after the cut would silently count
// as rejected. The stage names the file, whether the set's or the user's
// copy in the corpus folder, and writes no dictionary.
TEST_F(A3Report, AKeyListWithoutItsClosingDollarLineStopsTheStage) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> lines;
    };
    // The set's list is named from the program folder, the stage's own.
    const std::string own = box.corpus_folder() + "Tvr_cle";
    const Case cases[] = {
        {"cut after its second line", "TVR/TVR_CLE", {"  1 Formes non reconnues", "N 1 Noms"}},
        {"its first line only", "TVR/TVR_CLE", {"  1 Formes non reconnues"}},
        {"the user's copy, cut inside a line", own, {"  1 Formes non reconnues", "N 1 No"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes;
        for (const std::string& l : c.lines) bytes += l + "\r\n";
        if (c.file == own) bytes.resize(bytes.size() - 2);  // as an editor saves it
        box.write_file(c.file, bytes);
        box.remove("A3#");
        EXPECT_EQ(box.run_in_process(tvr::stage_info("A3"), a3::work), 1);
        // The corpus folder's copy is named with what makes it whole.
        const std::string mend =
            c.file == own ? " ; refaites-la par « Initialiser » puis « Ok » dans « Modification des clés catégorielles »"
                          : "";
        EXPECT_EQ(box.stop_message(), cp1252::from_source("### Fichier endommagé : " + c.file +
                                                          " (coupé : la liste des clés n'a pas sa ligne finale \"$\"" +
                                                          mend + ")"));
        EXPECT_FALSE(box.exists(box.corpus_folder() + "A3_DICB"));
        box.remove(own);
    }
}

}  // namespace
