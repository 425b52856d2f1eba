// The seals of the result files: what a stage that ends well records of
// the files it wrote, and what the reader of such a file finds when the
// file is not what was recorded (its bytes changed, a file the analysis
// never wrote, a file of an earlier analysis), with the step to run again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/cp1252.h"
#include "stages/common/protocol.h"
#include "stages/common/recio.h"
#include "stages/common/seal.h"
#include "tests/support/temp_folder.h"
#include "stop_text.h"

// Named apart: this file shares its translation unit with the other tests
// of the record I/O, whose helpers have the same names.
namespace seal_tests {
namespace {

namespace fs = std::filesystem;

using stop_text::again;
using stop_text::cp;
using stop_text::stopOf;

// Each stage is a process of its own: what one noted is not the next one's.
class Seals : public testing::Test {
protected:
    void SetUp() override {
        io::seal::reset();
        tmp.mkdir("&&_0");
        tmp.mkdir("&&_base");
    }
    void TearDown() override {
        io::close_all();
        io::seal::reset();
    }

    // A stage that writes these lines into the file and ends well (after
    // newAnalysis(), the stage that began the analysis).
    void stageWrites(std::string_view code, const std::string& rel, const std::vector<std::string>& lines) {
        io::open(3, corpus + rel, io::Status::Replace);
        for (const std::string& l : lines) io::write(3, "(a)", l);
        io::close(3);
        io::seal::record_written(code);
        io::seal::reset();
    }
    // A later stage that reads the file whole.
    void stageReads(const std::string& rel) {
        io::seal::reset();
        io::open(3, corpus + rel, io::Status::Old);
        std::string line;
        while (io::read_more(3, "(a)", line)) {}
        io::close(3);
    }
    // A stage that reads these files whole, then writes each file of
    // `writes` with its lines and ends well.
    void stageMakes(std::string_view code, const std::vector<std::string>& reads,
                    const std::vector<std::pair<std::string, std::string>>& writes) {
        io::seal::reset();
        io::seal::begin_stage(code);
        for (const std::string& rel : reads) {
            io::open(3, corpus + rel, io::Status::Old);
            std::string line;
            while (io::read_more(3, "(a)", line)) {}
            io::close(3);
        }
        for (const auto& [rel, line] : writes) {
            io::open(3, corpus + rel, io::Status::Replace);
            io::write(3, "(a)", line);
            io::close(3);
        }
        io::seal::record_written(code);
        io::seal::reset();
    }
    // What a reader of the file is told ("" when it may read it).
    std::string said(const std::string& rel) { return stopOf([&] { stageReads(rel); }); }
    void newAnalysis() {
        io::seal::reset();
        io::seal::begin_analysis(corpus);
    }
    std::string table() const { return tmp.read(tvr::protocol::results::kSeals); }

    tvr::testing::TempFolder tmp;
    std::string corpus = tmp.folder();
};

TEST_F(Seals, ATableReadsBackAsItWasWritten) {
    io::seal::Table t;
    t.analysis = "0123456789abcdef";
    t.entries.push_back({"0123456789abcdef", 12, 0xfedcba9876543210ull, "A1", "A0_STC", ""});
    t.entries.push_back({"00000000000000aa", 0, 1, "B2", "&&_0/B2_donn.1 avec blanc", "0000000000000bb1"});
    t.groups["0000000000000bb1"] = {{12, 0xfedcba9876543210ull, "A1", "A0_STC"}};
    // A group no line names is not written.
    t.groups["0000000000000bb2"] = {{1, 2, "A1", "A1_STC"}};
    const auto back = io::seal::parse_table(io::seal::table_text(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->analysis, t.analysis);
    ASSERT_EQ(back->entries.size(), 2u);
    EXPECT_EQ(back->entries[0].hash, 0xfedcba9876543210ull);
    EXPECT_EQ(back->entries[1].name, "&&_0/B2_donn.1 avec blanc");
    EXPECT_EQ(back->find("&&_0/b2_DONN.1 avec blanc"), &back->entries[1]);
    EXPECT_EQ(back->entries[0].basis, "");
    EXPECT_EQ(back->entries[1].basis, "0000000000000bb1");
    EXPECT_EQ(back->entries[1].analysis, "00000000000000aa");
    ASSERT_EQ(back->groups.size(), 1u);
    ASSERT_EQ(back->groups.at("0000000000000bb1").size(), 1u);
    EXPECT_EQ(back->groups.at("0000000000000bb1")[0].hash, 0xfedcba9876543210ull);
    EXPECT_EQ(back->groups.at("0000000000000bb1")[0].name, "A0_STC");
    EXPECT_EQ(io::seal::table_text(*back), io::seal::table_text(t));
}

TEST_F(Seals, TextsThatAreNoTableAreRefused) {
    const char* const texts[] = {
        "",
        "analyse \r\n",
        "autre 01\r\n",
        "analyse 01\r\n01 12 0123456789abcdef A1\r\n",         // no name
        "analyse 01\r\n01 x2 0123456789abcdef A1 A0_STC\r\n",  // a size that is no number
        "analyse 01\r\n01 12 0123 A1 A0_STC\r\n",              // a hash cut
        "analyse 01\r\n01 12 0123456789abcdef A1 A0_STC",      // its last line cut
    };
    for (const char* text : texts) EXPECT_FALSE(io::seal::parse_table(text)) << text;
}

TEST_F(Seals, PlacesAndNames) {
    struct Case {
        const char* path;
        const char* root;
        const char* name;
    };
    const Case cases[] = {
        {"/c/A0_STC", "/c/", "A0_STC"},
        {"/c/&&_0/B2_donn.1", "/c/", "&&_0/B2_donn.1"},
        {"/c/&&_base/B_uce", "/c/", "&&_base/B_uce"},
        {"/c/sous/A0_STC", "/c/sous/", "A0_STC"},
        {"TVR_PAR", "", "TVR_PAR"},
    };
    for (const Case& c : cases) {
        const io::seal::Place p = io::seal::place_of(c.path);
        EXPECT_EQ(p.root, c.root) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
    }
    for (const char* input :
         {"RAPPORT", "&rapconv.tvr", "Tvr_cle", "tvr_mo", "DICIN", "&&_0/C1_choix.121", "&&_0/formes.txt",
          "&&_0/variables.txt", "&&_0/plan.txt", "Tvr_sceaux", "Tvr_incomplet", "A3_Tri"})
        EXPECT_FALSE(io::seal::is_sealed_name(input)) << input;
    for (const char* result : {"A0_STC", "A2_DICO", "&&_0/B2_donn.1", "&&_0/C2_PROFp.121", "&&_base/B_uce"})
        EXPECT_TRUE(io::seal::is_sealed_name(result)) << result;
}

TEST_F(Seals, AFileReadAsItsWriterLeftItPasses) {
    newAnalysis();
    stageWrites("B2", "&&_0/B2_donn.1", {"   1   2", "   3   4"});
    const auto t = io::seal::parse_table(table());
    ASSERT_TRUE(t);
    const io::seal::Entry* e = t->find("&&_0/B2_donn.1");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->writer, "B2");
    EXPECT_EQ(e->size, 20);
    EXPECT_EQ(e->analysis, t->analysis);
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/B2_donn.1"); }), "");
}

TEST_F(Seals, AFileNotAsRecordedStopsItsReaderWithTheStepToRunAgain) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        const char* saying;
    };
    const Case cases[] = {
        {"a digit made a blank",
         [](const std::string& p) {
             std::string b = tvr::testing::readFile(p);
             b[b.find('3')] = ' ';
             tvr::testing::writeFile(p, b);
         },
         "ses octets ne sont plus ceux que Tvr_B2 a écrits"},
        {"cut at a line end",
         [](const std::string& p) {
             std::string b = tvr::testing::readFile(p);
             tvr::testing::writeFile(p, b.substr(0, b.find('\n') + 1));
         },
         "10 octets au lieu des 20 que Tvr_B2 a écrits"},
        {"a line shifted",
         [](const std::string& p) {
             std::string b = tvr::testing::readFile(p);
             tvr::testing::writeFile(p, " " + b.substr(0, b.size() - 3) + "\r\n");
         },
         "ses octets ne sont plus ceux que Tvr_B2 a écrits"},
    };
    for (const Case& c : cases) {
        newAnalysis();
        stageWrites("B2", "&&_0/B2_donn.1", {"   1   2", "   3   4"});
        const std::string path = tmp.path("&&_0/B2_donn.1");
        c.change(path);
        EXPECT_EQ(stopOf([&] { stageReads("&&_0/B2_donn.1"); }),
                  cp("### Fichier endommagé ou d'une autre analyse : ") + path + " (" + cp(c.saying) + ")" +
                      again('B'))
            << c.what;
    }
}

