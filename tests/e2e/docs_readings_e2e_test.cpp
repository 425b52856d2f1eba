// The examples that the documentation gives of what the dictionary sets
// read, read through stage A with the sets as the build lays them out.
//
// The examples are the table "| set | forms | read as |" of docs/sets.md:
// each form of a row must come out of Tvr_A22 and Tvr_A23 (the dictionary
// of forms "A2_DICO") with the key and the reduced form of its row. A
// reading that README.md, a file of docs/ or dictionaries/README.md gives in
// the form « V fight » must be one of that table's, so that no example of
// the text goes unread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "stages/common/testing/chain_testing.h"

namespace {

namespace fs = std::filesystem;
using tvr::testing::chain;
using tvr::testing::ChainTest;
using tvr::testing::kStageA;

std::string source_dir() {
    const char* s = std::getenv("TAVELOR_SOURCE_DIR");
    return s ? s : ".";
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string trim(std::string s) {
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t b = 0;
    while (b < s.size() && blank(s[b])) ++b;
    return s.substr(b);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string part; std::getline(ss, part, sep);) out.push_back(trim(part));
    return out;
}

// A reading as the documentation writes it: « V fight », the key letter and
// the reduced form of the line of step A's table.
const std::regex kReading("« (\\S) (\\S+) »");

struct Example {
    std::string set;    // "fr" or "en"
    std::string form;   // as a text types it
    std::string reads;  // "V fight"
    int line = 0;       // in docs/sets.md
};

const char* const kExamplesFile = "docs/sets.md";

std::vector<Example> read_examples() {
    std::ifstream in(source_dir() + "/" + kExamplesFile, std::ios::binary);
    std::vector<Example> rows;
    std::string line;
    bool in_table = false;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("| set | forms | read as |", 0) == 0) {
            in_table = true;
            continue;
        }
        if (!in_table) continue;
        if (line.rfind("|", 0) != 0) {
            in_table = false;
            continue;
        }
        if (line.rfind("|---", 0) == 0) continue;
        const std::vector<std::string> cells = split(line.substr(1, line.size() - 2), '|');
        std::smatch m;
        if (cells.size() != 3 || (cells[0] != "fr" && cells[0] != "en") ||
            !std::regex_match(cells[2], m, kReading)) {
            ADD_FAILURE() << kExamplesFile << ":" << n << ": not a row of examples: " << line;
            continue;
        }
        for (const std::string& form : split(cells[1], ','))
            if (!form.empty()) rows.push_back({cells[0], form, m[1].str() + " " + m[2].str(), n});
    }
    return rows;
}

// Every « K form » of the documentation, with the file it stands in. The
// text is read with its line ends as blanks, so that a reading wrapped over
// two lines is found too.
std::vector<std::pair<std::string, std::string>> readings_in_docs() {
    std::vector<fs::path> files = {"README.md", "dictionaries/README.md"};
    for (const auto& e : fs::directory_iterator(source_dir() + "/docs"))
        if (e.path().extension() == ".md") files.push_back(fs::relative(e.path(), source_dir()));
    std::vector<std::pair<std::string, std::string>> found;
    for (const fs::path& f : files) {
        const std::string text = std::regex_replace(read_text(source_dir() / f), std::regex("\\r?\\n *"), " ");
        for (std::sregex_iterator it(text.begin(), text.end(), kReading), end; it != end; ++it)
            found.push_back({(*it)[1].str() + " " + (*it)[2].str(), f.string()});
    }
    return found;
}

TEST(DocsReadings, EveryReadingTheTextGivesIsAnExampleOfTheTable) {
    const std::vector<Example> examples = read_examples();
    ASSERT_FALSE(examples.empty()) << "no table of examples in " << kExamplesFile;
    std::set<std::string> table;
    for (const Example& e : examples) table.insert(e.reads);
    const auto readings = readings_in_docs();
    ASSERT_FALSE(readings.empty()) << "no reading « K form » in the documentation";
    for (const auto& [reading, where] : readings)
        EXPECT_TRUE(table.count(reading)) << where << ": « " << reading << " » is no reading of the table of "
                                          << kExamplesFile;
}

class DocsReadingsThroughStageA : public ChainTest<::testing::TestWithParam<std::string>> {
protected:
    DocsReadingsThroughStageA() : ChainTest(chain({kStageA})) {}

    // The set of the build laid out as the active one of the tree: the French
    // set is already, the English one is copied from its stored folder.
    void activate(const std::string& set) {
        if (set == "fr") {
            // a build tree switched to English by hand would test nothing here
            const std::string type = tree.read("base/Tvr/Prog/Tvr/Tvr_type");
            ASSERT_EQ(type.substr(0, type.find('\r')), cp1252::from_source("Français"));
            return;
        }
        const char* prog = std::getenv("TAVELOR_PROG_DIR");
        ASSERT_NE(prog, nullptr);
        const fs::path stored = fs::path(prog) / ".." / "Tvr_Anglais";
        ASSERT_TRUE(fs::exists(stored / "Tvr_mo")) << stored;
        for (const auto& e : fs::directory_iterator(stored))
            fs::copy_file(e.path(), tree.path("base/Tvr/Prog/Tvr/" + e.path().filename().string()),
                          fs::copy_options::overwrite_existing);
    }

    // Type, key and reduced form of each raw form of "A2_DICO" (UTF-8).
    std::map<std::string, std::string> readings() const {
        std::map<std::string, std::string> out;
        for (const std::string& line : corpus_lines("A2_DICO")) {
            if (line.size() <= 36) continue;
            std::string reduced = line.substr(16, 20);
            reduced.erase(reduced.find_last_not_of(' ') + 1);
            std::string raw = line.substr(36);
            raw.erase(raw.find_last_not_of(' ') + 1);
            out[cp1252::to_utf8(raw)] = line.substr(14, 1) + " " + cp1252::to_utf8(reduced);
        }
        return out;
    }
};

TEST_P(DocsReadingsThroughStageA, EachFormReadsAsTheDocsSay) {
    const std::string set = GetParam();
    std::vector<Example> examples = read_examples();
    examples.erase(std::remove_if(examples.begin(), examples.end(), [&](const Example& e) { return e.set != set; }),
                   examples.end());
    if (examples.empty()) GTEST_SKIP() << "no example of the set " << set;
    activate(set);
    ASSERT_FALSE(HasFatalFailure());

    // The forms, ten to a text, each text opened by its starred line; the
    // list as many times over as step A needs occurrences (more than 10).
    std::vector<std::string> forms;
    while (forms.size() <= 20)
        for (const Example& e : examples) forms.push_back(e.form);
    std::string corpus;
    for (size_t i = 0; i < forms.size(); ++i) {
        if (i % 10 == 0) corpus += "**** *ex_" + std::to_string(i / 10 + 1) + "\n";
        corpus += forms[i] + (i % 10 == 9 || i + 1 == forms.size() ? " .\n" : " ");
    }
    const runner::RunOutcome outcome =
        run(cp1252::from_source(corpus), [](PlanAnalyse& p) { p.EtapeB = p.EtapeC = p.EtapeD = 0; });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failedProgram << ": " << outcome.failureText;

    const std::map<std::string, std::string> read = readings();
    for (const Example& e : examples) {
        const auto it = read.find(e.form);
        EXPECT_EQ(it == read.end() ? "(absent)" : it->second, e.reads)
            << '"' << e.form << "\" (" << kExamplesFile << ":" << e.line << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, DocsReadingsThroughStageA, ::testing::Values("fr", "en"),
                         [](const auto& info) { return info.param; });

}  // namespace
