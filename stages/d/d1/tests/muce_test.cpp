// MUCE on the small corpus of the fixtures: "D1_UCE.", "D1_let.", the class
// files, "D1_voc." and the "$D11" trace lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "d1_fixtures.h"
#include "stages/common/datetime.h"
#include "stages/common/recio.h"
#include "stages/d/d1/muce.h"

namespace {

using d1test::cp;
using Lines = std::vector<std::string>;

class Muce : public ::testing::Test {
protected:
    d1test::D1Box d;
    d1::D1Tables t;
    std::string output;

    void SetUp() override {
        d.write_small_corpus();
        io::set_fixed_now(io::DateTime{{12, 3, 2026}, {14, 3, 7}});
    }
    void TearDown() override { io::set_fixed_now(std::nullopt); }

    int run() {
        return d.box.run_in_process(tvr::stage_info("D1"), [this](tvr::StageContext& ctx) {
            d1::MUCE(ctx, t);
            io::close(d1::units::kProf);
        });
    }
    std::string trace_d11() const {
        std::string out;
        for (const std::string& l : d.box.read_lines("TVR_t_essai.pl"))
            if (l.compare(0, 4, "$D11") == 0) out += l + "|";
        return out;
    }
};

TEST_F(Muce, WritesTheCorpusWithHeadersMarksAndClasses) {
    ASSERT_EQ(run(), 0) << d.box.verif();
    EXPECT_EQ(d.lines("D1_UCE.121"), (Lines{
                                         "   1 *37  *sexe_f *age_3 *K_1",
                                         "   1   1  12  le #chat #dort.",
                                         "   2   0   0  le chien mange os.",
                                         "   2 *38  *sexe_f *K_2",
                                         "   3   2   9  #chien #mange chats.",
                                         "   5   2   1  chat.",
                                     }));
    // Columns 1-4 of "D1_let." hold the u.c.e. during which the u.c.i. began.
    EXPECT_EQ(d.lines("D1_let.121"), (Lines{"   1 *37  *sexe_f *age_3 *K_1", "   3 *38  *sexe_f *K_2"}));
    // One line per marked occurrence: class, key digit, reduced form, form.
    EXPECT_EQ(d.lines("D1_voc.121"), (Lines{
                                         tvr::padded(" 15   1 chat", 39),
                                         tvr::padded(" 12   3 dort", 39),
                                         tvr::padded(" 24   2 chien", 39),
                                         tvr::padded(" 23   4 mange", 39),
                                     }));
    EXPECT_EQ(t.marked_total, 4);
    EXPECT_TRUE(d.box.exists(d.analysis("D1_Prof.121")));
}

TEST_F(Muce, ClassFilesHoldTheSelectedUnitsUnderTheirHeaders) {
    ASSERT_EQ(run(), 0) << d.box.verif();
    const std::string folder = d.box.analysis_folder();
    const Lines head = {" Date de l'analyse :12/ 3/26", " Nom du dossier :" + folder,
                        tvr::padded(" Suffixe de l'analyse : 121", 54)};
    Lines a = head;
    a.insert(a.end(),
             {cp(" Clé sélectionnée : A"), "  ", "   1 *37  *sexe_f *age_3", "   1  12  le #chat #dort."});
    EXPECT_EQ(d.lines("D1_UCE_A.121"), a);
    // U.c.i. 37 has no u.c.e. in class B: its header is not left there.
    Lines b = head;
    b.insert(b.end(),
             {cp(" Clé sélectionnée : B"), "  ", "   2 *38  *sexe_f", "   3   9  #chien #mange chats."});
    EXPECT_EQ(d.lines("D1_UCE_B.121"), b);
    // Class C received nothing: its file is deleted and has no trace line.
    EXPECT_FALSE(d.box.exists(d.analysis("D1_UCE_C.121")));
    const std::string suffix = tvr::padded("121", 30);
    EXPECT_EQ(trace_d11(), "$D11A" + suffix + "     1|$D11B" + suffix + "     1|");
}

TEST_F(Muce, ThresholdAndMinimumOfMarkedForms) {
    struct Case {
        int threshold, min_marked, nstc;
        bool a, b;
        // The count stands in the record that Tvr_B1 left in the analysis
        // folder, and the plan's trace holds another run's (3000).
        bool recorded = false;
    };
    const Case cases[] = {
        {5, 2, 0, true, true},        {10, 2, 0, true, false},  // chi2 9 is below 10
        {5, 3, 0, false, false},                                // two marked forms are not enough
        {0, 2, 25000, true, false},                             // computed: 25000 / 2000 = 12
        {0, 2, 3000, true, true},                               // 1 raised to 2
        {0, 2, 150000, false, false},                           // too large for its columns: 50
        {0, 2, 25000, true, false, true},                       // the analysis's count, not the trace's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threshold << " " << c.min_marked << " " << c.nstc);
        d.set_d1(c.threshold, c.min_marked);
        if (c.recorded)
            d.box.write_lines(d.analysis("B1_val"), {io::format("(a,i5)", "$B16 Nbre de s.t.c.    :", c.nstc)});
        if (c.nstc) d.set_nstc(c.recorded ? 3000 : c.nstc);
        t = d1::D1Tables{};
        ASSERT_EQ(run(), 0) << d.box.verif();
        EXPECT_EQ(d.box.exists(d.analysis("D1_UCE_A.121")), c.a);
        EXPECT_EQ(d.box.exists(d.analysis("D1_UCE_B.121")), c.b);
        d.box.write_lines("TVR_t_essai.pl", {tvr::testing::StageSandbox::operation_trace_line("D1")});
        d.box.remove(d.analysis("B1_val"));
    }
    EXPECT_EQ(d1::automatic_threshold(3000), 2);
    EXPECT_EQ(d1::automatic_threshold(25000), 12);
    EXPECT_EQ(d1::automatic_threshold(150000), 50);
    EXPECT_EQ(d1::automatic_threshold(99999), 49);
}

TEST_F(Muce, BlankSuffixWritesNothing) {
    d.set_par_line("C1   0");
    ASSERT_EQ(run(), 0) << d.box.verif();
    EXPECT_FALSE(d.box.exists(d.analysis("D1_UCE.")));
    EXPECT_FALSE(d.box.exists(d.analysis("D1_let.")));
}

TEST_F(Muce, StarredWordsEnterTheHeaderOnlyWhileTheyFit) {
    // Eleven starred words of 25 characters with their blank, then a short
    // one: the first ten fill the 250 characters, the others are left out.
    std::vector<std::string> forms = {"chat",    "chats",  "chien", "dort", "le",
                                      "*sexe_f", "*age_3", "mange", "os"};
    std::vector<int> uce_forms;
    for (int i = 0; i < 11; ++i) {
        forms.push_back(io::format("(a,i2.2)", "*variable_tres_longue_", i));
        uce_forms.push_back(19 + i);
    }
    forms.push_back("*z_1");
    uce_forms.push_back(30);
    uce_forms.push_back(10);
    d.write_dico(forms);
    std::vector<int> is = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 3, 5, 6, 7, 4, 8};
    is.resize(30, 6);
    d.write_is(is);
    const std::vector<d1test::Uce> uces = {{1, 37, 1, 1, 1, 12, uce_forms}};
    d.write_donn(uces);
    d.write_tuce("AB", uces);
    ASSERT_EQ(run(), 0) << d.box.verif();
    const Lines lines = d.lines("D1_UCE.121");
    ASSERT_EQ(lines.size(), 2u);
    std::string expected = "   1 *37 ";
    for (int i = 0; i < 10; ++i) expected += io::format("(a,i2.2)", " *variable_tres_longue_", i);
    EXPECT_EQ(lines[0], expected + " *K_1");
    EXPECT_EQ(lines[1], "   1   1  12  #chat");
}