TEST_F(Seals, AFileTheAnalysisNeverWroteIsNamed) {
    newAnalysis();
    stageWrites("B2", "&&_0/B2_donn.1", {"   1"});
    // Copied in from elsewhere, beside the analysis's own.
    const std::string path = tmp.write("&&_0/B2_donn.2", "   1\r\n");
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/B2_donn.2"); }),
              cp("### Fichier étranger à l'analyse : ") + path +
                  cp(" (aucune étape de l'analyse de ce dossier ne l'a écrit)") + again('B'));
}

TEST_F(Seals, AFileOfAnEarlierAnalysisIsNamedUnlessItIsTheIndex) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("B3", "&&_0/B3_rcdh.1", {"   1"});
    stageWrites("Index", "&&_base/B_uce", {"   1"});
    // Step A again on another text: a new analysis.
    newAnalysis();
    stageWrites("A1", "A0_STC", {"autre texte"});
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/B3_rcdh.1"); }),
              cp("### Fichier d'une autre analyse : ") + tmp.path("&&_0/B3_rcdh.1") +
                  cp(" (Tvr_B3 l'a écrit pour une analyse antérieure du corpus)") + again('B'));
    // The index carries the record of its own inputs: its bytes alone are checked.
    EXPECT_EQ(stopOf([&] { stageReads("&&_base/B_uce"); }), "");
    // A run of step B alone keeps the analysis: its files are its own.
    stageWrites("B3", "&&_0/B3_rcdh.1", {"   2"});
    io::seal::reset();
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/B3_rcdh.1"); }), "");
}

// The runner and the viewer judge a file as its reading stage would, from
// the table as it is now (they outlive the runs that rewrite it).
TEST_F(Seals, AReaderOutsideTheStagesGetsTheStagesVerdict) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("B3", "&&_0/B3_rcdh.1", {"   1"});
    const std::string path = tmp.path("&&_0/B3_rcdh.1");
    EXPECT_EQ(io::seal::fault_of(path), std::nullopt);
    EXPECT_EQ(io::seal::fault_of(tmp.path("&&_0/plan.txt")), std::nullopt) << "an input is never sealed";
    tmp.write("&&_0/B3_rcdh.1", "   2\r\n");
    const std::string stop = stopOf([&] { stageReads("&&_0/B3_rcdh.1"); });
    ASSERT_NE(stop, "");
    EXPECT_EQ(io::seal::fault_of(path), stop);
    // The table rewritten by a later run is read afresh.
    newAnalysis();
    stageWrites("B3", "&&_0/B3_rcdh.1", {"   2"});
    EXPECT_EQ(io::seal::fault_of(path), std::nullopt);
    tmp.write(tvr::protocol::results::kSeals, "pas une table\n");
    EXPECT_NE(io::seal::fault_of(path), std::nullopt);
    // A folder without the table is read as before.
    fs::remove(tmp.path(tvr::protocol::results::kSeals));
    EXPECT_EQ(io::seal::fault_of(path), std::nullopt);
}

TEST_F(Seals, StepAAgainOnUnchangedInputKeepsTheEarlierFiles) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("C2", "&&_0/C2_TUCE.121", {"   1"});
    // Twice step A again, each time writing what the earlier one wrote.
    for (int run = 0; run < 2; ++run) {
        newAnalysis();
        stageWrites("A1", "A0_STC", {"texte"});
        EXPECT_EQ(stopOf([&] { stageReads("&&_0/C2_TUCE.121"); }), "") << run;
    }
    // Until a file comes out otherwise.
    stageWrites("A1", "A0_STC", {"texte changé"});
    EXPECT_NE(stopOf([&] { stageReads("&&_0/C2_TUCE.121"); }).find(cp("### Fichier d'une autre analyse")),
              std::string::npos);
}

TEST_F(Seals, AStageThatDidNotEndWellRecordsNothing) {
    newAnalysis();
    stageWrites("B2", "&&_0/B2_donn.1", {"   1   2", "   3   4"});
    // Killed or stopped after it wrote part of the file: no seal recorded.
    io::seal::reset();
    io::open(3, corpus + "&&_0/B2_donn.1", io::Status::Replace);
    io::write(3, "(a)", "   1   2");
    io::close(3);
    io::seal::reset();
    EXPECT_NE(stopOf([&] { stageReads("&&_0/B2_donn.1"); }).find(again('B')), std::string::npos);
    // Its own files are the stage's to read while it runs.
    io::seal::reset();
    io::open(3, corpus + "&&_0/B2_donn.1", io::Status::Replace);
    io::write(3, "(a)", "   9");
    io::close(3);
    io::open(3, corpus + "&&_0/B2_donn.1", io::Status::Old);
    std::string line;
    EXPECT_EQ(stopOf([&] { io::read(3, "(a)", line); }), "");
    io::close(3);
}

