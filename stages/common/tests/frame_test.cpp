// The stage frame and the routines of the control files, the trace file and
// the report, run in-process in a temporary program folder.
#include "stages/common/datetime.h"
#include "stages/common/protocol.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"
#include "stages/common/stop.h"
#include "stages/common/testing/stage_testing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tvr::padded;
using tvr::testing::crlf;
using tvr::testing::StageSandbox;

// Fixture for the tests that need a program folder. Each test gets its own StageSandbox in box and
// a fixed clock, so dates, elapsed times and whole file contents can be compared byte for byte.
class FrameTest : public ::testing::Test {
protected:
    // Stands for 12 March 2026, 14:03:07. The operation records below therefore read "12/ 3/26
    // Heure: 14:03:07", and a stage that starts and ends on this clock reports 0 h 0 mn 0 s.
    void SetUp() override { io::set_fixed_now(io::DateTime{{12, 3, 2026}, {14, 3, 7}}); }
    // The fixed time outlives the fixture object, so it is cleared here; otherwise a later test in
    // the same process would still see it.
    void TearDown() override { io::set_fixed_now(std::nullopt); }

    // A program folder ready for a stage of step B: plan, "TVR_NP",
    // "TVR_PAR", the markers of the stage before.
    void prepare() {
        box.write_batch_run();
        // "lancement$" and "A3$" are the two markers that a successful B1 deletes. "TVR_verif"
        // starts with the success status, so a test of a stop has to see it replaced.
        box.write_file("lancement$", "");
        box.write_file("A3$", "");
        box.write_file("TVR_verif", "noproblem$\r\n");
    }

    StageSandbox box;
};

TEST_F(FrameTest, SuccessDeletesMarkersRecordsTheOperationAndEndsWithItsMarker) {
    prepare();
    std::string seen_folder;
    // run_in_process runs the given work inside the frame of the named stage and returns the exit
    // status: 0 on success, 1 after any of the failures tried in this file.
    const int status = box.run_in_process(tvr::stage_info("B1"), [&](tvr::StageContext& ctx) {
        EXPECT_TRUE(ctx.batch());
        EXPECT_EQ(ctx.plan_name(), "essai.pl");
        seen_folder = ctx.analysis_folder();
        EXPECT_EQ(ctx.corpus_folder(), box.corpus_folder());
        EXPECT_EQ(ctx.corpus_file(), "corpus.txt");
        // The parameter line comes with its two-character key blanked, not cut off, so the numbers
        // keep their columns. The same line stands with "B1" in front in the plan checked below.
        EXPECT_EQ(ctx.line(), padded("  " + std::string("   0   4   0   1   1   0   1   1   0"), 60));
        // The key is given without "$". The trace line gets "$B16", the value right-aligned in six
        // columns ("    12"), a blank and the label.
        ctx.put("B16", 12, "Nombre de s.t.c.");
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen_folder, box.analysis_folder('0'));
    EXPECT_FALSE(box.exists("lancement$"));
    EXPECT_FALSE(box.exists("A3$"));
    EXPECT_TRUE(box.exists("B1$"));
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_EQ(box.read_file("TVR_t_essai.pl"),
              crlf({"$B1 -------------------12/ 3/26 Heure: 14:03:07", "$B16    12 Nombre de s.t.c."}));

    // The size is asserted first because the checks count from both ends: the banner at the start,
    // the closing lines at the end. What lies between them is left open.
    const auto out = box.read_lines("output_from_tavelor");
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[1], " *****************");
    EXPECT_EQ(out[2], " * Opération B1  *");
    EXPECT_EQ(out[out.size() - 2], "+++ Fin de l'opération B1 +++");
    EXPECT_EQ(out.back(), " Temps d'execution :   0 h   0 mn   0 s");

    // The plan gets "TVR_PAR" back without the analysis folder.
    const auto plan = box.read_lines("essai.pl");
    ASSERT_EQ(plan.size(), 23u);
    EXPECT_EQ(plan[0], padded(box.corpus_folder(), 255));
    EXPECT_EQ(plan[1], padded("corpus.txt", 255));
    EXPECT_EQ(plan[12], padded("B1   0   4   0   1   1   0   1   1   0", 60));
}

