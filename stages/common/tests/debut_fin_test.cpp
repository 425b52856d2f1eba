// Tvr_Debut and Tvr_Fin run as programs in a temporary program folder with a
// plan and a corpus folder, and their rules on tables of cases.
#include "stages/common/debut_fin.h"
#include "plan/plan.h"
#include "platform/cp1252.h"
#include "stages/common/stage.h"
#include "stages/common/testing/stage_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using tvr::padded;
using tvr::testing::crlf;
using tvr::testing::StageSandbox;

// Runs the built Tvr_Debut and Tvr_Fin in a sandbox and compares the files they leave, and calls
// some of their rules directly on tables of cases. A program test writes a plan, then "TVR_NP"
// naming it, runs the program and looks at "TVR_verif", the markers, the plan, the report and the
// summary. The closing tests of a run need a report and a start time, taken from a real Tvr_Debut
// run or written by hand. This fixed clock makes dates and durations exact.
const std::map<std::string, std::string> kClock{{"TAVELOR_FIXED_TIME", "2026-03-12 14:03:07"}};

// The 21 lines of the standard plan (plan library) after its corpus folder
// and file.
const std::vector<std::string> kStandardTail = [] {
    const std::vector<std::string> lines = tvr::testing::standard_plan_lines("/", "corpus.txt");
    return std::vector<std::string>(lines.begin() + 2, lines.end());
}();