// A later stage that writes a file of an earlier step again ("A3_DICB",
// which Tvr_B1 sorts) seals it as it writes it: stopped or killed after
// that, it leaves the earlier step's file as sealed. Its own files, and
// those of its own step, are sealed only as it ends well.
TEST_F(Seals, AFileOfAnEarlierStepWrittenAgainIsSealedAtOnce) {
    struct Case {
        const char* stage;
        const char* file;
        bool atOnce;
    };
    const Case cases[] = {
        {"B1", "A3_DICB", true},           // a file of step A, by a stage of step B
        {"B1", "&&_0/B1_donn", false},     // the stage's own
        {"C2", "&&_0/C_Dendro.121", false},  // Tvr_C1's, of the same step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        newAnalysis();
        stageWrites("A1", "A0_STC", {"texte"});
        stageWrites("A3", "A3_DICB", {"    2 du", "    1 de"});
        stageWrites("B1", "&&_0/B1_donn", {"   1"});
        stageWrites("C1", "&&_0/C_Dendro.121", {"   1"});
        // The stage writes the file through a copy it renames, then stops.
        io::seal::reset();
        io::seal::begin_stage(c.stage);
        io::open(3, corpus + c.file + ".tmp", io::Status::Replace);
        io::write(3, "(a)", "    1 de");
        io::close(3);
        ASSERT_TRUE(io::rename(corpus + c.file + ".tmp", corpus + c.file));
        io::seal::reset();
        const std::string said = stopOf([&] { stageReads(c.file); });
        if (c.atOnce) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(stopOf([&] { stageReads("A0_STC"); }), "");
        } else {
            EXPECT_NE(said.find(cp("### Fichier endommagé ou d'une autre analyse")), std::string::npos) << said;
        }
    }
}

// The table of another analysis of another corpus put in the folder's
// place: it seals none of the folder's files, and its reader names the
// table and step A, not the file it read.
TEST_F(Seals, ATableThatSealsNoFileOfStepAInItsFolderIsNamed) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("A1", "A1_STC", {"texte"});
    stageWrites("B1", "&&_0/B1_DICB", {"    1 de"});
    const std::string own = table();
    tmp.write("A0_STC", "autre texte\r\n");
    tmp.write("A1_STC", "autre texte\r\n");
    tmp.write("&&_0/B1_DICB", "    1 du\r\n");
    io::seal::reset();
    const std::string said = stopOf([&] { stageReads("&&_0/B1_DICB"); });
    EXPECT_NE(said.find(cp("### Table des sceaux d'une autre analyse : ") + tmp.path(tvr::protocol::results::kSeals)),
              std::string::npos)
        << said;
    EXPECT_NE(said.find(again('A')), std::string::npos) << said;
    EXPECT_EQ(io::seal::fault_of(corpus + "&&_0/B1_DICB"), said);
    // The files of step A as sealed: the table is the folder's, and the
    // file read is named with its own step.
    tmp.write("A0_STC", "texte\r\n");
    tmp.write("A1_STC", "texte\r\n");
    io::seal::reset();
    const std::string file = stopOf([&] { stageReads("&&_0/B1_DICB"); });
    EXPECT_NE(file.find(cp("### Fichier endommagé ou d'une autre analyse")), std::string::npos) << file;
    EXPECT_NE(file.find(again('B')), std::string::npos) << file;
    // Two files unlike their seals, one of step A: the table no longer
    // seals the folder as it is, and step A's run writes both again.
    tmp.write("A0_STC", "autre texte\r\n");
    io::seal::reset();
    const std::string two = stopOf([&] { stageReads("&&_0/B1_DICB"); });
    EXPECT_NE(two.find(cp("### Table des sceaux plus ancienne que les fichiers")), std::string::npos) << two;
    EXPECT_NE(two.find(again('A')), std::string::npos) << two;
    EXPECT_EQ(table(), own);
}

// One file damaged, read by a stage that has already emptied its own
// results of an earlier run, or while the mark of the run under way names
// an earlier stage whose files that run has yet to seal: neither is a sign
// of an older table. The damaged file is named as itself.
TEST_F(Seals, OneDamagedFileBesideFilesOfTheRunUnderWayIsNamedAsItself) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("A23", "A2_DICO", {"   1 chat", "   2 chien"});
    stageWrites("C2", "&&_0/C2_TUCE.121", {"   1"});
    stageWrites("D1", "&&_0/D1_UCE.121", {" une u.c.e."});
    stageWrites("D1", "&&_0/D1_Prof.121", {" un profil"});
    tmp.write("A2_DICO", "   1 chat\r\n");
    const std::string itself = cp("### Fichier endommagé ou d'une autre analyse : ") + corpus + "A2_DICO (";

    // The reader emptied its results first.
    io::seal::reset();
    io::seal::begin_stage("D1");
    const std::string emptied = stopOf([&] {
        io::open(4, corpus + "&&_0/D1_UCE.121", io::Status::Replace);
        io::open(5, corpus + "&&_0/D1_Prof.121", io::Status::Replace);
        io::open(3, corpus + "A2_DICO", io::Status::Old);
        std::string line;
        while (io::read_more(3, "(a)", line)) {}
    });
    io::close_all();
    EXPECT_NE(emptied.find(itself), std::string::npos) << emptied;
    EXPECT_NE(emptied.find(again('A')), std::string::npos) << emptied;

    // Results of a run that stopped in Tvr_C2, left unlike their seals.
    tmp.write("&&_0/C2_TUCE.121", "   2\r\n");
    tmp.write("&&_0/D1_UCE.121", "\r\n");
    EXPECT_NE(said("A2_DICO").find(cp("### Table des sceaux plus ancienne")), std::string::npos);
    tmp.write(std::string(tvr::protocol::results::kIncompleteRun), "Tvr_C2\r\n");
    const std::string marked = said("A2_DICO");
    EXPECT_NE(marked.find(itself), std::string::npos) << marked;
    EXPECT_EQ(io::seal::fault_of(corpus + "A2_DICO"), marked);
    // A file of the marked stage that is itself read counts: with "A2_DICO",
    // two files are unlike their seals.
    EXPECT_NE(said("&&_0/C2_TUCE.121").find(cp("### Table des sceaux plus ancienne")), std::string::npos);
}

// A file that a stage wrote before it stopped was never sealed: while the
// mark of that run is there, its reader names the stop, not a file that no
// step of the analysis wrote.
TEST_F(Seals, AFileOfAStoppedStageIsNotForeign) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    tmp.write("&&_0/B1_dim", "     3     3\r\n");
    tmp.write("A2_DICO", "   1 chat\r\n");
    EXPECT_NE(said("&&_0/B1_dim").find(cp("### Fichier étranger à l'analyse : ")), std::string::npos);
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped);
        tmp.write(tvr::protocol::results::kIncompleteRun,
                  stopped ? "Tvr_B1\r\narret seul\r\n### B1: Moins de 5 u.c.e. !\r\n" : "Tvr_B1\r\n");
        const std::string dim = said("&&_0/B1_dim");
        EXPECT_NE(dim.find(cp("### Fichier d'une analyse inachevée : ") + corpus + "&&_0/B1_dim ("), std::string::npos)
            << dim;
        EXPECT_EQ(dim.find(cp("étranger")), std::string::npos) << dim;
        EXPECT_EQ(dim.find("### B1: Moins de 5 u.c.e. !") != std::string::npos, stopped) << dim;
        EXPECT_NE(dim.find(again('B')), std::string::npos) << dim;
        // A file of an earlier step than the stopped stage's is foreign still.
        EXPECT_NE(said("A2_DICO").find(cp("### Fichier étranger à l'analyse : ")), std::string::npos);
    }
}