TEST_F(Muce, LoneSignIsWrittenAsABlankAndLongTextsContinue) {
    std::vector<int> long_forms;
    for (int i = 0; i < 1500; ++i) long_forms.push_back(12);  // " chien", 6 characters each
    const std::vector<d1test::Uce> uces = {{1, 37, 1, 1, 1, 12, {7}}, {2, 37, 1, 1, 1, 12, long_forms}};
    d.write_donn(uces);
    d.write_tuce("AB", uces);
    ASSERT_EQ(run(), 0) << d.box.verif();
    const Lines lines = d.lines("D1_UCE.121");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "   1   1  12  ");
    EXPECT_EQ(lines[2].size(), 5013u);
    EXPECT_EQ(lines[3].size(), 4000u);
}

struct StopCase {
    const char* what;
    std::function<void(d1test::D1Box&)> change;
    const char* message;
    // Files of the analysis folder that the stop names after its message,
    // with the step to run again.
    std::vector<const char*> files = {};
    char step = 0;
};

TEST_F(Muce, Stops) {
    const StopCase cases[] = {
        {"B1_donn missing", [](d1test::D1Box& b) { b.box.remove(b.analysis("B1_donn")); },
         "### D1: B1_donn est introuvable..."},
        {"C2_DICB missing", [](d1test::D1Box& b) { b.box.remove(b.analysis("C2_DICB.121")); },
         "### D1: Le fichier C2_DICB.121 est introuvable"},
        {"B1_is missing", [](d1test::D1Box& b) { b.box.remove(b.analysis("B1_is")); },
         "### D1: Le fichier B1_is est introuvable"},
        {"C2_TUCE missing", [](d1test::D1Box& b) { b.box.remove(b.analysis("C2_TUCE.121")); },
         "### D1: Le fichier C2_TUCE.121 est introuvable"},
        // Never read as empty: the units would be written without their text
        // or their class.
        {"C2_TUCI missing", [](d1test::D1Box& b) { b.box.remove(b.analysis("C2_TUCI.121")); },
         "### D1: Le fichier C2_TUCI.121 est introuvable"},
        {"A2_DICO missing", [](d1test::D1Box& b) { b.box.remove(b.box.corpus_folder() + "A2_DICO"); },
         "### D1: Le fichier A2_DICO est introuvable"},
        {"u.c.e. without forms",
         [](d1test::D1Box& b) {
             b.write_donn({{1, 37, 1, 1, 1, 12, {}}});
         },
         "### D1: MUCE: stop car kz =0 !"},
        {"C2_TUCE ahead of B1_donn",
         [](d1test::D1Box& b) {
             b.write_donn({{2, 37, 1, 1, 1, 12, {10}}});
         },
         "### D1: MUCE : nuce < nuce2",
         {"B1_donn", "C2_TUCE.121"},
         'B'},
        {"C2_TUCI too short", [](d1test::D1Box& b) { b.write_tuci({1}); },
         "### D1:MUCE : Fin de fichier anormale", {"C2_TUCI.121"}, 'C'},
        {"form above 50000",
         [](d1test::D1Box& b) {
             b.box.write_lines(b.box.corpus_folder() + "A2_DICO", {io::format("(I5,31X,A)", 60000, "x")});
         },
         "### D1: MUCE : nl > 50000"},
        {"reduced form above 3000",
         [](d1test::D1Box& b) {
             b.write_dicb({{3001, ' ', "A5  ", "x", {}}});
         },
         "### D1: MUCE : C2_DICB : numéro de racine > 3000"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        d1test::D1Box box;
        box.write_small_corpus();
        c.change(box);
        d1::D1Tables tables;
        EXPECT_EQ(box.box.run_in_process(tvr::stage_info("D1"),
                                         [&](tvr::StageContext& ctx) { d1::MUCE(ctx, tables); }),
                  1);
        const std::string marker =
            std::string(c.message).find("Le fichier") != std::string::npos ? "SP#" : "D1#";
        std::string message = cp(c.message);
        for (std::size_t i = 0; i < c.files.size(); ++i)
            message += (i == 0 ? " : " : " et ") + box.analysis(c.files[i]);
        if (c.step != 0) message += cp(" ; relancez l'analyse depuis l'étape ") + c.step;
        EXPECT_TRUE(tvr::testing::run_stopped_with(box.box, message.c_str(), marker));
    }
}

// A u.c.e. text has no length of its own: one of more than 10 000
// characters is marked and written like any other.
TEST(MuceText, ATextOfAnyLengthIsKept) {
    d1test::D1Box box;
    box.write_small_corpus();
    const std::vector<d1test::Uce> uces = {{1, 37, 1, 1, 1, 12, std::vector<int>(1700, 12)}};
    box.write_donn(uces);
    box.write_tuce("AB", uces);
    d1::D1Tables tables;
    EXPECT_EQ(box.box.run_in_process(tvr::stage_info("D1"), [&](tvr::StageContext& ctx) { d1::MUCE(ctx, tables); }),
              0)
        << box.box.verif();
}

// A record of "B1_donn" with a malformed field stops the stage as the
// layout "(20I5)" reading it does, naming the file; the records before it
// are written.
TEST(MuceDonn, AMalformedFieldStopsWithTheMessageOfItsLayout) {
    d1test::D1Box box;
    box.write_small_corpus();
    const std::string donn = box.box.read_file(box.analysis("B1_donn"));
    const std::size_t second = donn.find('\n', donn.find('\n') + 1) + 1;
    ASSERT_LT(second, donn.size());
    std::string bad = donn;
    bad.replace(second + 3, 1, "x");  // the last column but one of the second u.c.e.'s ordinal
    box.box.write_file(box.analysis("B1_donn"), bad);
    d1::D1Tables tables;
    EXPECT_EQ(
        box.box.run_in_process(tvr::stage_info("D1"), [&](tvr::StageContext& ctx) { d1::MUCE(ctx, tables); }),
        1);
    const std::string message = box.box.stop_message();
    EXPECT_NE(message.find("B1_donn"), std::string::npos) << message;
    EXPECT_TRUE(tvr::testing::run_stopped_with(box.box, nullptr, "D1#")) << message;
}

}  // namespace

