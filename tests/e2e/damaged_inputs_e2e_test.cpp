// An input of the first stage of a run, from an earlier step or from the
// dictionary set, that is missing, not a file, cut short or far too large:
// the real stage stops at once and its stop names the file and says why,
// in the words the windows use; only a missing file is "introuvable".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "editor/core/analysis_summary.h"
#include "main/runner/analysis_folder.h"
#include "main/runner/run_engine.h"
#include "main/runner/run_preparation.h"
#include "plan/plan.h"
#include "rirazuz/core/treatment_list.h"
#include "stages/common/run_mark.h"
#include "tests/support/temp_folder.h"
#include "tests/support/viewer_results.h"

namespace {

namespace fs = std::filesystem;

enum class Damage {
    Missing, Fifo, Folder, LinkLoop, Cut, FarTooLarge, BadRecord,
    // Records that the writer never leaves as they are found.
    Empty,
    LineTwice,         // a line in the middle doubled
    NumberBeyond,      // the number that opens the middle line made 9999
    LastLineLost,      // cut exactly at the end of its last line but one
    FirstLineOnly,
    BlankLinesAtEnd,   // three empty lines after the last
    RecordTwice,       // "B1_donn": a u.c.e. record of the middle doubled, whatever its lines
    OtherUceCount,     // "B1_dim" of another analysis: another count of u.c.e.
};

struct Case {
    const char* what;
    const char* first;     // the run starts at this step ("B"), or at this operation of it ("B2")
    const char* file;      // relative to the corpus folder, or "Prog/..." in the program folder
    Damage damage;
    const char* program;   // the stage that stops
    // What its stop says after the file's name ("" for a missing file); for
    // two files that disagree, the other file's path (a text with a "/").
    const char* saying;
    char runAgain = 0;     // the step that the stop says to run again from (0: not checked)
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void damage(const fs::path& file, Damage d) {
    const std::string bytes = readAll(file);
    fs::remove(file);
    switch (d) {
        case Damage::Missing:
            break;
        case Damage::Fifo:
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            break;
        case Damage::Folder:
            fs::create_directory(file);
            break;
        case Damage::LinkLoop:
            fs::create_symlink(file.filename(), file);
            break;
        case Damage::Cut:  // at half, inside a line
            ASSERT_NE(bytes[bytes.size() / 2 - 1], '\n');
            std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
            break;
        case Damage::BadRecord: {  // a line in the middle that no writer of the stages writes
            const std::size_t middle = bytes.find('\n', bytes.size() / 2) + 1;
            const std::size_t next = bytes.find('\n', middle) + 1;
            std::ofstream(file, std::ios::binary)
                << bytes.substr(0, middle) << "la ligne d'un autre fichier\r\n" << bytes.substr(next);
            break;
        }
        case Damage::FarTooLarge:  // its bytes, then zeros up to 2 GB: a sparse file
            std::ofstream(file, std::ios::binary) << bytes;
            fs::resize_file(file, std::uintmax_t{2} << 30);
            break;
        case Damage::Empty:
            std::ofstream(file, std::ios::binary).flush();
            break;
        case Damage::LineTwice: {
            const std::size_t middle = bytes.find('\n', bytes.size() / 2) + 1;
            const std::size_t next = bytes.find('\n', middle) + 1;
            std::ofstream(file, std::ios::binary) << bytes.substr(0, next) << bytes.substr(middle);
            break;
        }
        case Damage::NumberBeyond: {
            std::string changed = bytes;
            const std::size_t middle = bytes.find('\n', bytes.size() / 2) + 1;
            changed.replace(middle, 4, "9999");
            std::ofstream(file, std::ios::binary) << changed;
            break;
        }
        case Damage::LastLineLost: {
            const std::size_t last = bytes.rfind('\n', bytes.size() - 2) + 1;
            std::ofstream(file, std::ios::binary) << bytes.substr(0, last);
            break;
        }
        case Damage::FirstLineOnly:
            std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.find('\n') + 1);
            break;
        case Damage::BlankLinesAtEnd:
            std::ofstream(file, std::ios::binary) << bytes << "\r\n\r\n\r\n";
            break;
        case Damage::RecordTwice: {
            // After its head line, each record is its three figures and its
            // items, 20 figures of 5 columns a line.
            std::vector<std::string> lines;
            for (std::size_t at = 0; at < bytes.size();) {
                const std::size_t end = bytes.find('\n', at) + 1;
                lines.push_back(bytes.substr(at, end - at));
                at = end;
            }
            std::vector<std::pair<std::size_t, std::size_t>> records;  // first line, line count
            for (std::size_t l = 1; l < lines.size();) {
                const std::size_t count = (3 + std::stoul(lines[l].substr(10, 5)) + 19) / 20;
                records.emplace_back(l, count);
                l += count;
            }
            const auto [first, count] = records[records.size() / 2];
            std::ofstream out(file, std::ios::binary);
            for (std::size_t l = 0; l < lines.size(); ++l) {
                out << lines[l];
                if (l == first + count - 1)
                    for (std::size_t k = first; k < first + count; ++k) out << lines[k];
            }
            break;
        }
        case Damage::OtherUceCount: {  // "(7i6)": the sixth figure is the count of u.c.e.
            std::string changed = bytes;
            std::string figure = std::to_string(std::stoi(bytes.substr(30, 6)) + 100);
            figure.insert(0, 6 - figure.size(), ' ');
            changed.replace(30, 6, figure);
            std::ofstream(file, std::ios::binary) << changed;
            break;
        }
    }
}

// The fixture's installation and results, copied: the standard analysis
// "121" of the sample corpus. Without its seals, it stands for an analysis
// folder made before the results were sealed, where the checks of each
// format are what names a damaged file.
struct FixtureCopy {
    tvr::testing::TempFolder tmp;
    fs::path prog, corpus;