// A file that the table records as written for this analysis and that is
// gone is no input its reader may go without.
TEST_F(Seals, AFileRecordedAndGoneIsNoOptionalInput) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("C2", "&&_0/C2_TUCI.121", {"   1"});
    std::filesystem::remove(tmp.path("&&_0/C2_TUCI.121"));
    // Another stage that ends well meanwhile: the table still records it.
    stageWrites("C3", "&&_0/C3_AFC.121", {"   1"});
    EXPECT_NE(table().find("C2_TUCI.121"), std::string::npos);
    io::seal::reset();
    const std::string said = stopOf([&] { (void)io::try_open(3, corpus + "&&_0/C2_TUCI.121", {io::Status::Old}); });
    EXPECT_NE(said.find(cp("### Fichier introuvable : ") + corpus + "&&_0/C2_TUCI.121"), std::string::npos) << said;
    EXPECT_NE(said.find(again('C')), std::string::npos) << said;
    EXPECT_NE(stopOf([&] { (void)io::optional_input_present(corpus + "&&_0/C2_TUCI.121"); }), "");
    // Never written by the analysis: its reader may go without it.
    EXPECT_EQ(stopOf([&] { EXPECT_FALSE(io::try_open(3, corpus + "&&_0/C2_TUCI.111", {io::Status::Old})); }), "");
    EXPECT_EQ(stopOf([&] { EXPECT_FALSE(io::optional_input_present(corpus + "&&_0/D2_SR.111")); }), "");
}

TEST_F(Seals, TheStepNamedIsTheEarliestThatWritesTheFile) {
    // "A3_DICB" is written by Tvr_A3 and sorted in place by Tvr_B1: running
    // step B again would read it as it is, so step A is named.
    newAnalysis();
    stageWrites("B1", "A3_DICB", {"    1 de"});
    tvr::testing::writeFile(tmp.path("A3_DICB"), "    1 du\r\n");
    const std::string reduced = stopOf([&] { stageReads("A3_DICB"); });
    EXPECT_NE(reduced.find(again('A')), std::string::npos) << reduced;
    // A work file that one stage hands to the next: its writer's step
    // (alone unlike its seal).
    std::filesystem::remove(tmp.path("A3_DICB"));
    newAnalysis();
    stageWrites("C1", "&&_0/C1_pcla.121", {"   1"});
    tvr::testing::writeFile(tmp.path("&&_0/C1_pcla.121"), "   2\r\n");
    const std::string said = stopOf([&] { stageReads("&&_0/C1_pcla.121"); });
    EXPECT_NE(said.find(again('C')), std::string::npos) << said;
}

TEST_F(Seals, AFolderWithoutTheTableIsReadAsBefore) {
    tmp.write("&&_0/B2_donn.1", "   1\r\n");
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/B2_donn.1"); }), "");
    // Records of handed values that a later version wrote there, without a
    // table, do not make it a folder that lost its table.
    tmp.write("A2_val", "$A22 0\r\n");
    tmp.write("&&_0/B1_val", "$B17 0\r\n");
    io::seal::reset();
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/B2_donn.1"); }), "");
    EXPECT_FALSE(io::seal::table_missing(corpus));
    // Nor does a stage after step A make one.
    stageWrites("B2", "&&_0/B2_donn.1", {"   2"});
    EXPECT_FALSE(tmp.exists(tvr::protocol::results::kSeals));
}

// A table gone from a folder whose analysis wrote it: a record of handed
// values written under the table says so, and tells it from a folder
// analysed before tables were, whose records have no such line. Every
// sealed file is then refused, naming the table and step A, whose run
// writes it again.
TEST_F(Seals, ATableGoneFromAnAnalysisThatWroteItIsSaidUntilStepARunsAgain) {
    const char* const records[] = {"A2_val", "&&_0/B1_val", "&&_3/B1_val"};
    for (const char* record : records) {
        std::filesystem::remove_all(tmp.path());
        std::filesystem::create_directories(tmp.path("&&_0"));
        std::filesystem::create_directories(tmp.path("&&_3"));
        newAnalysis();
        stageWrites("A1", "A0_STC", {"texte"});
        stageWrites("C2", "&&_0/C2_PROFp.121", {"   6"});
        tmp.write(record, "$SCEAUX\r\n$A22 0\r\n");
        std::filesystem::remove(tmp.path(tvr::protocol::results::kSeals));
        io::seal::reset();
        const std::string gone = cp("### Table des sceaux absente : ") + tmp.path(tvr::protocol::results::kSeals) +
                                 cp(" (les étapes de l'analyse de ce dossier l'ont écrite ; sans elle, leurs "
                                    "fichiers ne peuvent plus être reconnus comme les leurs)") +
                                 again('A');
        EXPECT_EQ(stopOf([&] { stageReads("&&_0/C2_PROFp.121"); }), gone) << record;
        EXPECT_TRUE(io::seal::table_missing(corpus)) << record;
        // A result changed meanwhile does not pass for whole.
        tmp.write("&&_0/C2_PROFp.121", "   7\r\n");
        EXPECT_EQ(io::seal::fault_of(tmp.path("&&_0/C2_PROFp.121")), gone) << record;
        // A stage after step A records nothing: the table stays gone.
        stageWrites("C3", "&&_0/C3_AFC.121", {"   1"});
        EXPECT_FALSE(tmp.exists(tvr::protocol::results::kSeals)) << record;
        // Step A writes it again.
        newAnalysis();
        stageWrites("A1", "A0_STC", {"texte"});
        EXPECT_TRUE(tmp.exists(tvr::protocol::results::kSeals)) << record;
        EXPECT_FALSE(io::seal::table_missing(corpus)) << record;
        EXPECT_EQ(stopOf([&] { stageReads("A0_STC"); }), "") << record;
    }
}