// A dictionary of forms of another analysis, with fewer or more forms than
// the index of forms counts: both files are named, and step A, which
// writes the dictionary, is the one to run again.
TEST(MuceForms, ADictionaryOfFormsOfAnotherCountNamesBothFilesAndStepA) {
    struct Case {
        const char* what;
        std::vector<std::string> forms;  // from form 10 on
        int count;
    };
    const Case cases[] = {
        {"one form fewer", {"chat", "chats", "chien", "dort", "le", "*sexe_f", "*age_3", "mange"}, 17},
        {"one form more, from a larger analysis",
         {"chat", "chats", "chien", "dort", "le", "*sexe_f", "*age_3", "mange", "os", "pain"},
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d1test::D1Box box;
        box.write_small_corpus();
        box.write_dico(c.forms);
        d1::D1Tables tables;
        EXPECT_EQ(box.box.run_in_process(tvr::stage_info("D1"),
                                         [&](tvr::StageContext& ctx) { d1::MUCE(ctx, tables); }),
                  1);
        const std::string message = "### Fichiers de deux analyses différentes : " + box.box.corpus_folder() +
                                    "A2_DICO (" + std::to_string(c.count) + " formes) et " +
                                    box.analysis("B1_is") +
                                    " (18 formes) ; relancez l'analyse depuis l'étape A";
        EXPECT_TRUE(tvr::testing::run_stopped_with(box.box, cp(message).c_str(), "D1#"));
    }
}
