// Blanks of every kind put at every place of a corpus, each corpus beside
// its control copy without them, through the real programs of step A as a
// run starts them (Tvr_Debut, Tvr_A1, Tvr_A21 to Tvr_A23, Tvr_Fin): the same
// "A1_STC", "A2_num" and "A2_Mot", a stop only where the control stops; and
// the editor's check refuses the corpus exactly when Tvr_A1 does, naming
// the line the stage names.
//
// A few counts of blanks by default; TAVELOR_BLANKS_FULL=1 runs every count
// from 1 to 300 that matters and more than 360, and TAVELOR_BLANKS_RESULTS
// names a file that receives one line per case ("held" or "failed", then
// the case), to compare the programs of two builds (TAVELOR_PROG_DIR, or
// TAVELOR_RELEASE_PROG_DIR, which scripts/test sets to its Release build's).
#include "editor/core/corpus_lists.h"
#include "editor/core/text_files.h"
#include "platform/cp1252.h"
#include "stages/a/a1/tables.h"
#include "tests/support/corpus_lines.h"
#include "tests/support/install_tree.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using tvr::testing::utf16;

struct Blank {
    const char* name;
    std::string bytes;  // one blank, in the corpus's encoding
    bool utf8;          // the corpus is UTF-8 (else Windows-1252)
};

const Blank kBlanks[] = {
    {"space, UTF-8", " ", true},
    {"tab, UTF-8", "\t", true},
    {"no-break space, UTF-8", "\xC2\xA0", true},
    {"ideographic space", "\xE3\x80\x80", true},
    {"em space", "\xE2\x80\x83", true},
    {"narrow no-break space", "\xE2\x80\xAF", true},
    {"Chinese character (outside Windows-1252)", "\xE4\xB8\xAD", true},
    {"emoji (outside Windows-1252)", "\xF0\x9F\x98\x80", true},
    {"space, Windows-1252", " ", false},
    {"tab, Windows-1252", "\t", false},
    {"no-break space, Windows-1252", "\xA0", false},
    // Kinds mixed: a line that ends in a space after tabs ends in blanks all
    // the same.
    {"tab then space, Windows-1252", "\t ", false},
};

void PrintTo(const Blank& b, std::ostream* os) { *os << b.name; }

// A corpus as lines (UTF-8); each is written in the corpus's encoding.
struct Base {
    const char* name;
    std::vector<std::string> lines;
    bool lastLineEnded;
};

std::string longLine(std::size_t n) {
    std::string l;
    for (int k = 0; l.size() < n; ++k) l += (k % 9 == 8 ? "fin. " : "mot" + std::to_string(k % 7) + " ");
    l.resize(n);
    while (l.back() == ' ') l.back() = 'x';
    return l;
}

const Base kBases[] = {
    {"a corpus the stage takes",
     {"**** *suj_01 *sexe_f", "Le chat dort sur le tapis rouge de la maison. Il rêve de souris.",
      "Le chien garde la maison et aboie contre les passants du village.", "-*theme_a",
      // Near the 400-character cut of a text line, and its long neighbour.
      longLine(380), "Une phrase après la longue ligne.", "0002 *suj_02 *sexe_h", longLine(1200),
      "Le merle chante dans le jardin du voisin.", "**** *suj_03 *sexe_f", "La dernière ligne du texte."},
     true},
    {"a corpus the stage refuses for a star in a text line",
     {"**** *suj_01", "Le chat dort.", "Le chien *aboie fort.", "**** *suj_02", "Le merle chante."}, false},
};

// Where the blanks go: a line of them alone before line `line` (after the
// last line when `line` is the count of lines), before the line's first
// word, or after its last.
enum class Place { LineBefore, Indent, Trailing };

struct Placement {
    Place place;
    std::size_t line;  // 0-based
};

std::string placementName(const Placement& p) {
    const char* what = p.place == Place::LineBefore ? "a line of blanks before line "
                       : p.place == Place::Indent   ? "blanks before the words of line "
                                                    : "blanks after the words of line ";
    return what + std::to_string(p.line + 1);
}

std::string encode(const std::string& utf8, bool toUtf8) { return toUtf8 ? utf8 : cp1252::from_utf8(utf8); }

std::string corpus(const Base& base, bool utf8, const std::optional<Placement>& p, const std::string& blanks) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < base.lines.size(); ++i) {
        std::string line = encode(base.lines[i], utf8);
        if (p && p->line == i && p->place == Place::Indent) line = blanks + line;
        if (p && p->line == i && p->place == Place::Trailing) line += blanks;
        lines.push_back(line);
    }
    if (p && p->place == Place::LineBefore) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(p->line), blanks);
    std::string t;
    for (std::size_t i = 0; i < lines.size(); ++i) t += lines[i] + (i + 1 < lines.size() || base.lastLineEnded ? "\n" : "");
    return t;
}

struct StepA {
    bool ok = false;
    std::string stop;  // Tvr_A1's stop, its column left out
    int stopLine = 0;
    std::map<std::string, std::string> files;
};

const char* const kCompared[] = {"A1_STC", "A2_num", "A2_Mot"};