TEST_F(FrameTest, StopWritesTheStatusThenTheFailureMarker) {
    prepare();
    // The earlier status is longer than the new one, in its first line and in its number of lines.
    // If the stop wrote over it without truncating, the rest of the old text would show in the
    // exact comparison below.
    box.write_file("TVR_verif", "noproblem$ and a longer earlier text\r\nsecond\r\nthird\r\n");
    const int status = box.run_in_process(
        tvr::stage_info("B1"), [](tvr::StageContext& ctx) { ctx.stop("### B1: Moins de 5 u.c.e. !"); });
    // A stop leaves "B1#" and no "B1$", so the two outcomes can be told apart by the markers
    // alone. The same two lines go to the status file and to the end of the screen output.
    EXPECT_EQ(status, 1);
    EXPECT_EQ(box.verif(), "### ARRET DU PROGRAMME ###\r\n### B1: Moins de 5 u.c.e. !\r\n");
    EXPECT_TRUE(box.exists("B1#"));
    EXPECT_FALSE(box.exists("B1$"));
    const auto out = box.read_lines("output_from_tavelor");
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[out.size() - 2], "### ARRET DU PROGRAMME ###");
    EXPECT_EQ(out.back(), "### B1: Moins de 5 u.c.e. !");
}

TEST_F(FrameTest, EveryFailureEndsWithAMarkerAndAMessage) {
    // One way for the work to fail: the stage it runs in, the second line expected in "TVR_verif",
    // and the failure marker expected in the program folder.
    struct Case {
        const char* name;
        const char* stage;
        std::function<void(tvr::StageContext&)> work;
        std::string message;
        std::string marker;
    };
    // A StageStop keeps its own message, while other exceptions are reported as "erreur
    // inattendue" with the stage name, and with what() in parentheses if there is one. Accents are
    // expected as one byte, \xE9. That literal is split after the escape because the following "e"
    // is a hexadecimal digit and would be read as part of it.
    const Case cases[] = {
        {"shared routine", "C2", [](tvr::StageContext&) { tvr::NOM_DOS("X9"); },
         "### NOM_DOS : Erreur dans la lecture du plan", "SP#"},
        {"stop with an accented literal", "A1",
         [](tvr::StageContext& ctx) { ctx.stop("### A1: Ligne étoilée vide !"); },
         "### A1: Ligne \xE9toil\xE9"
         "e vide !",
         "A1#"},
        {"std::exception", "B2", [](tvr::StageContext&) { throw std::runtime_error("boom"); },
         "### B2 : erreur inattendue (boom)", "B2#"},
        {"anything thrown", "D3", [](tvr::StageContext&) { throw 42; }, "### D3 : erreur inattendue", "D3#"},
        {"a stop without marker takes the stage's", "B3",
         [](tvr::StageContext&) { throw StageStop("### Fin de fichier"); }, "### Fin de fichier", "B3#"},
        {"Tvr_D23 has only SP#", "D23", [](tvr::StageContext&) { throw std::logic_error("x"); },
         "### D23 : erreur inattendue (x)", "SP#"},
    };
    for (const auto& c : cases) {
        // A fresh sandbox for each case, since two of them expect "SP#": a marker left by the
        // first would let the other pass without having written its own.
        StageSandbox fresh;
        fresh.write_np("essai.pl");
        fresh.write_standard_par();
        EXPECT_EQ(fresh.run_in_process(tvr::stage_info(c.stage), c.work), 1) << c.name;
        EXPECT_EQ(fresh.verif(), "### ARRET DU PROGRAMME ###\r\n" + c.message + "\r\n") << c.name;
        EXPECT_TRUE(fresh.exists(c.marker)) << c.name;
    }
}

TEST_F(FrameTest, MissingNpEndsWithTheFailureMarker) {
    // prepare() is not called and the work does nothing, so the failure comes from the frame
    // itself. It still has to leave the marker of the stage asked for.
    const int status = box.run_in_process(tvr::stage_info("A1"), [](tvr::StageContext&) {});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(box.exists("A1#"));
    EXPECT_EQ(box.read_lines("TVR_verif").front(), "### ARRET DU PROGRAMME ###");
}

TEST_F(FrameTest, StagesWithoutOperationRecordOrPlanCopy) {
    prepare();
    // Kept to show that D5 leaves the plan byte for byte as it was. D5 still deletes the marker
    // before it and writes its own; only the operation record and the plan copy are left out.
    const auto before = box.read_file("essai.pl");
    box.write_file("D4$", "");
    EXPECT_EQ(box.run_in_process(tvr::stage_info("D5"), [](tvr::StageContext&) {}), 0);
    EXPECT_FALSE(box.exists("TVR_t_essai.pl"));
    EXPECT_EQ(box.read_file("essai.pl"), before);
    EXPECT_FALSE(box.exists("D4$"));
    EXPECT_TRUE(box.exists("D5$"));
}