// Puts this sandbox's folder and corpus file before a tail. The tail comes by value, so each test
// can change its own copy of kStandardTail first.
std::vector<std::string> plan_with(const StageSandbox& box, std::vector<std::string> tail) {
    std::vector<std::string> lines{box.corpus_folder(), "corpus.txt"};
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

// The whole content of "TVR_verif" after a stop. Tests compare it for equality, so a leftover
// "noproblem$" or an extra line fails them.
std::string stop_status(std::string_view message) {
    return "### ARRET DU PROGRAMME ###\r\n" + std::string(message) + "\r\n";
}

// ---------------------------------------------------------------- Tvr_Debut

TEST(TvrDebut, StandardPlanGivesTheWorkingCopyTheReportAndTheStartTime) {
    StageSandbox box;
    box.write_standard_plan("essai.pl");
    box.write_np("essai.pl");
    box.write_file("TVR_verif", "noproblem$\r\n");
    // A summary left by an earlier run. It must be gone afterwards, or it could be taken for the
    // result of this one.
    box.write_file("resume", "old summary\r\n");

    const auto run = box.run_program("Tvr_Debut", "", kClock);
    ASSERT_EQ(run.status, 0) << run.output;

    // The first two lines are 255 columns wide so that long paths fit, and the others 60. The
    // folder line names the analysis folder, not the corpus folder as in the plan.
    std::vector<std::string> par{padded(box.corpus_folder() + "&&_0/", 255), padded("corpus.txt", 255)};
    for (const auto& l : kStandardTail) par.push_back(padded(l, 60));
    EXPECT_EQ(box.read_file("TVR_PAR"), crlf(par));
    // The start time in seconds since midnight, right-aligned in 12 columns: 14 x 3600 + 3 x 60 +
    // 7 = 50587.
    EXPECT_EQ(box.read_file("Temps_calcul_total"), "       50587\r\n");

    const std::string d37(37, '-');
    std::vector<std::string> report{
        "  ",      " " + d37, " * Logiciel TAVELOR (4.5 - 01/10/99) *",
        " " + d37, "  ",      " Plan de l'analyse :essai.pl ; Date : 12/ 3/26; Heure : 14:03:07",
        ""};
    // The separator lines beginning with ".." stay out of the report, and each line that is kept
    // gets a blank first column.
    for (const auto& l : par)
        if (l.compare(0, 2, "..") != 0) report.push_back(" " + padded(l, 60));
    EXPECT_EQ(box.read_file(box.corpus_folder() + "RAPPORT"), crlf(report));

    // The plan gets the working copy back, without the analysis folder.
    std::vector<std::string> plan{padded(box.corpus_folder(), 255), padded("corpus.txt", 255)};
    for (const auto& l : kStandardTail) plan.push_back(padded(l, 60));
    EXPECT_EQ(box.read_file("essai.pl"), crlf(plan));

    // "lancement$" marks a start that succeeded; the stop tests below check that it is absent.
    // "bidon" is the file of the write test in the analysis folder and must not outlast it.
    EXPECT_TRUE(box.exists("lancement$"));
    EXPECT_FALSE(box.exists("resume"));
    EXPECT_FALSE(box.exists(box.analysis_folder() + "bidon"));
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_NE(box.read_file("output_from_tavelor").find("* Logiciel TAVELOR - Version 4.6     *"),
              std::string::npos);
}

TEST(TvrDebut, ReportHeaderFollowsAnEarlierReportAndLineTwoTurnsItOff) {
    StageSandbox box;
    box.write_standard_plan("essai.pl");
    box.write_file(box.corpus_folder() + "RAPPORT", " earlier run\r\n");
    box.write_np("essai.pl");
    ASSERT_EQ(box.run_program("Tvr_Debut", "", kClock).status, 0);
    const auto report = box.read_lines(box.corpus_folder() + "RAPPORT");
    // Guards the index 3 used below. After the earlier line come a blank line and a dashed line,
    // so the title is the fourth line.
    ASSERT_GT(report.size(), 3u);
    EXPECT_EQ(report[0], " earlier run");
    EXPECT_EQ(report[3], " * Logiciel TAVELOR (4.5 - 01/10/99) *");

    StageSandbox quiet;
    quiet.write_standard_plan("essai.pl");
    quiet.write_np("essai.pl", true, "n");
    ASSERT_EQ(quiet.run_program("Tvr_Debut", "", kClock).status, 0);
    EXPECT_FALSE(quiet.exists(quiet.corpus_folder() + "RAPPORT"));
    EXPECT_EQ(quiet.read_lines("TVR_PAR").size(), 23u);
}

// The report is Windows-1252 like every file of the system: the folder's
// name, UTF-8 bytes on the file system, is written there in that code page;
// the plan and the working copy keep the path's own bytes.
TEST(TvrDebut, AnAccentedFolderNameIsWrittenInTheReportsCodePage) {
    StageSandbox box("Analyses Tavelor/dossier \xc3\xa9t\xc3\xa9");
    box.write_standard_plan("essai.pl");
    box.write_np("essai.pl");
    ASSERT_EQ(box.run_program("Tvr_Debut", "", kClock).status, 0);
    const std::string report = box.read_file(box.corpus_folder() + "RAPPORT");
    EXPECT_NE(report.find("dossier \xe9t\xe9/"), std::string::npos) << report;
    // One remaining UTF-8 pair would mean that part of the path went into the report unconverted,
    // even if the search above succeeded.
    EXPECT_EQ(report.find("\xc3\xa9"), std::string::npos) << report;
    EXPECT_EQ(box.read_lines("TVR_PAR")[0], padded(box.corpus_folder() + "&&_0/", 255));
}

TEST(TvrDebut, LongCorpusFolderPassesThroughTheRunWhole) {
    StageSandbox box("Analyses Tavelor/" + std::string(120, 'c'));
    // The length depends on where the temporary folder lies, so the test first makes sure that the
    // path really is a long one. Otherwise it could pass without trying anything.
    ASSERT_GT(box.corpus_folder().size(), 150u);
    box.write_standard_plan("essai.pl");
    box.write_np("essai.pl");
    ASSERT_EQ(box.run_program("Tvr_Debut", "", kClock).status, 0);
    EXPECT_EQ(box.read_lines("TVR_PAR")[0], padded(box.corpus_folder() + "&&_0/", 255));
    EXPECT_EQ(box.read_lines("essai.pl")[0], padded(box.corpus_folder(), 255));
    // NOM_DOS is called in this process and works on the files of the current folder, hence
    // in_prog. It must give back both folders whole from the padded 255-column line.
    box.in_prog([&] {
        const tvr::ParLine p = tvr::NOM_DOS("B1");
        EXPECT_EQ(p.corpus_folder(), box.corpus_folder());
        EXPECT_EQ(p.analysis_folder(), box.analysis_folder());
    });
}

TEST(TvrDebut, TraceFileIsCutBeforeTheFirstOperationOfThisRun) {
    // Two operations of step A with two lines each, then B1 with two and B2 with one. Cutting
    // before B1 thus keeps 4 lines, and cutting before B2 keeps 6.
    const std::vector<std::string> trace{
        "$A1 -------------------11/ 3/26 Heure: 10:00:00", "$A13    12 Nombre de S.T.C.",
        "$A2 -------------------11/ 3/26 Heure: 10:00:05", "$A20     100      12 Nbre d'occ./ Nbre segm.",
        "$B1 -------------------11/ 3/26 Heure: 10:00:09", "$B16     9 s.t.c.",
        "$B2 -------------------11/ 3/26 Heure: 10:00:10"};
    struct Case {
        const char* name;
        std::vector<std::string> flags;  // lines 4 to 8 of the plan
        bool restart;                    // a last line "..$"
        std::size_t kept;                // trace lines kept
    };
    // The cut follows from the first operation that the flags let run. With "ET 0 1 1 1" step A is
    // off and B1 is first; with "B  0 1 1" as well, it is B2. "A  0 0 0" passes over step A
    // although "ET" has it on. When no operation runs, all 7 lines stay.
    const Case cases[] = {
        {"every run starts over from A1",
         {"ET 1 1 1 1", "A  1 1 1", "B  1 1 1", "C  1 1 1", "D  1 1 1 0 0"},
         false,
         0},
        {"steps B to D keep the values of step A",
         {"ET 0 1 1 1", "A  1 1 1", "B  1 1 1", "C  1 1 1", "D  1 1 1 0 0"},
         false,
         4},
        {"restart line from B1", {"ET 0 1 1 1", "A  1 1 1", "B  1 1 1", "C  1 1 1", "D  1 1 1 0 0"}, true, 4},
        {"restart from B2", {"ET 0 1 1 1", "A  1 1 1", "B  0 1 1", "C  1 1 1", "D  1 1 1 0 0"}, true, 6},
        {"a step without operations is passed over",
         {"ET 1 1 1 1", "A  0 0 0", "B  1 1 1", "C  1 1 1", "D  1 1 1 0 0"},
         false,
         4},
        {"nothing runs: nothing is cut",
         {"ET 0 0 0 0", "A  1 1 1", "B  1 1 1", "C  1 1 1", "D  1 1 1 0 0"},
         false,
         7},
    };
    for (const auto& c : cases) {
        StageSandbox box;
        std::vector<std::string> tail = kStandardTail;
        std::copy(c.flags.begin(), c.flags.end(), tail.begin() + 1);
        if (c.restart) tail.push_back("..$");
        box.write_plan("essai.pl", plan_with(box, tail));
        box.write_lines("TVR_t_essai.pl", trace);
        box.write_np("essai.pl");
        const auto run = box.run_program("Tvr_Debut", "", kClock);
        ASSERT_EQ(run.status, 0) << c.name << run.output;
        EXPECT_EQ(box.read_lines("TVR_t_essai.pl"),
                  std::vector<std::string>(trace.begin(), trace.begin() + c.kept))
            << c.name;
        const auto par = box.read_lines("TVR_PAR");
        // The 23 lines of the standard plan, and one more when a restart line was added. That line
        // must reach the working copy too, padded to 60 columns.
        ASSERT_EQ(par.size(), 23u + (c.restart ? 1 : 0)) << c.name;
        if (c.restart) {
            EXPECT_EQ(par.back(), padded("..$", 60)) << c.name;
        }
    }
}

// Traces left by runs that did not begin with step A: each run keeps only
// the last records of the operations before its first, whatever order the
// earlier runs wrote them in.
TEST(TvrDebut, TraceKeepsTheLastRunOfEachOperationBeforeThisRun) {
    // Makes the line that opens an operation's record. The value lines after it begin with the
    // same three characters, as "$D23" does for "$D2", which ties them to their operation.
    const auto rec = [](const char* op, const char* time) {
        return std::string(op) + " -------------------11/ 3/26 Heure: " + time;
    };
    // A cross-sort runs C1, D1 and D2 without the steps before them, so this trace begins in the
    // middle of the alphabet. D2 is recorded twice, before and after its value line.
    const std::vector<std::string> crossSort{rec("$C1", "09:00:00"), "$C1x$lieu_ 3", rec("$D1", "09:00:01"),
                                             rec("$D2", "09:00:02"), "$D23   210 segments", rec("$D2", "09:00:03")};
    const std::vector<std::string> full{rec("$A1", "10:00:00"), "$A13    12 Nombre de S.T.C.",
                                        rec("$B1", "10:00:01"), "$B19   480 u.c.e.",
                                        rec("$B2", "10:00:02"), "$B21  14  489",
                                        rec("$C1", "10:00:03"), "$C1x121 5",
                                        rec("$D1", "10:00:04"), rec("$D2", "10:00:05"), "$D23   199 segments",
                                        rec("$D2", "10:00:06")};
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto part = [&](std::size_t from, std::size_t to) {
        return std::vector<std::string>(full.begin() + static_cast<std::ptrdiff_t>(from),
                                        full.begin() + static_cast<std::ptrdiff_t>(to));
    };
    struct Case {
        const char* name;
        std::vector<std::string> trace;
        const char* steps;  // the plan's "ET" line
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"a cross-sort first, then a run from A", crossSort, "ET 1 1 1 1", {}},
        {"step A off first, then a run from A", part(4, full.size()), "ET 1 1 1 1", {}},
        {"a cross-sort first, then a full run, then step D", join(crossSort, full), "ET 0 0 0 1", part(0, 8)},
        {"a full run, then a cross-sort, then step D", join(full, crossSort), "ET 0 0 0 1",
         join(part(0, 6), {rec("$C1", "09:00:00"), "$C1x$lieu_ 3"})},
        {"a full run, then step C", full, "ET 0 0 1 1", part(0, 6)},
    };
    for (const auto& c : cases) {
        StageSandbox box;
        std::vector<std::string> tail = kStandardTail;
        tail[1] = c.steps;
        box.write_plan("essai.pl", plan_with(box, tail));
        box.write_lines("TVR_t_essai.pl", c.trace);
        box.write_np("essai.pl");
        const auto run = box.run_program("Tvr_Debut", "", kClock);
        ASSERT_EQ(run.status, 0) << c.name << run.output;
        EXPECT_EQ(box.read_lines("TVR_t_essai.pl"), c.kept) << c.name;
    }
}