StepA runStepA(const std::string& text) {
    StepA r;
    e2e::InstallTree tree;
    for (const char* program : {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_Fin"})
        tree.installReal(program);
    tree.writeCorpus("corpus.txt", text);
    const runner::RunOutcome outcome = tree.runPlan("corpus.txt", [](PlanAnalyse& p) {
        p.EtapeB = p.EtapeC = p.EtapeD = 0;
        p.OperationA3 = 0;
    });
    r.ok = outcome.analyseOk;
    if (!r.ok) {
        r.stop = std::regex_replace(outcome.failureText, std::regex(", colonne [0-9]+ :"), " :");
        std::smatch m;
        if (std::regex_search(outcome.failureText, m, std::regex("Ligne ([0-9]+)"))) r.stopLine = std::stoi(m[1]);
        r.stop = std::regex_replace(r.stop, std::regex("Ligne [0-9]+"), "Ligne N");
    }
    for (const char* name : kCompared)
        r.files[name] = tree.exists(tree.corpusFile(name)) ? tree.read(tree.corpusFile(name)) : "(none)";
    return r;
}

// The editor's check as it runs on a file it opened: the line of its first
// refusal, 0 when it takes the corpus.
int checkRefuses(const std::string& bytes) {
    const redigel::TexteLu lu = redigel::lireTexte(bytes);
    const redigel::TexteVerifie texte(utf16(lu.texte));
    const redigel::ListesCorpus listes = redigel::VerifierCorpus(texte.octets(), nullptr, nullptr, texte.ajoutees());
    return listes.erreurs.empty() ? 0 : listes.erreurs.front().ligne;
}

std::vector<std::size_t> counts() {
    const char* full = std::getenv("TAVELOR_BLANKS_FULL");
    if (full && std::string(full) == "1")
        return {1, 2, 3, 17, 100, 249, 250, 251, 255, 256, 257, 300, 361, 400, 1000, 1500};
    return {1, 361};
}

void note(const std::string& verdict, const std::string& name) {
    const char* file = std::getenv("TAVELOR_BLANKS_RESULTS");
    if (!file || !*file) return;
    std::ofstream(file, std::ios::app) << verdict << '\t' << name << '\n';
}

class Blanks : public ::testing::TestWithParam<Blank> {
protected:
    void SetUp() override {
        // Some 1,300 runs of step A: the test command gives the programs of
        // its Release build, which start in a fiftieth of the time of those
        // built with the sanitizers (the other end-to-end tests run these).
        if (const char* release = std::getenv("TAVELOR_RELEASE_PROG_DIR");
            release && *release && std::filesystem::is_directory(release))
            ::setenv("TAVELOR_PROG_DIR", release, 1);
        for (const char* program : {"Tvr_Debut", "Tvr_A1", "Tvr_A21", "Tvr_A22", "Tvr_A23", "Tvr_Fin"})
            if (!e2e::InstallTree::realProgramExists(program)) GTEST_SKIP() << program << " is not built";
    }
};

TEST_P(Blanks, TheCorpusReadsAsItsControlCopyWithoutThem) {
    const Blank& blank = GetParam();
    int cases = 0, held = 0, agreed = 0;
    for (const Base& base : kBases) {
        const StepA control = runStepA(corpus(base, blank.utf8, std::nullopt, ""));
        std::vector<Placement> placements;
        for (std::size_t i = 0; i <= base.lines.size(); ++i) {
            placements.push_back({Place::LineBefore, i});
            if (i < base.lines.size()) {
                placements.push_back({Place::Indent, i});
                placements.push_back({Place::Trailing, i});
            }
        }
        for (const Placement& p : placements) {
            for (std::size_t n : counts()) {
                std::string blanks;
                for (std::size_t k = 0; k < n; ++k) blanks += blank.bytes;
                const std::string name = std::string(blank.name) + " / " + base.name + " / " + placementName(p) +
                                         " / " + std::to_string(n);
                SCOPED_TRACE(name);
                const std::string text = corpus(base, blank.utf8, p, blanks);
                const StepA a = runStepA(text);
                ++cases;
                // A line of blanks put before the line the control stops at
                // moves it one line down.
                const int line = control.stopLine + (p.place == Place::LineBefore &&
                                                              static_cast<int>(p.line) < control.stopLine
                                                          ? 1
                                                          : 0);
                bool same = a.ok == control.ok && a.stop == control.stop && a.files == control.files &&
                            (a.ok || a.stopLine == line);
                EXPECT_EQ(a.ok, control.ok) << a.stop;
                EXPECT_EQ(a.stop, control.stop);
                if (!a.ok) {
                    EXPECT_EQ(a.stopLine, line);
                }
                for (const char* file : kCompared) EXPECT_EQ(a.files.at(file), control.files.at(file)) << file;
                held += same;
                // The check refuses what the stage refuses, at its line.
                const int refused = checkRefuses(text);
                const bool agrees = a.ok ? refused == 0 : refused == a.stopLine;
                EXPECT_TRUE(agrees) << "check: line " << refused << ", stage: " << a.stop;
                agreed += agrees;
                note(same ? "held" : "failed", name);
                note(agrees ? "check-agrees" : "check-differs", name);
            }
        }
    }
    std::cout << blank.name << ": " << held << " of " << cases << " cases as their control; the check agrees on "
              << agreed << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Blanks, ::testing::ValuesIn(kBlanks), [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) n += c;
    return n;
});

}  // namespace