// ------------------------------------------------------------------ NOM_DOS

TEST_F(FrameTest, NomDosReadsTheFolderLineAndTheKeyLine) {
    // The folder line holds the corpus folder followed by the analysis folder's own part:
    // "/Corpus/a/" is 10 characters and "&&_0/" adds 5, hence the lengths 10 and 15. Two "C1"
    // lines are given to show that the first one is taken.
    box.write_par({padded("/Corpus/a/&&_0/", 255), padded("corpus.txt", 255), padded("B1   0   4", 60),
                   padded("C1   0   121", 60), padded("C1   9   999", 60)});
    box.in_prog([&] {
        const tvr::ParLine p = tvr::NOM_DOS("C1");
        EXPECT_EQ(p.corpus_len, 10);
        EXPECT_EQ(p.analysis_len, 15);
        EXPECT_EQ(p.corpus_folder(), "/Corpus/a/");
        EXPECT_EQ(p.analysis_folder(), "/Corpus/a/&&_0/");
        EXPECT_EQ(p.corpus_file_name(), "corpus.txt");
        EXPECT_EQ(p.line, padded("     0   121", 60));  // the first "C1" line, key blanked
    });
}

TEST_F(FrameTest, NomDosTakesFolderNamesWithSingleBlanksAndLongPaths) {
    // The folder is 35 + 150 + 1 = 186 characters long, 191 with "&&_0/". It fits the 255 columns
    // of a folder line but would not survive a cut at the 60 of a key line.
    const std::string long_folder = "/home/utilisateur/Analyses Tavelor/" + std::string(150, 'x') + "/";
    struct Case {
        std::vector<std::string> par;
        std::string corpus;
    };
    // The first case also puts a blank line before the folder line, which must be skipped, and has
    // two blanks in a row inside the name, which must not end it.
    const Case cases[] = {
        {{"  ", padded("/mes  corpus/&&_0/", 255), padded("c.txt", 255), padded("A1   1", 60)},
         "/mes  corpus/"},
        {{padded("/a b/c/&&_0/", 255), padded("c.txt", 255), padded("A1   1", 60)}, "/a b/c/"},
        {{padded(long_folder + "&&_0/", 255), padded("c.txt", 255), padded("A1   1", 60)}, long_folder},
    };
    for (const auto& c : cases) {
        box.write_par(c.par);
        box.in_prog([&] { EXPECT_EQ(tvr::NOM_DOS("A1").corpus_folder(), c.corpus); });
    }
}

TEST_F(FrameTest, NomDosStops) {
    struct Case {
        const char* name;
        std::vector<std::string> par;  // empty: no "TVR_PAR"
        std::string message;
    };
    // Reading problems and a bad folder name have different messages but share the marker "SP#".
    // In the last case the corpus folder is only "/", which is refused as too short even though
    // the key line is there.
    const Case cases[] = {
        {"missing", {}, "### NOM_DOS : TVR_PAR est introuvable!"},
        {"no key line",
         {padded("/c/&&_0/", 60), "c.txt", "B1   1"},
         "### NOM_DOS : Erreur dans la lecture du plan"},
        {"only blank lines", {"  ", " x"}, "### NOM_DOS : Erreur dans la lecture du plan"},
        {"corpus folder too short",
         {padded("/&&_0/", 60), "c.txt", "A1   1"},
         "### NOM_DOS : Erreur dans le nom du dossier"},
    };
    for (const auto& c : cases) {
        // The file of the previous case is removed first, because a case with an empty par must
        // run without "TVR_PAR".
        box.remove("TVR_PAR");
        if (!c.par.empty()) box.write_par(c.par);
        box.in_prog(
            [&] { EXPECT_STAGE_STOP(tvr::NOM_DOS("A1"), std::string_view(c.message), "SP#") << c.name; });
    }
}

// ------------------------------------------------------------- trace file