// A table older than the files it speaks of (an earlier copy put back after
// step B ran again) names neither intact file as damaged: it is named with
// the earliest step of the files unlike it, whose run writes them again.
TEST_F(Seals, ATableOlderThanTheFilesIsNamedWithTheEarliestStepOfThem) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("B2", "&&_0/B2_donn.1", {"   1   2"});
    stageWrites("C2", "&&_0/C2_PROFp.111", {"   6"});
    stageWrites("C2", "&&_0/C2_PROFp.121", {"   5"});
    const std::string older = table();
    // Step B and 111 run again, with other settings.
    stageWrites("B2", "&&_0/B2_donn.1", {"   1   2   3"});
    stageWrites("C2", "&&_0/C2_PROFp.111", {"   4"});
    tmp.write(tvr::protocol::results::kSeals, older);
    io::seal::reset();
    const std::string seals = tmp.path(tvr::protocol::results::kSeals);
    struct Case {
        const char* read;
        const char* said;  // "" when it may be read
    };
    const Case cases[] = {
        {"&&_0/C2_PROFp.111", "### Table des sceaux plus ancienne que les fichiers de l'analyse : "},
        {"&&_0/B2_donn.1", "### Table des sceaux plus ancienne que les fichiers de l'analyse : "},
        {"&&_0/C2_PROFp.121", ""},
        {"A0_STC", ""},
    };
    for (const Case& c : cases) {
        const std::string stop = stopOf([&] { stageReads(c.read); });
        if (*c.said == 0) {
            EXPECT_EQ(stop, "") << c.read;
            continue;
        }
        EXPECT_EQ(stop, cp(c.said) + seals + cp(" (2 fichiers, dont ") + tmp.path(c.read) +
                            cp(", ne sont plus tels qu'elle les scelle : une copie antérieure de la table remise en "
                               "place, ou des fichiers changés depuis)") +
                            again('B'))
            << c.read;
        EXPECT_EQ(io::seal::fault_of(tmp.path(c.read)), stop) << c.read;
    }
    // One run from step B writes the table again with the files.
    stageWrites("B2", "&&_0/B2_donn.1", {"   1   2   3"});
    stageWrites("C2", "&&_0/C2_PROFp.111", {"   4"});
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/C2_PROFp.111"); }), "");
    // A single file unlike its seal is that file's damage.
    tmp.write("&&_0/C2_PROFp.111", "   3\r\n");
    EXPECT_NE(stopOf([&] { stageReads("&&_0/C2_PROFp.111"); }).find(cp("### Fichier endommagé ou d'une autre analyse")),
              std::string::npos);
}

TEST_F(Seals, InputsAreNotSealed) {
    newAnalysis();
    stageWrites("A3", "Tvr_cle", {"a"});
    stageWrites("A1", "A0_STC", {"texte"});
    tmp.write("Tvr_cle", "b\r\n");
    tmp.write("&&_0/C1_choix.121", "1\r\n");
    EXPECT_EQ(table().find("Tvr_cle"), std::string::npos);
    EXPECT_EQ(stopOf([&] { stageReads("Tvr_cle"); }), "");
    EXPECT_EQ(stopOf([&] { stageReads("&&_0/C1_choix.121"); }), "");
}

TEST_F(Seals, ATableThatIsNoTableStopsUntilStepARunsAgain) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    const std::string seals = tmp.write(tvr::protocol::results::kSeals, "analyse\r\n");
    io::seal::reset();
    EXPECT_EQ(
        stopOf([&] { stageReads("A0_STC"); }),
        cp("### Fichier endommagé : ") + seals + cp(" (ce n'est pas une table de sceaux)") + again('A'));
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    EXPECT_EQ(stopOf([&] { stageReads("A0_STC"); }), "");
}

// The table vouches for its own lines: a line of it lost, doubled, moved
// or changed, or the table cut at a line end, names the table with step A,
// never an intact file that it no longer records as written.
TEST_F(Seals, ADamagedTableIsNamedNotTheIntactFileItRecords) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& text)> change;
    };
    const auto lines = [](const std::string& text) {
        std::vector<std::string> l;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t nl = text.find('\n', at);
            l.push_back(text.substr(at, nl + 1 - at));
            at = nl + 1;
        }
        return l;
    };
    const auto join = [](const std::vector<std::string>& l) {
        std::string t;
        for (const std::string& x : l) t += x;
        return t;
    };
    const Case cases[] = {
        {"the line of A0_STC lost",
         [&](const std::string& t) {
             std::vector<std::string> l = lines(t);
             for (std::size_t i = 0; i < l.size(); ++i)
                 if (l[i].find("A0_STC") != std::string::npos) l.erase(l.begin() + static_cast<long>(i));
             return join(l);
         }},
        {"a line doubled",
         [&](const std::string& t) {
             std::vector<std::string> l = lines(t);
             l.insert(l.begin() + 2, l[2]);
             return join(l);
         }},
        {"two lines swapped",
         [&](const std::string& t) {
             std::vector<std::string> l = lines(t);
             std::swap(l[2], l[3]);
             return join(l);
         }},
        {"a digit of a size changed",
         [&](const std::string& t) {
             std::string c = t;
             const std::size_t at = c.find(" 7 ");
             c[at + 1] = '8';
             return c;
         }},
        {"cut at a line end",
         [&](const std::string& t) {
             std::vector<std::string> l = lines(t);
             l.pop_back();
             return join(l);
         }},
    };
    for (const Case& c : cases) {
        // Each case on a folder of its own first analysis.
        std::filesystem::remove(tmp.path(tvr::protocol::results::kSeals));
        newAnalysis();
        stageWrites("A1", "A0_STC", {"texte"});
        stageWrites("B2", "&&_0/B2_donn.1", {"   1"});
        const std::string before = table();
        ASSERT_EQ(lines(before).size(), 5u) << before;
        const std::string seals = tmp.write(tvr::protocol::results::kSeals, c.change(before));
        ASSERT_NE(table(), before) << c.what;
        for (const char* file : {"A0_STC", "&&_0/B2_donn.1"}) {
            io::seal::reset();
            EXPECT_EQ(stopOf([&] { stageReads(file); }),
                      cp("### Fichier endommagé : ") + seals +
                          cp(" (ses lignes ne sont plus celles que les étapes de l'analyse y ont écrites)") +
                          again('A'))
                << c.what << " " << file;
            EXPECT_EQ(io::seal::fault_of(tmp.path(file)), stopOf([&] { stageReads(file); })) << c.what;
        }
    }
}

// Empty lines after the last line of the table (an editor's final
// newline) change nothing, in a table of this version as in an earlier one
// without the closing line.
TEST_F(Seals, EmptyLinesAfterTheTableAreRead) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    const std::string text = table();
    const std::string legacy = text.substr(text.find("analyse "), text.rfind("fin ") - text.find("analyse "));
    for (const std::string& table : {text, legacy}) {
        for (const char* after : {"\r\n", "\n\n", "\r\n\r\n\r\n"}) {
            const auto read = io::seal::parse_table(table + after);
            ASSERT_TRUE(read) << table << after;
            EXPECT_NE(read->find("A0_STC"), nullptr);
            tmp.write(tvr::protocol::results::kSeals, table + after);
            EXPECT_EQ(stopOf([&] { stageReads("A0_STC"); }), "") << table << after;
        }
    }
    // Not in the middle of it, nor anything after its closing line.
    EXPECT_FALSE(io::seal::parse_table(text.substr(0, text.rfind("fin ")) + "\r\n" + text.substr(text.rfind("fin "))));
    EXPECT_FALSE(io::seal::parse_table(text + "\r\nx\r\n"));
}