TEST(TvrDebut, RestartLineEndsThePlan) {
    StageSandbox box;
    std::vector<std::string> tail = kStandardTail;
    // Nine tail lines, the restart line included, after the two folder lines make the 11 lines
    // expected below. What followed the restart line is dropped from the plan as well as from the
    // working copy.
    tail.insert(tail.begin() + 8, "..$");  // after "..", before "A1"
    box.write_plan("essai.pl", plan_with(box, tail));
    box.write_np("essai.pl");
    ASSERT_EQ(box.run_program("Tvr_Debut", "", kClock).status, 0);
    // The plan and the working copy end with the restart line.
    const auto par = box.read_lines("TVR_PAR");
    ASSERT_EQ(par.size(), 11u);
    EXPECT_EQ(par.back(), padded("..$", 60));
    EXPECT_EQ(box.read_lines("essai.pl").size(), 11u);
}

TEST(TvrDebut, SignRuleOfTheA2Line) {
    struct Case {
        const char* line;
        const char* result;
    };
    // With a first number of 0 the second comes out positive: -5 becomes 5. With 2 it comes out
    // negative: 5 becomes -5. Values that already have the right sign, and 0, are unchanged.
    const Case cases[] = {
        {"A2   0  -5", "A2   0   5"}, {"A2   2   5", "A2   2  -5"}, {"A2   3   0", "A2   3   0"},
        {"A2   1  -7", "A2   1  -7"}, {"A2   0   4", "A2   0   4"},
    };
    for (const auto& c : cases) EXPECT_EQ(tvr::a2_line(c.line), padded(c.result, 60)) << c.line;
}