TEST_F(FrameTest, TraceValuesArePutAndFetchedByKey) {
    box.write_np("essai.pl");
    // The form of the key selects what S_VAL does in the calls below: with "$" it fetches a line,
    // without it appends a value, and blank it opens the file for the caller.
    box.write_lines("TVR_t_essai.pl", {"$A1 -------------------12/ 3/26 Heure: 14:03:07",
                                       "$A2  2 a line that begins with $A2 and a blank", "$A247  1234 first",
                                       "$A24   99 second"});
    box.in_prog([&] {
        std::string text(60, ' ');
        // The key is compared as a prefix and the first match wins: "$A24" finds "$A247  1234
        // first" before the line "$A24   99 second". The whole line is returned, padded to 60, not
        // just the number.
        tvr::S_VAL("$A24", text, 0);
        EXPECT_EQ(text, padded("$A247  1234 first", 60));

        // A key that is not found is no error: the text comes back blank and the caller has to
        // test for that.
        std::string absent(60, ' ');
        tvr::S_VAL("$C22", absent, 0);
        EXPECT_EQ(absent, std::string(60, ' '));

        tvr::S_VAL("A13", "Nombre de S.T.C.", 412);
    });
    auto lines = box.read_lines("TVR_t_essai.pl");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.back(), "$A13   412 Nombre de S.T.C.");

    // A blank key leaves the trace file open at its end for the caller.
    box.in_prog([&] {
        std::string label = "Ouverture de TVR_PAR (84)";
        tvr::S_VAL("  ", label, 0);
        // The caller now owns unit 84 and must end and close it. The format gives each number
        // eight columns, so 1500 and 40 become "    1500" and "      40", unlike the six columns
        // S_VAL uses for its own value.
        io::write(84, "(a,2i8,a)", "$A20", 1500, 40, " Nbre d'occ./ Nbre segm.");
        io::endfile(84);
        io::close(84);
    });
    lines = box.read_lines("TVR_t_essai.pl");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "$A13   412 Nombre de S.T.C.");
    EXPECT_EQ(lines[5], "$A20    1500      40 Nbre d'occ./ Nbre segm.");
}

// A value that step B hands on is read from the record that Tvr_B1 left in
// the analysis folder, whichever plan runs the reader: a plan without the
// trace line, or with another run's, reads the analysis's value. The record
// is judged as every result (a damaged one stops the reader); an analysis
// made before the records were kept is read from the plan's trace.
TEST_F(FrameTest, HandedValuesAreReadFromTheRecordOfTheStepThatMadeThem) {
    prepare();
    // The plan's trace says 99 and the record will say 12, so the value read shows which of the
    // two was used.
    box.write_lines("TVR_t_essai.pl", {"$B17 Nbre fa / u.c.e.  :   99"});
    const std::string record = box.analysis_folder('0') + "B1_val";
    ASSERT_EQ(box.run_in_process(tvr::stage_info("A1"), [](tvr::StageContext&) {}), 0);
    ASSERT_EQ(box.run_in_process(tvr::stage_info("B1"),
                                 [&](tvr::StageContext&) {
                                     // The blank key opens the trace at its end. The lines added
                                     // to handed must go in while it is open, because they reach
                                     // the trace as well as the record; the trace is closed before
                                     // the record is saved.
                                     tvr::S_VAL("    ", "$B1", 0);
                                     tvr::HandedLines handed;
                                     handed.add("$B16 Nbre de s.t.c.    :  412");
                                     handed.add("$B17 Nbre fa / u.c.e.  :   12");
                                     io::endfile(tvr::units::kTrace);
                                     io::close(tvr::units::kTrace);
                                     handed.save(record);
                                 }),
              0);
    // Written while the table of seals stood (Tvr_A1 began it): its first
    // line says so.
    EXPECT_EQ(box.read_file(record),
              crlf({"$SCEAUX", "$B16 Nbre de s.t.c.    :  412", "$B17 Nbre fa / u.c.e.  :   12"}));
    const auto trace = box.read_lines("TVR_t_essai.pl");
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.back(), "$B17 Nbre fa / u.c.e.  :   12");

    struct Case {
        const char* plan;
        const char* key;
        std::string line;
    };
    // The first case runs under a plan that did not make the value, the second under the one that
    // did. The third asks for a key the record lacks: the stage still succeeds and gets 60 blanks.
    for (const Case& c : {Case{"autre.pl", "$B17", padded("$B17 Nbre fa / u.c.e.  :   12", 60)},
                          Case{"essai.pl", "$B16", padded("$B16 Nbre de s.t.c.    :  412", 60)},
                          Case{"autre.pl", "$B1A", std::string(60, ' ')}}) {
        box.write_np(c.plan);
        std::string read;
        EXPECT_EQ(box.run_in_process(tvr::stage_info("B2"),
                                     [&](tvr::StageContext& ctx) { read = ctx.handed(record, c.key); }),
                  0)
            << c.key;
        EXPECT_EQ(read, c.line) << c.plan << " " << c.key;
    }
    // The report is kept per corpus folder, so the notes of runs under both plans are found in it:
    // one for a value taken over, one for a key that was not there.
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find(" Valeur reprise de B1_val : $B17 Nbre fa / u.c.e.  :   12\r\n"), std::string::npos);
    EXPECT_NE(report.find(" Aucune valeur $B1A dans B1_val\r\n"), std::string::npos);

    // The record is replaced behind the stages' back, with 13 for 12 and no "$SCEAUX" line. The
    // reader must stop and name the record, not return 13 or fall back to the trace.
    box.write_file(record, "$B17 Nbre fa / u.c.e.  :   13\r\n");
    EXPECT_EQ(box.run_in_process(tvr::stage_info("B2"),
                                 [&](tvr::StageContext& ctx) { ctx.handed(record, "$B17"); }),
              1);
    EXPECT_NE(box.stop_message().find("B1_val"), std::string::npos) << box.stop_message();

    // Without the record or its seal: the plan's trace.
    box.remove(record);
    box.remove(box.corpus_folder() + std::string(tvr::protocol::results::kSeals));
    box.write_np("essai.pl");
    std::string read;
    EXPECT_EQ(box.run_in_process(tvr::stage_info("B2"),
                                 [&](tvr::StageContext& ctx) { read = ctx.handed(record, "$B17"); }),
              0);
    // The trace now holds two "$B17" lines, 99 from the start of this test and 12 added by B1. The
    // first match wins, so 99 is read.
    EXPECT_EQ(read, padded("$B17 Nbre fa / u.c.e.  :   99", 60));
}