    explicit FixtureCopy(bool sealed = false) {
        const fs::path fixture =
            fs::path(rirazuz::resultats::corpusFixture()).parent_path().parent_path().parent_path();
        EXPECT_TRUE(fs::is_directory(fixture / "base")) << fixture;
        // The programs are linked to, not copied: they are most of its size.
        for (const auto& e : fs::recursive_directory_iterator(fixture / "base")) {
            const fs::path to = tmp.root() / "base" / fs::relative(e.path(), fixture / "base");
            if (e.is_directory())
                fs::create_directories(to);
            else if ((e.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
                fs::create_symlink(e.path(), to);
            else
                fs::copy_file(e.path(), to);
        }
        fs::copy(fixture / "Analyses Tavelor", tmp.root() / "Analyses Tavelor", fs::copy_options::recursive);
        prog = tmp.root() / "base" / "Tvr" / "Prog";
        corpus = tmp.root() / "Analyses Tavelor" / "corpus";
        EXPECT_TRUE(fs::is_regular_file(corpus / "Tvr_sceaux"));
        if (!sealed) rirazuz::resultats::sansSceaux(corpus.string() + "/");
    }

    // A run of the standard plan from a step ("B") or an operation of it
    // ("B2") to the end, or of step A alone.
    runner::RunOutcome run(std::string_view first, bool stepAOnly = false,
                           const std::function<void(PlanAnalyse&)>& otherPlan = {}) {
        runner::RunRequest request;
        request.dossierBase = (tmp.root() / "base").string();
        PlanAnalyse& plan = request.plan;
        PlanStandard(plan);
        plan.DossierCorpus = corpus.string() + "/";
        plan.FichierCorpus = "corpus.txt";
        plan.CheminCorpus = plan.DossierCorpus + plan.FichierCorpus;
        plan.FichierPlan = "standard.pl";
        plan.CheminPlan = (prog / plan.FichierPlan).string();
        plan.C12 = "121";
        plan.CodeTraitement = "d";
        const char firstStep = first[0];
        plan.EtapeA = firstStep <= 'A';
        plan.EtapeB = firstStep <= 'B' && !stepAOnly;
        plan.EtapeC = firstStep <= 'C' && !stepAOnly;
        plan.EtapeD = !stepAOnly;
        // From an operation: the earlier ones of its step are left out.
        if (first == "B2") plan.OperationB1 = 0;
        if (otherPlan) otherPlan(plan);
        EXPECT_EQ(EnregistrerPlan(plan.CheminPlan, plan).etat, EtatEcriture::Ok);
        EXPECT_TRUE(runner::PreparerAnalyse(request).canStart);
        runner::RunEngine::Options options;
        options.stageTimeout = std::chrono::seconds(120);  // a stage held on the FIFO fails, not the suite
        runner::RunEngine engine(request, nullptr, options);
        return engine.runToEnd();
    }
};

class DamagedInputs : public testing::TestWithParam<Case> {};

TEST_P(DamagedInputs, TheStageStopsAndNamesTheFileAndWhy) {
    const Case& c = GetParam();
    FixtureCopy copy;
    const std::string file(c.file);
    const fs::path damaged = file.rfind("Prog/", 0) == 0 ? copy.prog / file.substr(5) : copy.corpus / file;
    ASSERT_TRUE(fs::is_regular_file(damaged)) << damaged;
    damage(damaged, c.damage);
    const runner::RunOutcome outcome = copy.run(c.first);

    EXPECT_FALSE(outcome.analyseOk);
    EXPECT_EQ(outcome.failedProgram, c.program) << outcome.failureText;
    const std::string& said = outcome.failureText;
    if (c.runAgain != 0) {
        EXPECT_NE(said.find(std::string("relancez l'analyse depuis l'étape ") + c.runAgain), std::string::npos) << said;
    }
    if (std::string_view(c.saying).find('/') != std::string_view::npos) {
        // A file whose records read, but which disagrees with another file
        // of the analysis (the one `saying` names): both are named.
        EXPECT_NE(said.find("Fichiers de deux analyses différentes : "), std::string::npos) << said;
        EXPECT_NE(said.find(damaged.string() + " ("), std::string::npos) << said;
        EXPECT_NE(said.find(std::string(c.saying) + " ("), std::string::npos) << said;
    } else if (c.damage == Damage::Missing) {
        EXPECT_NE(said.find("introuvable"), std::string::npos) << said;
    } else if (c.damage == Damage::BadRecord) {
        EXPECT_NE(said.find(std::string(c.saying) + " " + damaged.string()), std::string::npos) << said;
    } else {
        EXPECT_NE(said.find(fs::path(c.file).filename().string() + " (" + c.saying), std::string::npos) << said;
        EXPECT_EQ(said.find("introuvable"), std::string::npos) << said;
    }
}

const std::string kFarTooLarge = "fichier endommagé, beaucoup trop grand : " + std::to_string(std::int64_t{2} << 30);

const Case kCases[] = {
    // An input of step B from step A.
    {"A3_DICB missing", "B", "A3_DICB", Damage::Missing, "Tvr_B1", ""},
    {"A3_DICB a FIFO", "B", "A3_DICB", Damage::Fifo, "Tvr_B1", "ce n'est pas un fichier ordinaire"},
    {"A3_DICB a folder", "B", "A3_DICB", Damage::Folder, "Tvr_B1", "c'est un dossier"},
    {"A3_DICB a link loop", "B", "A3_DICB", Damage::LinkLoop, "Tvr_B1", "boucle de liens symboliques"},
    {"A3_DICB cut at half", "B", "A3_DICB", Damage::Cut, "Tvr_B1", "coupé"},
    {"A3_DICB far too large", "B", "A3_DICB", Damage::FarTooLarge, "Tvr_B1", kFarTooLarge.c_str()},
    {"A3_DICB with a line of another file", "B", "A3_DICB", Damage::BadRecord, "Tvr_B1",
     "Enregistrement illisible dans"},
    // An input of step C from step B (Tvr_C1 reads others).
    {"B1_DICB a FIFO", "C", "&&_0/B1_DICB", Damage::Fifo, "Tvr_C2", "ce n'est pas un fichier ordinaire"},
    {"B1_DICB cut at half", "C", "&&_0/B1_DICB", Damage::Cut, "Tvr_C2", "coupé"},
    {"B1_DICB far too large", "C", "&&_0/B1_DICB", Damage::FarTooLarge, "Tvr_C2", kFarTooLarge.c_str()},
    // An input of step D from step C that the stage may do without.
    {"C2_TUCI a folder", "D", "&&_0/C2_TUCI.121", Damage::Folder, "Tvr_D1", "c'est un dossier"},
    {"C2_TUCI a link loop", "D", "&&_0/C2_TUCI.121", Damage::LinkLoop, "Tvr_D1", "boucle de liens symboliques"},
    // A dictionary file of the active set (written by hand: a last line
    // without its line end is read, see below).
    {"TVR_FO a FIFO", "A", "Prog/Tvr/Tvr_fo", Damage::Fifo, "Tvr_A22", "ce n'est pas un fichier ordinaire"},
    // Records that Tvr_A3 never writes, or a count of lines other than the
    // one it put in the trace.
    {"A3_DICB empty", "B", "A3_DICB", Damage::Empty, "Tvr_B1", "corpus/A3_is", 'A'},
    {"A3_DICB with a number beyond its lines", "B", "A3_DICB", Damage::NumberBeyond, "Tvr_B1", "ligne ", 'A'},
    {"A3_DICB with a line twice", "B", "A3_DICB", Damage::LineTwice, "Tvr_B1", "ligne ", 'A'},
    {"A3_is empty", "B", "A3_is", Damage::Empty, "Tvr_B1", "vide", 'A'},
    // The key list as the user keeps it in the corpus folder, cut.
    // A key list cut short is refused before the run starts (the damaged
    // records' tests), so no stage meets it.
    // Files of Tvr_B1 damaged before Tvr_B2 starts: Tvr_B2 names them.
    {"B1_donn with a record twice", "B2", "&&_0/B1_donn", Damage::RecordTwice, "Tvr_B2", "u.c.e. n° ", 'B'},
    {"B1_donn with three blank lines at its end", "B2", "&&_0/B1_donn", Damage::BlankLinesAtEnd, "Tvr_B2",
     "u.c.e. n° 0 ", 'B'},
    {"B1_donn empty", "B2", "&&_0/B1_donn", Damage::Empty, "Tvr_B2", "vide", 'B'},
    {"B1_dim of another analysis", "B2", "&&_0/B1_dim", Damage::OtherUceCount, "Tvr_B2", "&&_0/B1_donn", 'B'},
    {"B1_DICB cut at half before Tvr_B2", "B2", "&&_0/B1_DICB", Damage::Cut, "Tvr_B2", "coupé", 'B'},
    {"B1_DICB without its last line", "B2", "&&_0/B1_DICB", Damage::LastLineLost, "Tvr_B2", "&&_0/B1_dim", 'B'},
    // Files that step D reads of the earlier steps, emptied.
    {"C2_TUCE empty", "D", "&&_0/C2_TUCE.121", Damage::Empty, "Tvr_D1", "vide", 'C'},
    {"A2_DICO empty", "D", "A2_DICO", Damage::Empty, "Tvr_D1", "vide", 'A'},
};

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedInputs, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The dictionaries of the set, and the user's copies in the corpus folder
// that stand for them, are written by hand: a text editor may save them
// without a line end after their last line. Step A reads them so, and its
// results are those of the files with their line ends.
TEST(HandWrittenFiles, DictionariesWithoutALastLineEndAreReadAsTheyStand) {
    FixtureCopy copy;
    const fs::path set = copy.prog / "Tvr";
    const auto withoutLastLineEnd = [](const fs::path& from, const fs::path& to) {
        std::string bytes = readAll(from);
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) bytes.pop_back();
        fs::remove(to);
        std::ofstream(to, std::ios::binary) << bytes;
    };
    int changed = 0;
    for (const auto& e : fs::directory_iterator(set)) {
        if (!e.is_regular_file()) continue;
        withoutLastLineEnd(e.path(), e.path());
        ++changed;
    }
    EXPECT_GE(changed, 13);
    // The user's copies, beside the corpus.
    for (const char* name : {"Tvr_loc", "Tvr_mo", "Tvr_fo", "Tvr_su", "Tvr_cdb", "Tvr_cod"})
        withoutLastLineEnd(set / name, copy.corpus / name);
    withoutLastLineEnd(set / "Tvr_cle", copy.corpus / "Tvr_cle");
    // Step A's results that no later step rewrites ("A3_DICB" is sorted in
    // place by Tvr_B1).
    const char* const results[] = {"A2_DICO", "A3_is", "A3_DICB.tri", "A3_hapax"};
    std::vector<std::string> before;
    for (const char* r : results) before.push_back(readAll(copy.corpus / r));

    const runner::RunOutcome outcome = copy.run("A", true);
    EXPECT_TRUE(outcome.analyseOk) << outcome.failedProgram << ": " << outcome.failureText;
    for (std::size_t i = 0; i < std::size(results); ++i) {
        EXPECT_FALSE(before[i].empty()) << results[i];
        EXPECT_EQ(readAll(copy.corpus / results[i]), before[i]) << results[i];
    }
}

// ---------------------------------------------------------------------------
// Result files changed since their stage wrote them, in ways that every
// format still reads, or taken from another analysis: the first stage that
// reads one stops, names it and the earliest step to run again, and running
// the analysis again from that step ends well with the file as it was.

enum class Change {
    DigitToBlank,   // a digit inside a number from the middle line on made a blank
    DigitToLetter,  // the same digit made an "O"
    LineShifted,    // the middle line moved one column to the right
    ByteFlipped,    // one bit of a byte of the middle line
    CutAtLineEnd,   // the file ends after its middle line
    EnglishSet,     // the file of the same corpus analysed with the English dictionaries
    OtherCorpus,    // a link to the file of another corpus's analysis
    OtherPlan,      // the file of the same corpus with another number of classes
};

struct SealCase {
    const char* what;
    const char* first;  // the run starts at this step
    const char* file;   // relative to the corpus folder
    Change change;
    const char* program;  // the stage that stops
    char runAgain;        // the step its stop names
    // Results of the stopped stage, left as they were: it judges its inputs
    // before it writes any of them again.
    std::vector<const char*> kept = {};
};

void PrintTo(const SealCase& c, std::ostream* os) { *os << c.what; }

// Where the middle line of the bytes begins.
std::size_t middleLine(const std::string& bytes) { return bytes.find('\n', bytes.size() / 2) + 1; }

void change(const fs::path& file, Change c, const fs::path& foreign) {
    std::string bytes = readAll(file);
    const std::size_t middle = middleLine(bytes);
    const std::size_t end = bytes.find('\n', middle);
    switch (c) {
        case Change::DigitToBlank:
        case Change::DigitToLetter: {
            // A digit with a digit on each side: inside a number.
            std::size_t at = middle + 1;
            while (at + 1 < bytes.size() && !(std::isdigit(static_cast<unsigned char>(bytes[at - 1])) &&
                                              std::isdigit(static_cast<unsigned char>(bytes[at])) &&
                                              std::isdigit(static_cast<unsigned char>(bytes[at + 1]))))
                ++at;
            ASSERT_LT(at + 1, bytes.size()) << "no number of three digits in the second half of " << file;
            bytes[at] = c == Change::DigitToBlank ? ' ' : 'O';
            break;
        }
        case Change::LineShifted:
            bytes.insert(middle, " ");
            break;
        case Change::ByteFlipped:
            bytes[middle + 2] = static_cast<char>(bytes[middle + 2] ^ 0x04);
            break;
        case Change::CutAtLineEnd:
            bytes.resize(end + 1);
            break;
        case Change::EnglishSet:
        case Change::OtherPlan:
            bytes = readAll(foreign);
            ASSERT_NE(bytes, readAll(file)) << "the other analysis wrote the same " << file;
            break;
        case Change::OtherCorpus:
            fs::remove(file);
            fs::create_symlink(foreign, file);
            return;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The analysis whose file a case takes, made for the case in a copy of its own.
std::unique_ptr<FixtureCopy> foreignAnalysis(Change c) {
    if (c != Change::EnglishSet && c != Change::OtherCorpus && c != Change::OtherPlan) return nullptr;
    auto other = std::make_unique<FixtureCopy>(true);
    runner::RunOutcome made;
    if (c == Change::EnglishSet) {
        const char* bin = std::getenv("TAVELOR_BIN_DIR");
        const fs::path english = fs::path(bin ? bin : ".") / ".." / "base" / "Tvr" / "Tvr_Anglais";
        for (const auto& e : fs::directory_iterator(english))
            fs::copy_file(e.path(), other->prog / "Tvr" / e.path().filename(),
                          fs::copy_options::overwrite_existing);
        made = other->run("A");
    } else if (c == Change::OtherCorpus) {
        // Its first half: another corpus.
        const std::string text = readAll(other->corpus / "corpus.txt");
        std::ofstream(other->corpus / "corpus.txt", std::ios::binary | std::ios::trunc)
            << text.substr(0, middleLine(text));
        made = other->run("A");
    } else {
        made = other->run("B", false, [](PlanAnalyse& plan) { plan.B31 = 6; });
    }
    EXPECT_TRUE(made.analyseOk) << made.failedProgram << ": " << made.failureText;
    return other;
}

class SealedResults : public testing::TestWithParam<SealCase> {};

TEST_P(SealedResults, TheReaderStopsNamingTheFileAndTheStepThatMendsIt) {
    const SealCase& c = GetParam();
    FixtureCopy copy(true);
    const std::unique_ptr<FixtureCopy> other = foreignAnalysis(c.change);
    const fs::path file = copy.corpus / c.file;
    const std::string clean = readAll(file);
    change(file, c.change, other ? other->corpus / c.file : fs::path());
    std::vector<std::string> before;
    for (const char* k : c.kept) before.push_back(readAll(copy.corpus / k));

    const runner::RunOutcome stopped = copy.run(c.first);
    EXPECT_FALSE(stopped.analyseOk);
    EXPECT_EQ(stopped.failedProgram, c.program) << stopped.failureText;
    const std::string& said = stopped.failureText;
    EXPECT_NE(said.find(file.string()), std::string::npos) << said;
    // One file damaged is named as itself, never blamed on the table.
    EXPECT_EQ(said.find("Table des sceaux"), std::string::npos) << said;
    if (c.change != Change::OtherCorpus && c.change != Change::EnglishSet && c.change != Change::OtherPlan) {
        EXPECT_NE(said.find("Fichier endommagé ou d'une autre analyse : " + file.string() + " ("), std::string::npos)
            << said;
    }
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_FALSE(before[i].empty()) << c.kept[i];
        EXPECT_EQ(readAll(copy.corpus / c.kept[i]), before[i]) << c.kept[i];
    }
    // The stage's words, or the runner's where its check before Tvr_C1
    // reads the file first.
    const bool stepNamed = said.find(std::string("relancez l'analyse depuis l'étape ") + c.runAgain) !=
                               std::string::npos ||
                           said.find(std::string("Relancez l'analyse à partir de l'étape ") + c.runAgain) !=
                               std::string::npos;
    EXPECT_TRUE(stepNamed) << said;

    // What the stop says to do mends it.
    if (c.change == Change::OtherCorpus) fs::remove(file);
    const runner::RunOutcome mended = copy.run(std::string(1, c.runAgain));
    EXPECT_TRUE(mended.analyseOk) << mended.failedProgram << ": " << mended.failureText;
    EXPECT_EQ(readAll(file), clean);
}

const SealCase kSealCases[] = {
    {"A2_num with a digit made a blank", "B", "A2_num", Change::DigitToBlank, "Tvr_B1", 'A'},
    {"A2_num cut at a line end", "B", "A2_num", Change::CutAtLineEnd, "Tvr_B1", 'A'},
    {"B1_DICB with a digit made a letter", "C", "&&_0/B1_DICB", Change::DigitToLetter, "Tvr_C2", 'B'},
    {"B1_is with a line shifted", "D", "&&_0/B1_is", Change::LineShifted, "Tvr_D1", 'B'},
    {"C2_TUCE with a byte flipped", "D", "&&_0/C2_TUCE.121", Change::ByteFlipped, "Tvr_D1", 'C',
     {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121", "&&_0/D1_let.121"}},
    // Tvr_B1 rewrites "A3_DICB" (sorted in place), but only step A writes it
    // anew: running step B again would read it as it is.
    {"A3_DICB with a byte flipped", "B", "A3_DICB", Change::ByteFlipped, "Tvr_B1", 'A'},
    {"C2_DICB of the English set's analysis", "D", "&&_0/C2_DICB.121", Change::EnglishSet, "Tvr_D1", 'C'},
    {"B3_rcdh linked to another corpus's", "C", "&&_0/B3_rcdh.1", Change::OtherCorpus, "Tvr_C1", 'B'},
    {"B3_rcdh of another plan", "C", "&&_0/B3_rcdh.2", Change::OtherPlan, "Tvr_C1", 'B'},
    // Cut at half: whatever step the run starts from, the stage that reads
    // it names it, and its own results of the earlier run stay.
    {"A2_DICO cut at half, from step B", "B", "A2_DICO", Change::CutAtLineEnd, "Tvr_D1", 'A',
     {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121", "&&_0/D1_let.121"}},
    {"A2_DICO cut at half, from step C", "C", "A2_DICO", Change::CutAtLineEnd, "Tvr_D1", 'A',
     {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121", "&&_0/D1_let.121"}},
    {"A2_DICO cut at half, from step D", "D", "A2_DICO", Change::CutAtLineEnd, "Tvr_D1", 'A',
     {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121", "&&_0/D1_let.121"}},
    {"B1_donn with a byte flipped, from step C", "C", "&&_0/B1_donn", Change::ByteFlipped, "Tvr_D1", 'B',
     {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121", "&&_0/D1_let.121"}},
};

INSTANTIATE_TEST_SUITE_P(Changes, SealedResults, testing::ValuesIn(kSealCases),
                         [](const testing::TestParamInfo<SealCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Step A run again on a changed corpus makes a new analysis: a run of steps
// C and D alone then meets the tables of step B of the earlier one, and
// names step B. On an unchanged corpus the treatments stay its own.
TEST(SealedResults, AFileOfTheEarlierAnalysisNamesItsStep) {
    FixtureCopy copy(true);
    const runner::RunOutcome same = copy.run("A", true);
    ASSERT_TRUE(same.analyseOk) << same.failedProgram << ": " << same.failureText;
    const runner::RunOutcome stepD = copy.run("D");
    EXPECT_TRUE(stepD.analyseOk) << stepD.failedProgram << ": " << stepD.failureText;

    std::ofstream(copy.corpus / "corpus.txt", std::ios::binary | std::ios::app)
        << "**** *doc_ajout\nUn texte de plus pour une autre analyse du corpus.\n";
    const runner::RunOutcome stepA = copy.run("A", true);
    ASSERT_TRUE(stepA.analyseOk) << stepA.failedProgram << ": " << stepA.failureText;
    const runner::RunOutcome stopped = copy.run("C");
    EXPECT_FALSE(stopped.analyseOk);
    EXPECT_EQ(stopped.failedProgram, "Tvr_C1") << stopped.failureText;
    EXPECT_NE(stopped.failureText.find("Fichier d'une autre analyse : " + (copy.corpus / "&&_0").string()),
              std::string::npos)
        << stopped.failureText;
    EXPECT_NE(stopped.failureText.find("Relancez l'analyse à partir de l'étape B"), std::string::npos)
        << stopped.failureText;
    const runner::RunOutcome mended = copy.run("B");
    EXPECT_TRUE(mended.analyseOk) << mended.failedProgram << ": " << mended.failureText;
}

}  // namespace

// ---------------------------------------------------------------------------
// A result file that a stage reads, deleted from a sealed analysis: the
// stage never reads it as empty. The stop names the file by its name and
// the step that writes it, the results of the stopped stage are left as they
// were, and a run from that step ends well with the file as it was.

struct MissingCase {
    const char* what;
    const char* first;    // the run starts at this step
    const char* file;     // relative to the corpus folder
    const char* program;  // the stage that stops
    char runAgain;        // the step that writes the file
    std::vector<const char*> kept;  // results of the stopped stage, left as they were
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }

class MissingInputs : public testing::TestWithParam<MissingCase> {};

// What every program says of the stopped run names the step its stop
// names, and offers only the steps before it: Tavelor's message (and
// tavelor-batch's), the viewer's list of treatments and its views, and the
// editor's summary. Following any of them mends the stop.
void expectEverySentenceNames(const FixtureCopy& copy, char runAgain) {
    const std::string folder = copy.corpus.string() + "/";
    const auto mark = tvr::run_mark::read(folder);
    ASSERT_TRUE(mark.has_value());
    redigel::TAnalyse summary;
    summary.fichierPlan = (copy.prog / "standard.pl").string();
    summary.identifiant = "121";
    summary.Creer();
    std::string editor;
    for (const redigel::MessageFichier& m : summary.messages)
        if (m.titre == "Analyse interrompue") editor = m.texte;
    const std::pair<const char*, std::string> said[] = {
        {"Tavelor", runner::messageAnalyseInterrompue(folder)},
        {"Rirazuz", rirazuz::messageAnalyseInterrompue(*mark)},
        {"vues de Rirazuz", tvr::run_mark::interruptedResultsNotice(*mark)},
        {"Redigel", editor},
    };
    const std::string again = std::string("à partir de l'étape ") + runAgain + ".";
    for (const auto& [who, text] : said) {
        SCOPED_TRACE(who);
        EXPECT_NE(text.find(again), std::string::npos) << text;
        for (char other = 'A'; other <= 'D'; ++other) {
            if (other == runAgain) continue;
            EXPECT_EQ(text.find(std::string("à partir de l'étape ") + other), std::string::npos) << text;
        }
    }
    const std::string tavelor = runner::messageAnalyseInterrompue(folder);
    // A run of steps C and D alone marks its own classification: it alone
    // is withheld, the other treatments stay offered.
    if (!mark->treatment.empty()) {
        EXPECT_TRUE(tvr::run_mark::concerns(*mark, "121"));
        EXPECT_FALSE(rirazuz::traitementEntier(mark, "121"));
        EXPECT_TRUE(rirazuz::classificationEntiere(mark));
        return;
    }
    // Offered: the steps before it, and they alone.
    const char* const offered[] = {"Ses résultats ne sont pas proposés", "Seuls les résultats de l'étape A sont",
                                   "Seuls les résultats des étapes A et B sont",
                                   "Seuls les résultats des étapes A à C sont"};
    EXPECT_NE(tavelor.find(offered[runAgain - 'A']), std::string::npos) << tavelor;
    for (char step = 'A'; step <= 'D'; ++step) EXPECT_EQ(tvr::run_mark::stepWhole(mark, step), step < runAgain) << step;
    EXPECT_EQ(runner::resultMenus(folder).resultats, runAgain > 'A');
    EXPECT_EQ(rirazuz::classificationEntiere(mark), runAgain > 'C');
}

TEST_P(MissingInputs, TheStopNamesTheFileAndTheStepThatWritesIt) {
    const MissingCase& c = GetParam();
    FixtureCopy copy(true);
    const fs::path file = copy.corpus / c.file;
    const std::string clean = readAll(file);
    ASSERT_FALSE(clean.empty()) << file;
    std::vector<std::string> before;
    for (const char* k : c.kept) before.push_back(readAll(copy.corpus / k));
    fs::remove(file);

    const runner::RunOutcome stopped = copy.run(c.first);
    EXPECT_FALSE(stopped.analyseOk);
    EXPECT_EQ(stopped.failedProgram, c.program) << stopped.failureText;
    const std::string& said = stopped.failureText;
    EXPECT_NE(said.find(file.filename().string()), std::string::npos) << said;
    EXPECT_NE(said.find(std::string("Relancez l'analyse à partir de l'étape ") + c.runAgain + "."), std::string::npos)
        << said;
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_FALSE(before[i].empty()) << c.kept[i];
        EXPECT_EQ(readAll(copy.corpus / c.kept[i]), before[i]) << c.kept[i];
    }
    expectEverySentenceNames(copy, c.runAgain);

    const runner::RunOutcome mended = copy.run(std::string(1, c.runAgain));
    EXPECT_TRUE(mended.analyseOk) << mended.failedProgram << ": " << mended.failureText;
    EXPECT_EQ(readAll(file), clean);
}

const MissingCase kMissingCases[] = {
    {"A2_DICO from step D", "D", "A2_DICO", "Tvr_D1", 'A',
     {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121", "&&_0/D1_let.121"}},
    {"A2_DICO from step B", "B", "A2_DICO", "Tvr_D1", 'A', {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121"}},
    {"A3_DICB from step B", "B", "A3_DICB", "Tvr_B1", 'A', {"&&_0/B1_donn", "&&_0/B1_DICB"}},
    {"B3_rcdh.1 from step C", "C", "&&_0/B3_rcdh.1", "Tvr_C1", 'B', {"&&_0/C1_rcdh.121"}},
    {"B3_rcdh.2 from step C", "C", "&&_0/B3_rcdh.2", "Tvr_C1", 'B', {"&&_0/C1_rcdh.121"}},
    {"B1_cple from step C", "C", "&&_0/B1_cple", "Tvr_D21", 'B', {}},
    {"B1_cple from step D", "D", "&&_0/B1_cple", "Tvr_D21", 'B', {}},
    {"C2_TUCI from step D", "D", "&&_0/C2_TUCI.121", "Tvr_D1", 'C', {"&&_0/D1_UCE.121", "&&_0/D1_Prof.121"}},
};

INSTANTIATE_TEST_SUITE_P(Missing, MissingInputs, testing::ValuesIn(kMissingCases),
                         [](const testing::TestParamInfo<MissingCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The seal table of another analysis put in place of the folder's own: the
// stop names the table itself and step A, not the files it no longer seals,
// and the run from step A ends well.
TEST(SealedResults, TheTableOfAnotherAnalysisNamesItselfAndStepA) {
    FixtureCopy copy(true);
    const std::unique_ptr<FixtureCopy> other = foreignAnalysis(Change::OtherCorpus);
    fs::copy_file(other->corpus / "Tvr_sceaux", copy.corpus / "Tvr_sceaux", fs::copy_options::overwrite_existing);

    for (const char* first : {"C", "B"}) {
        SCOPED_TRACE(first);
        const runner::RunOutcome stopped = copy.run(first);
        EXPECT_FALSE(stopped.analyseOk);
        const std::string& said = stopped.failureText;
        EXPECT_NE(said.find((copy.corpus / "Tvr_sceaux").string()), std::string::npos) << said;
        EXPECT_NE(said.find("Relancez l'analyse à partir de l'étape A."), std::string::npos) << said;
        for (const char* wrong : {"depuis l'étape B", "à partir de l'étape B", "B1_DICB", "B3_rcdh"})
            EXPECT_EQ(said.find(wrong), std::string::npos) << wrong << "\n" << said;
    }
    const runner::RunOutcome mended = copy.run("A");
    EXPECT_TRUE(mended.analyseOk) << mended.failedProgram << ": " << mended.failureText;
    const runner::RunOutcome after = copy.run("C");
    EXPECT_TRUE(after.analyseOk) << after.failedProgram << ": " << after.failureText;
}