TEST(TvrDebut, FirstOperationOfTheRun) {
    struct Case {
        std::vector<std::string> lines;
        int first;
    };
    // Operations are numbered three to a step, A1 = 1 to D3 = 12, so B2 is 3 + 2 = 5. The result 0
    // means that no operation runs.
    const Case cases[] = {
        {{"ET 1 1 1 1", "A  1 1 1", "B  1 1 1", "C  1 1 1", "D  1 1 1 0 0"}, 1},
        {{"ET 0 1 1 1", "B  0 1 1"}, 5},
        {{"ET 1 1 1 1", "A  0 0 0", "B  0 0 1"}, 6},
        {{"ET 0 0 0 1", "D  0 0 1 1 1"}, 12},
        {{"ET 0 0 0 1", "D  0 0 0 1 1"}, 0},  // only D4 and D5, which record no operation
        {{"ET 0 0 0 0", "A  1 1 1"}, 0},
    };
    for (const auto& c : cases) {
        tvr::PlanFlags flags;
        // The flags are built up line by line, each line recognised by its first letters, so a
        // case need give only the lines that matter to it.
        for (const auto& l : c.lines) flags.read(l);
        EXPECT_EQ(tvr::first_operation(flags), c.first) << c.lines[0];
    }
    // The names are those that open the trace records, "$" included, so a number found above leads
    // straight to the place of the cut.
    EXPECT_EQ(tvr::operation_name(5), "$B2");
    EXPECT_EQ(tvr::operation_name(12), "$D3");
}

TEST(TvrDebut, SuffixAnswerOfTheDialogue) {
    StageSandbox box;
    box.write_standard_plan("essai.p2");
    // Without batch mode the program asks for the plan. The answer ".p2" replaces the suffix of
    // the proposed "essai.pl". Only "essai.p2" was written, so a run that ends well must have
    // opened that one.
    box.write_np("essai.pl", false);
    const auto run = box.run_program("Tvr_Debut", ".p2\n", kClock);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("*** Plan de l'analyse : essai.p2"), std::string::npos) << run.output;
    EXPECT_EQ(box.read_lines("essai.p2")[0], padded(box.corpus_folder(), 255));
    EXPECT_TRUE(box.exists("lancement$"));
}