TEST_F(FrameTest, OperationRecordAndBanner) {
    box.write_np("essai.pl");
    box.in_prog([&] {
        io::redirect_console(box.path("console"));
        // The key is four characters wide, so the dashes after "$A1 " and "$FIN" start in the same
        // column. Both calls add a line to the trace, but only the operation shows a banner on the
        // screen.
        tvr::S_OPER("$A1 ");
        tvr::S_OPER("$FIN");
        io::close(io::Console);
    });
    EXPECT_EQ(box.read_file("TVR_t_essai.pl"), crlf({"$A1 -------------------12/ 3/26 Heure: 14:03:07",
                                                     "$FIN-------------------12/ 3/26 Heure: 14:03:07"}));
    EXPECT_EQ(box.read_file("console"),
              crlf({"  ", " *****************", " * Opération A1  *", " *****************", "  "}));
}

// The screen lines are buffered: a question must show before the answer is
// awaited, whether it went to unit 6 or to the default unit.
TEST_F(FrameTest, AKeyboardReadFirstShowsTheWaitingScreenLines) {
    box.in_prog([&] {
        io::redirect_console(box.path("console"));
        io::write(io::Console, "(a)", "Votre choix ?");
        EXPECT_EQ(box.read_file("console"), "");  // still in the buffer
        // The typed answer is a local stream, so set_keyboard(nullptr) must follow before it goes
        // out of scope, or the keyboard would keep a dangling pointer.
        std::istringstream typed("2\n");
        tvr::set_keyboard(&typed);
        std::string answer;
        std::getline(tvr::keyboard(), answer);
        tvr::set_keyboard(nullptr);
        EXPECT_EQ(answer, "2");
        // Read before the console is closed, so the line can only have got there through the
        // keyboard read and not through the closing.
        EXPECT_EQ(box.read_file("console"), crlf({"Votre choix ?"}));
        io::close(io::Console);
    });
}

// ----------------------------------------------------------------- report