// A stage killed while it replaced the table leaves its temporary copy
// beside it; the next stage that records its seals there removes it, and
// nothing else of the folder.
TEST_F(Seals, ACopyOfTheTableLeftByAKilledStageGoesWithTheNextStage) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    tmp.write(".Tvr_sceaux.a1B2c3", "analyse 01\r\n01 5");
    tmp.write(".Tvr_sceaux.notmine", "x");
    tmp.write(".A0_STC.a1B2c3", "x");
    stageWrites("A21", "A2_dic1", {"x"});
    EXPECT_FALSE(tmp.exists(".Tvr_sceaux.a1B2c3"));
    EXPECT_TRUE(tmp.exists(".Tvr_sceaux.notmine"));
    EXPECT_TRUE(tmp.exists(".A0_STC.a1B2c3"));
    EXPECT_EQ(stopOf([&] { stageReads("A0_STC"); }), "");
}

TEST_F(Seals, FilesGoneLeaveTheTable) {
    newAnalysis();
    stageWrites("A21", "A2_dic1", {"x"});
    EXPECT_NE(table().find("A2_dic1"), std::string::npos);
    fs::remove(tmp.path("A2_dic1"));
    stageWrites("A22", "A2_dic2", {"y"});
    EXPECT_EQ(table().find("A2_dic1"), std::string::npos);
    EXPECT_NE(table().find("A2_dic2"), std::string::npos);
}

TEST_F(Seals, ARenamedFileIsSealedUnderItsNewName) {
    newAnalysis();
    stageWrites("A3", "A3_DICB", {"    1 de"});
    io::seal::reset();
    io::open(3, corpus + "A3_DICB.tmp", io::Status::Replace);
    io::write(3, "(a)", "    1 du");
    io::close(3);
    ASSERT_TRUE(io::rename(corpus + "A3_DICB.tmp", corpus + "A3_DICB"));
    io::seal::record_written("B1");
    EXPECT_EQ(table().find("A3_DICB.tmp"), std::string::npos);
    io::seal::reset();
    EXPECT_EQ(stopOf([&] { stageReads("A3_DICB"); }), "");
}

// The seal is the hash of the bytes the file holds, however the stage wrote
// it: straight on, or written again, over, out of order, through two units
// at once, or added to after another stage wrote it.
TEST_F(Seals, TheSealIsTheHashOfTheFileHoweverItWasWritten) {
    const std::string path = corpus + "&&_0/B2_donn.1";
    const std::string other = corpus + "&&_0/B2_donn.2";
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    const std::vector<Case> cases = {
        {"lines one after the other",
         [&] {
             io::open(3, path, io::Status::Replace);
             for (int k = 0; k < 20000; ++k) io::write(3, "(i8)", k);
             io::close(3);
         }},
        {"written, then again from the start, shorter",
         [&] {
             io::open(3, path, io::Status::Replace);
             for (int k = 0; k < 20000; ++k) io::write(3, "(i8)", k);
             io::rewind(3);
             io::write(3, "(a)", "again");
             io::endfile(3);
             io::close(3);
         }},
        {"the last line written over",
         [&] {
             io::open(3, path, io::Status::Replace);
             io::write(3, "(a)", "first");
             io::write(3, "(a)", "second");
             io::backspace(3);
             io::write(3, "(a)", "other");
             io::close(3);
         }},
        {"records of fixed length out of order",
         [&] {
             io::open_direct(3, path, 6, io::Status::Replace);
             io::write_direct(3, 3, "(a6)", "three");
             io::write_direct(3, 1, "(a6)", "one");
             io::close(3);
         }},
        {"two units on the file at once",
         [&] {
             io::open(3, path, io::Status::Replace);
             io::open(4, path, io::Status::None);
             io::write(3, "(a)", "by three");
             io::flush(3);
             io::write(4, "(a)", "by four!");
             io::close(4);
             io::close(3);
         }},
        {"two units at once, one writing again from the start",
         [&] {
             io::open(3, path, io::Status::Replace);
             io::write(3, "(a)", "by three");
             io::flush(3);
             io::open(4, path, io::Status::None);
             io::rewind(3);
             io::write(3, "(a)", "x");
             io::flush(3);
             io::write(4, "(a)", "y");
             io::close(4);
             io::close(3);
         }},
        {"a line added to an earlier stage's file",
         [&] {
             io::open(3, path, io::Status::Replace);
             io::write(3, "(a)", "earlier");
             io::close(3);
             io::seal::record_written("B2");
             io::seal::reset();
             io::open(3, path, io::Status::Old);
             std::string line;
             while (io::read_more(3, "(a)", line)) {}
             io::write(3, "(a)", "added");
             io::close(3);
         }},
        {"written, then renamed over another",
         [&] {
             io::open(3, other, io::Status::Replace);
             io::write(3, "(a)", "renamed");
             io::close(3);
             ASSERT_TRUE(io::rename(other, path));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newAnalysis();
        c.write();
        io::seal::record_written("B2");
        std::int64_t size = 0;
        std::uint64_t hash = 0;
        ASSERT_TRUE(io::seal::hash_file(path, size, hash));
        const auto t = io::seal::parse_table(table());
        ASSERT_TRUE(t);
        const io::seal::Entry* e = t->find("&&_0/B2_donn.1");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->size, size);
        EXPECT_EQ(e->hash, hash);
        EXPECT_EQ(stopOf([&] { stageReads("&&_0/B2_donn.1"); }), "");
    }
}

}  // namespace
}  // namespace seal_tests