TEST(TvrDebut, Stops) {
    const std::string long_name = std::string(56, 'p') + ".pl";  // 59 characters
    struct Case {
        const char* name;
        std::string plan;  // plan named in "TVR_NP"
        bool write_plan;
        bool empty_plan;
        bool remove_analysis_folder;
        // Messages that contain the sandbox's path can't stand in the table; they are put together
        // in the loop.
        std::string message;  // "" : the analysis folder message
        const char* linked = nullptr;  // a folder of the analysis made a link to one outside
    };
    // Each case spoils one thing and leaves the rest in order. The plan with the long name does
    // exist, for example, so that stop is about its name and not about a missing file.
    const Case cases[] = {
        {"plan missing", "essai.pl", false, false, false, "### DEBUT: Le plan d'analyse n'existe pas !"},
        {"plan empty", "essai.pl", true, true, false, "### DEBUT: Le plan est vide !"},
        {"plan name without two blanks", long_name, true, false, false, "### DEBUT: Nom du plan incorrect"},
        {"analysis folder missing", "essai.pl", true, false, true, ""},
        {"analysis folder a link", "essai.pl", true, false, false, "", "&&_0"},
        {"index folder a link", "essai.pl", true, false, false, "", "&&_base"},
    };
    for (const auto& c : cases) {
        StageSandbox box;
        if (c.write_plan) {
            if (c.empty_plan)
                box.write_file(c.plan, "");
            else
                box.write_standard_plan(c.plan);
        }
        if (c.remove_analysis_folder) box.remove(box.analysis_folder());
        std::string link_message;
        if (c.linked) {
            namespace fs = std::filesystem;
            const std::string analysis = box.analysis_folder();
            // Dropping the 5 characters of "&&_0/" leaves the corpus folder, from which either
            // "&&_0" or "&&_base" can be reached.
            const fs::path folder = fs::path(analysis.substr(0, analysis.size() - 5)) / c.linked;
            const fs::path outside = box.root() + "/dehors";
            fs::create_directories(folder);
            // The real folder is moved out of the corpus and a link put in its place. The link
            // leads to an existing folder, so the stop must come from its being a link, not from a
            // missing target.
            fs::rename(folder, outside);
            fs::create_directory_symlink(outside, folder);
            // The accented text is converted because "TVR_verif" holds code page bytes while this
            // source is UTF-8. The path goes in unconverted, and without a final "/", unlike in
            // the message for a missing folder.
            link_message = "### DEBUT: Le dossier d'analyse " + folder.string() +
                           cp1252::from_source(" est un lien symbolique : l'analyse n'écrit que dans ses "
                                               "propres dossiers ; remplacez-le par un dossier");
        }
        box.write_np(c.plan);
        // The status starts as a success, so the comparison below shows that the stop replaced it.
        box.write_file("TVR_verif", "noproblem$\r\n");
        const auto run = box.run_program("Tvr_Debut", "", kClock);
        EXPECT_EQ(run.status, 1) << c.name << run.output;
        // A folder that is gone is named so, not as one that cannot be written.
        const std::string message = !link_message.empty() ? link_message
                                    : c.message.empty()
                                        ? "### DEBUT: Le dossier d'analyse " + box.analysis_folder() + " est introuvable"
                                        : c.message;
        EXPECT_EQ(box.verif(), stop_status(message)) << c.name;
        // A stop shows in three places that must agree: the message in "TVR_verif", the failure
        // marker "DEBUT#", and no "lancement$".
        EXPECT_TRUE(box.exists("DEBUT#")) << c.name;
        EXPECT_FALSE(box.exists("lancement$")) << c.name;
    }
}