TEST_F(FrameTest, ReportSections) {
    const std::string folder = box.corpus_folder() + "&&_0/";
    // S_RAP gets the full analysis folder and the length of its corpus part; the report is written
    // in the corpus part, as the path read below shows.
    const int len = static_cast<int>(box.corpus_folder().size());
    box.in_prog([&] {
        io::set_list_style(io::ListStyle::Columns12);
        // A leading "$" in the title is dropped and puts a form feed before the section. The blank
        // text adds no line after the heading.
        tvr::S_RAP("$D3: C.A.H. des mots par classe", folder, len, " ", 0);
        // An empty title writes no heading. The "%" asks for a label and a value: the label is
        // padded to 44, then come a colon and the number in 12 columns, here ten blanks and "12".
        tvr::S_RAP("", folder, len, "%Nombre de classes", 12);
        // A title is cut at 77 characters, so 80 come out as 77, and its rules stop there too.
        // Shorter titles get rules of their own length, 30 and 21 in this test.
        tvr::S_RAP(std::string(80, 'x'), folder, len, "une ligne", 0);
        // The text "$" leaves unit 94 open after the heading, so the caller can write its own
        // lines and must then end and close the unit.
        tvr::S_RAP("A1: Lecture du corpus", folder, len, "$", 0);
        io::write_list(94, "ligne de l'étape");
        io::endfile(94);
        io::close(94);
    });
    const std::string d30(30, '-'), d77(77, '-'), d21(21, '-');
    EXPECT_EQ(box.read_file(box.corpus_folder() + "RAPPORT"),
              crlf({"\f", "  ", " " + d30, " D3: C.A.H. des mots par classe", " " + d30, "  ",
                    " " + padded("Nombre de classes", 44) + ":" + padded("", 10) + "12", "  ", " " + d77,
                    " " + std::string(77, 'x'), " " + d77, "  ", " une ligne", "  ", " " + d21,
                    " A1: Lecture du corpus", " " + d21, "  ", " ligne de l'\xE9tape"}));
}

// ------------------------------------------------------- plan copy, status

TEST_F(FrameTest, PlanCopyBlanksTheAnalysisFolder) {
    // The second place with "&&_", at the end of the "C1" line, shows that the blanking is not
    // limited to the folder line. That line is also shorter than 60 and comes out padded to it.
    box.write_par({padded("/c/Corpus/&&_0/", 255), padded("corpus.txt", 255), padded("A2   3  -0", 60),
                   "C1   0   121 &&_x"});
    box.in_prog([] { tvr::S_SAUVE_PAR("essai.pl"); });
    EXPECT_EQ(box.read_file("essai.pl"), crlf({padded("/c/Corpus/", 255), padded("corpus.txt", 255),
                                               padded("A2   3  -0", 60), padded("C1   0   121 ", 60)}));
}