namespace seal_tests {
namespace {

// The results of steps A and B, made by stages that read what the stages
// before them wrote; `table2` the line of the second table (B22).
struct Analysis {
    std::string text = "texte";
    std::string table2 = "   2";
};

// A treatment stands on the seals of the files it was read from, whatever
// runs came between: step A again, step B with another setting and back,
// another treatment's run, in several orders.
TEST_F(Seals, ATreatmentStandsWhileTheFilesItWasMadeFromAreAsItsStagesReadThem) {
    const auto stepA = [&](const Analysis& a) {
        newAnalysis();
        stageWrites("A1", "A0_STC", {a.text});
        stageMakes("A3", {"A0_STC"}, {{"A3_is", "   1" + a.text}});
    };
    const auto stepB = [&](const Analysis& a) {
        stageMakes("B1", {"A3_is"}, {{"&&_0/B1_tuce", "   1" + a.text}});
        stageMakes("B2", {"&&_0/B1_tuce"}, {{"&&_0/B2_donn.1", "   1"}, {"&&_0/B2_donn.2", a.table2}});
    };
    // 111 reads table 1 alone, 121 both, the cross-sort none; each one's
    // later stage reads the earlier one's file and a file that every
    // treatment's run writes anew for its own.
    const auto treatment = [&](const std::string& id, const std::vector<std::string>& tables) {
        std::vector<std::string> reads{"&&_0/B1_tuce"};
        for (const std::string& t : tables) reads.push_back("&&_0/B2_donn." + t);
        stageMakes("C1", reads, {{"&&_0/C1_rcdh." + id, "   " + id}});
        stageMakes("D22", {"&&_0/C1_rcdh." + id}, {{"&&_0/D2_SR", id}});
        stageMakes("D24", {"&&_0/D2_SR", "&&_0/C1_rcdh." + id}, {{"&&_0/D2_SR." + id, id}});
    };
    const Analysis original;
    Analysis b22 = original;
    b22.table2 = "   3";
    stepA(original);
    stepB(original);
    treatment("121", {"1", "2"});
    treatment("111", {"1"});
    treatment("$lieu_", {});
    const auto standing = [&] {
        std::string ids;
        for (const char* id : {"121", "111", "$lieu_"})
            if (said("&&_0/D2_SR." + std::string(id)).empty() && said("&&_0/C1_rcdh." + std::string(id)).empty())
                ids += std::string(ids.empty() ? "" : " ") + id;
        return ids;
    };
    ASSERT_EQ(standing(), "121 111 $lieu_");

    struct Run {
        const char* what;
        std::function<void()> run;
        const char* standing;
        // The step that the files of 121 name when refused: B while a table
        // of step B that it reads was written otherwise since (another
        // run's unit lengths), which only step B makes again.
        char step121;
    };
    const Run runs[] = {
        {"step A again", [&] { stepA(original); stepB(original); }, "121 111 $lieu_", 0},
        {"step A alone again", [&] { stepA(original); }, "121 111 $lieu_", 0},
        {"step B with B22 changed", [&] { stepB(b22); }, "111 $lieu_", 'B'},
        {"step A again", [&] { stepA(original); stepB(b22); }, "111 $lieu_", 'B'},
        {"a cross-sort's run", [&] { treatment("$lieu_", {}); }, "111 $lieu_", 'B'},
        {"step B back", [&] { stepB(original); }, "121 111 $lieu_", 0},
        {"step A twice", [&] { stepA(original); stepB(original); stepA(original); }, "121 111 $lieu_", 0},
        {"another corpus", [&] { Analysis other; other.text = "autre"; stepA(other); stepB(other); }, "", 'C'},
    };
    for (const Run& r : runs) {
        r.run();
        EXPECT_EQ(standing(), r.standing) << r.what;
        if (r.step121 == 0) continue;
        for (const char* file : {"&&_0/C1_rcdh.121", "&&_0/D2_SR.121"}) {
            EXPECT_TRUE(said(file).ends_with(again(r.step121))) << r.what << " " << file << ": " << said(file);
        }
    }
    // A refused treatment names the step that makes it again.
    EXPECT_EQ(said("&&_0/C1_rcdh.111"), cp("### Fichier d'une autre analyse : ") + tmp.path("&&_0/C1_rcdh.111") +
                                            cp(" (Tvr_C1 l'a écrit pour une analyse antérieure du corpus)") +
                                            again('C'));
}

// A file of step B damaged, then written again by its stage as it was: what
// counts is what the stages wrote, not the damaged bytes. A stage that
// writes it otherwise leaves the treatments that read it refused.
TEST_F(Seals, ADamagedFileWrittenAgainAsItWasLeavesTheTreatmentsMadeFromIt) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageMakes("B1", {"A0_STC"}, {{"&&_0/B1_tuce", "   1   2"}});
    stageMakes("C1", {"&&_0/B1_tuce"}, {{"&&_0/C1_rcdh.121", "   1"}});
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {{"cut short", "   1"}, {"one byte changed", "   1   3\r\n"}};
    for (const Case& c : cases) {
        tmp.write("&&_0/B1_tuce", c.bytes);
        EXPECT_NE(said("&&_0/B1_tuce").find(again('B')), std::string::npos) << c.what;
        EXPECT_EQ(said("&&_0/C1_rcdh.121"), "") << c.what;
        stageMakes("B1", {"A0_STC"}, {{"&&_0/B1_tuce", "   1   2"}});
        EXPECT_EQ(said("&&_0/B1_tuce"), "") << c.what;
        EXPECT_EQ(said("&&_0/C1_rcdh.121"), "") << c.what;
    }
    stageMakes("B1", {"A0_STC"}, {{"&&_0/B1_tuce", "   1   3"}});
    EXPECT_NE(said("&&_0/C1_rcdh.121").find(cp("### Fichier d'une autre analyse")), std::string::npos);
}

// A file of step A that a stage of step B rewrites ("A3_DICB", sorted by
// Tvr_B1): a run of step A alone leaves it as Tvr_A3 writes it, which the
// next step B sorts again; the treatments read it sorted and stay.
TEST_F(Seals, AFileThatALaterStageRewritesIsJudgedByItsWriterUntilThen) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageMakes("A3", {"A0_STC"}, {{"A3_DICB", "    2 du"}});
    stageMakes("B1", {"A3_DICB"}, {{"A3_DICB", "    1 de"}, {"&&_0/B1_tuce", "   1"}});
    stageMakes("C1", {"A3_DICB", "&&_0/B1_tuce"}, {{"&&_0/C1_rcdh.121", "   1"}});
    stageMakes("A3", {"A0_STC"}, {{"A3_DICB", "    2 du"}});
    EXPECT_EQ(said("&&_0/C1_rcdh.121"), "");
    stageMakes("B1", {"A3_DICB"}, {{"A3_DICB", "    1 de"}, {"&&_0/B1_tuce", "   1"}});
    EXPECT_EQ(said("&&_0/C1_rcdh.121"), "");
}

// The table as written before it recorded what each file was made from is
// read, and judged by its analyses as then.
TEST_F(Seals, ATableWithoutBasesIsJudgedByItsAnalyses) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageWrites("C1", "&&_0/C1_rcdh.121", {"   1"});
    std::string text = table();
    ASSERT_EQ(text.find("sceaux 3\r\n"), 0u);
    ASSERT_EQ(text.find("\r\nlu "), std::string::npos) << "no group of a stage that read nothing";
    // The same lines as a table of before the format line was written.
    text.erase(0, text.find('\n') + 1);
    text.erase(text.rfind("fin "));
    tmp.write(tvr::protocol::results::kSeals, text);
    io::seal::reset();
    EXPECT_EQ(said("&&_0/C1_rcdh.121"), "");
    newAnalysis();
    stageWrites("A1", "A0_STC", {"autre"});
    EXPECT_NE(said("&&_0/C1_rcdh.121").find(cp("### Fichier d'une autre analyse")), std::string::npos);
}

// A line of the table changed: every reader names the table and step A;
// the run from step A keeps what the rest of the table still tells of the
// files as they are, so a treatment whose own lines were not touched stands
// again once step A writes its inputs as they were. A treatment whose line
// was the one changed is no longer recorded.
TEST_F(Seals, ARunFromStepAMendsATableWithALineChanged) {
    const auto stepA = [&] {
        newAnalysis();
        stageWrites("A1", "A0_STC", {"texte"});
        stageMakes("B1", {"A0_STC"}, {{"&&_0/B1_tuce", "   1"}});
    };
    stepA();
    stageMakes("C1", {"&&_0/B1_tuce"}, {{"&&_0/C1_rcdh.121", "   1"}});
    stageMakes("C1", {"&&_0/B1_tuce"}, {{"&&_0/C1_rcdh.$lieu_", "   2"}});
    std::string text = table();
    const std::size_t line = text.find("C1 &&_0/C1_rcdh.$lieu_");
    ASSERT_NE(line, std::string::npos);
    text[line - 2] = text[line - 2] == '0' ? '1' : '0';  // the last digit of its hash
    tmp.write(tvr::protocol::results::kSeals, text);
    io::seal::reset();
    EXPECT_NE(said("&&_0/C1_rcdh.121").find(cp("### Fichier endommagé : ") + tmp.path(tvr::protocol::results::kSeals)),
              std::string::npos);
    stepA();
    EXPECT_EQ(said("&&_0/C1_rcdh.121"), "");
    EXPECT_NE(said("&&_0/C1_rcdh.$lieu_").find(cp("### Fichier étranger")), std::string::npos);
}