// Every file and folder of the sandbox outside the program folder, with its
// size.
std::vector<std::string> listing_outside_prog(const StageSandbox& box) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (auto it = fs::recursive_directory_iterator(box.root()); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string p = it->path().string();
        // The program folder, and the console files the sandbox keeps.
        if (p.rfind(box.prog(), 0) == 0 || it->path().filename().string().rfind(".std", 0) == 0) continue;
        // A file's size is added after "|" so that one that grew or shrank shows as a difference,
        // not just one that appeared or vanished. Folders end with "/".
        out.push_back(p + (it->is_regular_file() ? "|" + std::to_string(it->file_size()) : "/"));
    }
    // The directory iterator gives no fixed order, and the two listings are compared element by
    // element.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(TvrDebut, CorpusPathsTheStagesWouldCutStopBeforeAnythingIsWritten) {
    struct Case {
        const char* folder;
        const char* corpus;
        const char* message;
    };
    // Refused are three blanks in a row or "&&_" inside the folder or the file name, and a corpus
    // named like a file of the analysis. "Rapport" is refused for "RAPPORT", since case is
    // ignored.
    const Case cases[] = {
        {"b   x", "corpus.txt", "### DEBUT: Dossier du corpus incorrect"},
        {"b&&_1", "corpus.txt", "### DEBUT: Dossier du corpus incorrect"},
        {"Analyses", "mon   corpus.txt", "### DEBUT: Nom du corpus incorrect"},
        {"Analyses", "x&&_0y.txt", "### DEBUT: Nom du corpus incorrect"},
        {"Analyses", "Rapport", "### DEBUT: Le corpus porte le nom d'un fichier de l'analyse : Rapport"},
        {"Analyses", "TVR_cdb", "### DEBUT: Le corpus porte le nom d'un fichier de l'analyse : TVR_cdb"},
    };
    for (const Case& c : cases) {
        StageSandbox box(c.folder);
        // The corpus is really there under its odd name, so the stop can't be put down to a
        // missing file.
        box.write_file(box.corpus_folder() + c.corpus, "**** *a_1\r\ntexte\r\n");
        // "/X/My   Stuff/" would be cut to "/X/My": a file of the user there.
        box.write_file(box.root() + "/b", "user file\r\n");
        std::vector<std::string> plan{box.corpus_folder(), c.corpus};
        plan.insert(plan.end(), kStandardTail.begin(), kStandardTail.end());
        box.write_plan("essai.pl", plan);
        box.write_np("essai.pl");
        box.write_file("TVR_verif", "noproblem$\r\n");
        // Taken after the last preparation and before the run, so that any difference later is the
        // program's doing.
        const auto before = listing_outside_prog(box);

        const auto run = box.run_program("Tvr_Debut", "", kClock);
        EXPECT_EQ(run.status, 1) << c.corpus << run.output;
        // Only the start of the status is compared, which leaves the program free to add details
        // after the message.
        EXPECT_EQ(box.verif().rfind("### ARRET DU PROGRAMME ###\r\n" + std::string(c.message), 0), 0u)
            << box.verif();
        EXPECT_TRUE(box.exists("DEBUT#"));
        EXPECT_FALSE(box.exists("lancement$"));
        EXPECT_EQ(listing_outside_prog(box), before) << c.folder << " " << c.corpus;
    }
}

TEST(TvrDebut, StaleWriteTestFileIsRemoved) {
    StageSandbox box;
    box.write_standard_plan("essai.pl");
    box.write_np("essai.pl");
    // An empty file left from an interrupted write test. The next run must succeed in spite of it
    // and clear it away.
    box.write_file(box.analysis_folder() + "bidon", "");
    const auto run = box.run_program("Tvr_Debut", "", kClock);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(box.exists(box.analysis_folder() + "bidon"));
    EXPECT_TRUE(box.exists("lancement$"));
}

// ------------------------------------------------------------------ Tvr_Fin

// A report with two classification headings, as the stages write it.
std::vector<std::string> fixture_report() {
    const std::string d29(29, '-');
    return {
        " * Logiciel TAVELOR (4.5 - 01/10/99) *",
        "\f",
        "  ",
        " " + d29,
        " C1: intersection des classes",
        " " + d29,
        "  ",
        " Classes de la premi\xE8re classification : 4 soit 50.0 % des u.c.e.",
        " Dendrogramme des classes",
        "  |---- 1",
        " Classification suivante",
        "\f",
        "  ",
        " " + d29,
        " C1: intersection des classes",
        " " + d29,
        "  ",
        " Nombre de classes retenues :           6",
        " Classes retenues : 6 soit 85.2 % des u.c.e.",
        " Autre ligne 12 % non reprise",
        " Dendrogramme des classes stables",
        "  |----- 1 (40 %)",
        "  |----- 2",
        " Classification des mots",
        " ligne hors bloc",
        " Dendro 2",
        "  |----- 3",
        "  ",
        " -----------------------",
        " ligne apr\xE8s le bloc",
    };
}

TEST(TvrFin, SummaryOfTheLastClassification) {
    const auto lines = tvr::summary_lines(fixture_report());
    // Everything under the first heading is absent, its 50.0 % line included. Under the last one,
    // the line of retained classes and the dendrograms are taken, but not "Autre ligne 12 %",
    // though it has a percentage too. "Classification des mots" ends the first dendrogram; "Dendro
    // 2" opens another, which runs to its blank line, itself kept.
    const std::vector<std::string> expected{
        " ----------------------------",
        padded(" C1: intersection des classes", 69),
        " ----------------------------",
        " ",
        padded(" Classes retenues : 6 soit 85.2 % des u.c.e.", 69),
        " ",
        padded(" Dendrogramme des classes stables", 69),
        padded("  |----- 1 (40 %)", 69),
        padded("  |----- 2", 69),
        padded(" Dendro 2", 69),
        padded("  |----- 3", 69),
        padded("  ", 69),
    };
    EXPECT_EQ(lines, expected);
    // Without a classification heading there is no summary at all, even when a line contains a
    // percentage.
    EXPECT_TRUE(tvr::summary_lines({" Sans classification", " ligne 12 %"}).empty());
}