// The file as the system sees it: which file (its inode) and when it was
// last written.
struct FileStamp {
    // The inode changes when another file is put in place under the same name, the time when the
    // file is written in place. Comparing both catches either way of rewriting the plan.
    ino_t inode = 0;
    std::int64_t written_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stamp(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // The seconds are widened to 64 bits before the multiplication. Present-day times give about
    // 1.8e18 nanoseconds, well below the limit of about 9.2e18.
    return {st.st_ino, std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

// A stage that changed no line of "TVR_PAR" leaves the plan file as it was:
// neither written nor flushed again; a changed line is written.
TEST_F(FrameTest, PlanIsWrittenOnlyWhenALineChanged) {
    prepare();
    const auto stage = [&] { return box.run_in_process(tvr::stage_info("B1"), [](tvr::StageContext&) {}); };
    // A successful B1 deletes these two markers, so they are put back to let the next run start
    // with the same ones as the first.
    const auto again = [&] {
        box.write_file("A3$", "");
        box.write_file("lancement$", "");
    };
    ASSERT_EQ(stage(), 0) << box.verif();  // the plan as the stages write it
    const std::string plan = box.read_file("essai.pl");
    const FileStamp before = stamp(box.path("essai.pl"));
    const auto files = box.prog_files();

    again();
    ASSERT_EQ(stage(), 0) << box.verif();
    EXPECT_EQ(stamp(box.path("essai.pl")), before);
    EXPECT_EQ(box.read_file("essai.pl"), plan);
    EXPECT_EQ(box.prog_files(), files);  // no work file left beside it

    again();
    // Only the fifth number differs, 40 for 1, and the line keeps its width. That is enough for
    // the plan to be written again.
    ASSERT_TRUE(box.set_par_line("B1   0   4   0   1  40   0   1   1   0"));
    ASSERT_EQ(stage(), 0) << box.verif();
    EXPECT_NE(stamp(box.path("essai.pl")), before);
    const std::string changed = box.read_file("essai.pl");
    EXPECT_NE(changed, plan);
    EXPECT_NE(changed.find(padded("B1   0   4   0   1  40   0   1   1   0", 60) + "\r\n"), std::string::npos);
}

TEST_F(FrameTest, PlanCopyNeedsTheWorkingCopy) {
    box.write_lines("essai.pl", {"une ligne"});
    // There is no "TVR_PAR" here. The stop has to come before the plan is touched, since the
    // existing plan must keep its single line.
    box.in_prog([] { EXPECT_THROW(tvr::S_SAUVE_PAR("essai.pl"), StageStop); });
    EXPECT_EQ(box.read_lines("essai.pl"), std::vector<std::string>{"une ligne"});
}

TEST_F(FrameTest, SuccessStatusAndMarker) {
    box.write_file("TVR_verif", "### ARRET DU PROGRAMME ###\r\nold message\r\n");
    box.in_prog([] { tvr::S_FIN_OK("noproblem$", "   "); });
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    // Listed after the first call, so the count below isolates what the second one adds:
    // "TVR_verif" exists already and is overwritten, leaving "A21$" as the one new file.
    const auto before = box.prog_files();
    box.in_prog([] { tvr::S_FIN_OK("noproblem$", "A21$"); });
    EXPECT_TRUE(box.exists("A21$"));
    EXPECT_EQ(box.prog_files().size(), before.size() + 1);
}

TEST_F(FrameTest, ElapsedTimeAcrossMidnight) {
    // Replaces the time set by SetUp with five seconds past midnight on the next day; TearDown
    // clears this one as well.
    io::set_fixed_now(io::DateTime{{13, 3, 2026}, {0, 0, 5}});
    box.in_prog([&] {
        io::redirect_console(box.path("console"));
        // The argument is the start in seconds of the day, 86390. The difference 5 - 86390 =
        // -86385 is negative, so a day of 86400 is added, giving 15 s.
        tvr::S_TEMPS(23 * 3600 + 59 * 60 + 50);
        // The start is -720, so the difference is 5 + 720 = 725 s, shown as 12 mn 5 s without any
        // correction for midnight.
        tvr::S_TEMPS(5 - 725);
        io::close(io::Console);
    });
    EXPECT_EQ(box.read_file("console"),
              crlf({" Temps d'execution :   0 h   0 mn  15 s", " Temps d'execution :   0 h  12 mn   5 s"}));
}

TEST_F(FrameTest, InquireStopsOnAMissingFile) {
    box.write_file("present", "");
    box.in_prog([] {
        // An existing file passes even when it is empty; only its presence is tested.
        tvr::S_inquire("Fichier", "present");
        EXPECT_STAGE_STOP(tvr::S_inquire("Dictionnaire", "absent"), "### S_inquire :  fichier introuvable...",
                          "SP#");
    });
}

TEST(FrameHelpers, BlankRunsAndStageTable) {
    // The result is the 1-based position where the first run of at least the given number of
    // blanks starts. In "a b  c   " the runs of one and two are passed over and the one at 7 is
    // taken. The end of the text counts as blanks, so "abc" gives 4 and the empty text 1.
    EXPECT_EQ(tvr::blank_run_position("abc   d", 3), 4);
    EXPECT_EQ(tvr::blank_run_position("a b  c   ", 3), 7);
    EXPECT_EQ(tvr::blank_run_position("abc", 3), 4);
    EXPECT_EQ(tvr::blank_run_position("abc ", 3), 4);
    EXPECT_EQ(tvr::blank_run_position("   ", 3), 1);
    EXPECT_EQ(tvr::blank_run_position("", 2), 1);

    // A stage is found by its program name, "Tvr_A22", as well as by the short name used
    // elsewhere.
    EXPECT_EQ(tvr::stage_info("Tvr_A22").deletes[0], "A21$");
    EXPECT_EQ(tvr::stage_info("D1").deletes[2], "C3$");
    EXPECT_EQ(tvr::stage_info("Index").success, "Index$");
    EXPECT_FALSE(tvr::stage_info("D4").save_par);
    EXPECT_EQ(tvr::stage_table().front().program, "Tvr_Debut");
    EXPECT_EQ(tvr::stage_table().back().program, "Tvr_Fin");
    // An unknown stage name throws a standard exception, not a StageStop: the caller gets no stage
    // whose marker could be written.
    EXPECT_THROW(tvr::stage_info("Z9"), std::invalid_argument);
}

}  // namespace