// A table cut short lost the lines of files that are whole: a reader that
// judged them by the bytes of what they were made from (the runner) seals
// them again, as made from those files as sealed now. They are then read
// as this analysis's while those files stay as they are; a line the table
// kept stays as it was.
TEST_F(Seals, FilesThatACutTableLostAreSealedAgainOnWhatTheyWereMadeFrom) {
    const auto stepA = [&] {
        newAnalysis();
        stageWrites("A1", "A0_STC", {"texte"});
        stageMakes("B1", {"A0_STC"}, {{"&&_0/B1_tuce", "   1"}});
    };
    stepA();
    stageMakes("C1", {"&&_0/B1_tuce"}, {{"&&_0/C1_rcdh.121", "   1"}});
    stageMakes("C1", {"&&_0/B1_tuce"}, {{"&&_0/C1_rcdh.$lieu_", "   2"}});
    const std::string text = table();
    const std::size_t line = text.rfind('\n', text.find("C1 &&_0/C1_rcdh.$lieu_")) + 1;
    tmp.write(tvr::protocol::results::kSeals, text.substr(0, line));
    stepA();
    const std::string lost = cp("### Fichier étranger à l'analyse : ") + tmp.path("&&_0/C1_rcdh.$lieu_");
    ASSERT_EQ(said("&&_0/C1_rcdh.$lieu_").rfind(lost, 0), 0u);
    const std::string before = table();
    const std::size_t at = before.find("C1 &&_0/C1_rcdh.121");
    const std::string kept = before.substr(before.rfind('\n', at) + 1, at - before.rfind('\n', at) - 1);

    EXPECT_TRUE(io::seal::seal_lost(corpus, {"&&_0/C1_rcdh.$lieu_", "&&_0/C1_rcdh.121"}, {"&&_0/B1_tuce"}));
    EXPECT_EQ(said("&&_0/C1_rcdh.$lieu_"), "");
    EXPECT_EQ(said("&&_0/C1_rcdh.121"), "");
    EXPECT_NE(table().find(kept + "C1 &&_0/C1_rcdh.121"), std::string::npos) << "the line kept is as it was";
    stageMakes("B1", {"A0_STC"}, {{"&&_0/B1_tuce", "   9"}});
    EXPECT_EQ(said("&&_0/C1_rcdh.$lieu_"), cp("### Fichier d'une autre analyse : ") + tmp.path("&&_0/C1_rcdh.$lieu_") +
                                               cp(" (Tvr_C1 l'a écrit pour une analyse antérieure du corpus)") +
                                               again('C'));
    // A table that cannot be read is not written.
    tmp.write(tvr::protocol::results::kSeals, text.substr(0, line));
    EXPECT_FALSE(io::seal::seal_lost(corpus, {"&&_0/C1_rcdh.$lieu_"}, {"&&_0/B1_tuce"}));
    EXPECT_EQ(table(), text.substr(0, line));
}

// The records of handed values as an earlier version wrote them, without
// the line that says the table stood: brought to the current form with
// their seals, every file made from them still stands, and a stage that
// writes the same values again leaves it standing. A record that is not as
// sealed, or already of the current form, is left as it is.
TEST_F(Seals, RecordsOfAnEarlierFormAreBroughtToTheCurrentOneWithTheirSeals) {
    newAnalysis();
    stageWrites("A1", "A0_STC", {"texte"});
    stageMakes("A21", {"A0_STC"}, {{"A2_val", "$A22     8"}});
    stageMakes("B1", {"A2_val"}, {{"&&_0/B1_val", "$B17    14"}});
    stageMakes("C1", {"A2_val", "&&_0/B1_val"}, {{"&&_0/C1_rcdh.$lieu_", "   1"}});
    // An earlier version's records: the same lines without the mark.
    for (const std::string rel : {"A2_val", "&&_0/B1_val"}) {
        const std::string bytes = tmp.read(rel);
        ASSERT_EQ(bytes.find(tvr::protocol::results::kSealedMark), std::string::npos) << "no table stood then";
        ASSERT_EQ(said(rel), "");
    }
    ASSERT_EQ(said("&&_0/C1_rcdh.$lieu_"), "");
    const std::string mark = std::string(tvr::protocol::results::kSealedMark) + "\r\n";
    const std::string a2 = tmp.read("A2_val"), b1 = tmp.read("&&_0/B1_val");

    EXPECT_TRUE(io::seal::bring_records_to_current_form(corpus));
    EXPECT_EQ(tmp.read("A2_val"), mark + a2);
    EXPECT_EQ(tmp.read("&&_0/B1_val"), mark + b1);
    for (const char* rel : {"A2_val", "&&_0/B1_val", "&&_0/C1_rcdh.$lieu_"}) EXPECT_EQ(said(rel), "") << rel;
    const std::optional<io::seal::Table> t = io::seal::parse_table(table());
    ASSERT_TRUE(t);
    const io::seal::Entry* crossSort = t->find("&&_0/C1_rcdh.$lieu_");
    ASSERT_NE(crossSort, nullptr);
    EXPECT_TRUE(t->stands(*crossSort));
    // Once is enough: the form is now the current one.
    const std::string brought = table();
    EXPECT_TRUE(io::seal::bring_records_to_current_form(corpus));
    EXPECT_EQ(table(), brought);
    // The stage writes the same values again, in the current form.
    io::seal::reset();
    io::seal::begin_stage("A21");
    stageReads("A0_STC");
    io::seal::begin_stage("A21");
    io::open(3, corpus + "A2_val", io::Status::Replace);
    io::write(3, "(a)", std::string(tvr::protocol::results::kSealedMark));
    io::write(3, "(a)", std::string("$A22     8"));
    io::close(3);
    io::seal::record_written("A21");
    io::seal::reset();
    EXPECT_EQ(tmp.read("A2_val"), mark + a2);
    EXPECT_EQ(said("&&_0/C1_rcdh.$lieu_"), "");

    // A record changed since its seal is damage: left to its readers.
    tmp.write("A2_val", a2.substr(0, a2.size() - 3) + "9\r\n");
    const std::string damaged = table();
    EXPECT_TRUE(io::seal::bring_records_to_current_form(corpus));
    EXPECT_EQ(table(), damaged);
    EXPECT_EQ(tmp.read("A2_val"), a2.substr(0, a2.size() - 3) + "9\r\n");
}

}  // namespace
}  // namespace seal_tests