TEST(TvrFin, EndsTheRunWithTheClosingSectionResumeAndTime) {
    StageSandbox box;
    box.write_standard_plan("essai.pl");
    box.write_np("essai.pl");
    // A real start supplies the start time, the working copy and "lancement$", which Tvr_Fin then
    // reads or removes.
    ASSERT_EQ(box.run_program("Tvr_Debut", "", kClock).status, 0);
    // Replaces the report begun by Tvr_Debut, so that the expected summary and closing section can
    // be built from known lines.
    box.write_lines(box.corpus_folder() + "RAPPORT", fixture_report());
    box.write_file("D5$", "");
    box.write_file("TVR_verif", "noproblem$\r\n");

    const auto run = box.run_program("Tvr_Fin", "", kClock);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(box.exists("Fin de l'analyse"));
    // The start marker, the marker of a finished stage, the start time and the work file must go,
    // and Tvr_Fin leaves no marker of its own. "Fin de l'analyse" is the sign that the run ended.
    for (const char* gone : {"lancement$", "D5$", "Temps_calcul_total", "temp001", "Fin$", "Fin#"})
        EXPECT_FALSE(box.exists(gone)) << gone;
    EXPECT_FALSE(box.exists(box.analysis_folder() + "bidon"));

    // The summary is the extracted lines followed by duration, date, an empty line and "$". Both
    // programs ran at the same fixed time, so the duration is zero.
    std::vector<std::string> resume = tvr::summary_lines(fixture_report());
    for (const char* l :
         {" Temps d'execution :   0 h   0 mn   0 s", " Date : 12/ 3/26; Heure : 14:03:07", "", "$"})
        resume.emplace_back(l);
    EXPECT_EQ(box.read_file("resume"), crlf(resume));

    // The existing report must stay byte for byte, with the closing section added after it. Here
    // the date precedes the duration, the reverse of the order in "resume".
    std::vector<std::string> report = fixture_report();
    const std::string d20(20, '-');
    for (const std::string& l :
         {std::string("  "), " " + d20, std::string(" * Fin de l'analyse *"), " " + d20, std::string("  "),
          std::string(" Date : 12/ 3/26; Heure : 14:03:07"), std::string(""),
          std::string(" Temps d'execution :   0 h   0 mn   0 s")})
        report.push_back(l);
    EXPECT_EQ(box.read_file(box.corpus_folder() + "RAPPORT"), crlf(report));

    // The working copy must still be exactly as Tvr_Debut made it.
    std::vector<std::string> par{padded(box.corpus_folder() + "&&_0/", 255), padded("corpus.txt", 255)};
    for (const auto& l : kStandardTail) par.push_back(padded(l, 60));
    EXPECT_EQ(box.read_file("TVR_PAR"), crlf(par));
}

TEST(TvrFin, ResumeWithoutClassificationAndAcrossMidnight) {
    StageSandbox box;
    box.write_standard_plan("essai.pl");
    box.write_np("essai.pl");
    box.write_lines(box.corpus_folder() + "RAPPORT", {" Sans classification", " 12 % des formes"});
    box.write_lines("Temps_calcul_total", {"       86280"});  // 23:58:00
    // The end, 210 seconds after midnight, is smaller than the start, 86280. Adding a day gives
    // 210 + 86400 - 86280 = 330 seconds, which is 5 mn 30 s.
    const auto run = box.run_program("Tvr_Fin", "", {{"TAVELOR_FIXED_TIME", "2026-03-13 00:03:30"}});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(box.read_file("resume"), crlf({" Temps d'execution :   0 h   5 mn  30 s",
                                             " Date : 13/ 3/26; Heure : 00:03:30", "", "$"}));
}

TEST(TvrFin, StopsLeaveTheirMessageAndFinMarker) {
    struct Case {
        const char* name;
        std::string plan;  // in "TVR_NP"
        bool batch;
        std::string keyboard;
        bool write_plan;
        bool empty_plan;
        bool standard_plan;  // a "P_$tandard" exists
        std::string message;
    };
    // In the dialogue the first empty line accepts the proposed plan name, then "n" or "o" answers
    // whether to complete it. The batch case also gets an "o" and has a standard plan at hand, yet
    // must stop: batch mode does not take the answer. "ab.pl" is written as a valid plan, so its
    // stop concerns the name alone.
    const Case cases[] = {
        {"short plan name", "ab.pl", true, "", true, false, false, "### Erreur dans le nom du plan !!"},
        {"missing plan in batch mode", "essai.pl", true, "o\n", false, false, true,
         "### Le plan d'analyse n'existe pas !"},
        {"missing plan, answer n", "essai.pl", false, "\nn\n", false, false, true,
         "### Arr\xEAt de l'analyse !"},
        {"missing plan and no standard plan", "essai.pl", false, "\no\n", false, false, false,
         "### Le plan P_$tandard n'existe pas !"},
        {"empty plan", "essai.pl", true, "", true, true, false, "### Le plan est vide !"},
    };
    for (const auto& c : cases) {
        StageSandbox box;
        if (c.write_plan) {
            if (c.empty_plan)
                box.write_file(c.plan, "");
            else
                box.write_standard_plan(c.plan);
        }
        if (c.standard_plan) box.write_standard_plan("P_$tandard");
        box.write_np(c.plan, c.batch);
        box.write_file("TVR_verif", "noproblem$\r\n");
        // The limit of 20 seconds keeps a program that waits for an answer it won't get from
        // holding up the tests.
        const auto run = box.run_program("Tvr_Fin", c.keyboard, kClock, 20);
        EXPECT_EQ(run.status, 1) << c.name << run.output;
        EXPECT_EQ(box.verif(), stop_status(c.message)) << c.name;
        EXPECT_TRUE(box.exists("Fin#")) << c.name;
        EXPECT_FALSE(box.exists("resume")) << c.name;
        // A stop must not leave behind a plan that wasn't there before, even when the dialogue had
        // offered to create one.
        if (!c.write_plan) {
            EXPECT_FALSE(box.exists(c.plan)) << c.name;
        }
    }
}

// Tvr_Fin stops on exactly the plan names that Tavelor refuses before a run
// (the rule they share): "-c" and "ab", proposed from a corpus "-c.txt" or
// "ab.txt", would lose a whole run at its end.
TEST(TvrFin, StopsOnThePlanNamesThatTavelorRefuses) {
    // The names vary the length, the prefix "P_", the dots and the accents. The literal before
    // "a.pl" is split because "a" is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    for (const char* plan : {"ab.pl", "-c.pl", "a.bcd.pl", "\xC3\xA9.pl", "P.pl", "abc.pl", "P_.pl", "p_a.pl",
                             ".ab.pl", "\xC3\xA9" "a.pl", "P_-c.pl"}) {
        StageSandbox box;
        box.write_standard_plan(plan);
        box.write_np(plan);
        box.write_lines(box.corpus_folder() + "RAPPORT", {" Sans classification"});
        // Report and start time are supplied by hand so that a run with an accepted name can go
        // through to its summary.
        box.write_lines("Temps_calcul_total", {"       86280"});
        box.write_file("TVR_verif", "noproblem$\r\n");
        const auto run = box.run_program("Tvr_Fin", "", kClock, 20);
        // The expected outcome comes from the shared rule itself, not from a column in the table.
        // A change of that rule which Tvr_Fin does not follow makes this test fail. Each name must
        // give either "Fin#" or "resume", not both.
        const bool refused = ErreurNomPlanEtapes(plan).has_value();
        EXPECT_EQ(box.exists("Fin#"), refused) << plan << run.output;
        EXPECT_EQ(box.exists("resume"), !refused) << plan;
        if (refused) {
            EXPECT_EQ(box.verif(), stop_status("### Erreur dans le nom du plan !!")) << plan;
        }
    }
}

TEST(TvrFin, MissingPlanIsCompletedFromTheStandardPlan) {
    StageSandbox box;
    box.write_standard_plan("P_$tandard");
    box.write_np("P_std.pl", false);
    // The empty line accepts "P_std.pl" and "o" agrees to the completion. The missing plan must
    // then have the same lines as the standard plan.
    const auto run = box.run_program("Tvr_Fin", "\no\n", kClock);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(box.read_lines("P_std.pl"), box.read_lines("P_$tandard"));
    EXPECT_EQ(box.verif(), "noproblem$\r\n");
}

TEST(TvrFin, StandardPlanWithoutFolderLinesGetsThemFromItsName) {
    StageSandbox box;
    // The two folder lines are left out, so the plan opens with "..". The program fills them from
    // the plan's name: "P_essai.pl" without "P_" and the suffix is "essai", giving ":Dossier
    // essai:" and "&essai".
    box.write_plan("P_essai.pl", kStandardTail);  // begins with ".."
    box.write_np("P_essai.pl");
    // The exit status is left unchecked; this test looks at the rewritten plan and at the removal
    // of the work file.
    box.run_program("Tvr_Fin", "", kClock);
    std::vector<std::string> expected{":Dossier essai:", "&essai"};
    expected.insert(expected.end(), kStandardTail.begin(), kStandardTail.end());
    EXPECT_EQ(box.read_lines("P_essai.pl"), expected);
    EXPECT_FALSE(box.exists("temp001"));
}

}  // namespace
