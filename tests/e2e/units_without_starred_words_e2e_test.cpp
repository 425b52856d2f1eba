// Starred lines without starred words ("**** " alone, or a unit's number
// alone) through every stage of the standard plan and the index,
// concordance and marked-unit operations, by the real stage programs: the
// unit is counted with the others, its text is classified like theirs, its
// number becomes no word and no starred word comes of it, and the headers
// of the class files carry its number alone before the class mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "stages/common/protocol.h"
#include "tests/support/install_tree.h"

namespace {

using Lines = std::vector<std::string>;

struct Case {
    std::string name;
    // The starred lines of the slice (counted from 0, the last one -1, the
    // one before it -2) and what each becomes.
    std::vector<std::pair<int, std::string>> changes;
    // The same line with a starred word, for the corpus it is compared
    // with; "" for the slice's own line.
    std::string with_word = "";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Lines split(const std::string& text) {
    Lines out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string join(const Lines& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The first 30 KB of the French sample corpus, up to a starred line.
Lines slice() {
    const std::string whole = e2e::InstallTree::sampleCorpus("corpus_fr.txt");
    const std::size_t cut = whole.find("\n**** ", 30 * 1024);
    return split(cut == std::string::npos ? whole : whole.substr(0, cut + 1));
}

std::vector<std::size_t> starred_lines(const Lines& corpus) {
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < corpus.size(); ++i)
        if (corpus[i].rfind("****", 0) == 0) at.push_back(i);
    return at;
}

// The starred words typed in the corpus.
std::set<std::string> typed_starred_words(const Lines& corpus) {
    std::set<std::string> words;
    for (const std::string& l : corpus) {
        if (l.find(" *") == std::string::npos) continue;
        std::istringstream in(l);
        for (std::string w; in >> w;)
            if (w.size() > 1 && w[0] == '*' && w.find_first_not_of('*') != std::string::npos) words.insert(w);
    }
    return words;
}

// The starred words of the dictionary of analysed and supplementary forms.
std::set<std::string> dictionary_starred_words(const Lines& dicb) {
    std::set<std::string> words;
    for (const std::string& l : dicb) {
        std::istringstream in(l);
        for (std::string w; in >> w;)
            if (w.size() > 1 && w[0] == '*') words.insert(w);
    }
    return words;
}

// The forms of "A2_DICO" but its starred words: the fourth field of each
// line.
std::set<std::string> forms(const Lines& dico) {
    std::set<std::string> out;
    for (const std::string& l : dico) {
        std::istringstream in(l);
        std::string count, frequency, kind, form;
        if (in >> count >> frequency >> kind >> form && form[0] != '*') out.insert(form);
    }
    return out;
}

// The count that a report line gives after its colon.
long count_after(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return -1;
    return std::stol(text.substr(at + label.size()));
}

std::string file_starting(const std::string& folder, const std::string& prefix) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0) return name;
    }
    return {};
}

// The corpus run through the standard plan and the index, concordance and
// marked-unit operations.
void run(e2e::InstallTree& tree, const Lines& corpus) {
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) ASSERT_TRUE(tree.installReal(std::string(stage.program)));
    tree.writeCorpus("corpus.txt", join(corpus));
    const runner::RunOutcome outcome = tree.runPlan("corpus.txt", [](PlanAnalyse& p) {
        p.OperationD4 = 1;
        p.OperationD5 = 1;
    });
    ASSERT_TRUE(outcome.analyseOk) << outcome.failedProgram << "\n" << outcome.failureText;
}

class UnitsWithoutStarredWords : public ::testing::TestWithParam<Case> {};

TEST_P(UnitsWithoutStarredWords, AreCountedAndClassifiedThroughEveryStage) {
    const Case& c = GetParam();
    Lines typed = slice();
    Lines corpus = typed;
    const std::vector<std::size_t> starred = starred_lines(corpus);
    ASSERT_GT(starred.size(), 10u);
    std::vector<std::size_t> bare;  // the units (from 1) left without starred words
    for (const auto& [which, line] : c.changes) {
        const std::size_t unit = which >= 0 ? static_cast<std::size_t>(which) : starred.size() + which;
        corpus[starred[unit]] = line;
        if (!c.with_word.empty()) typed[starred[unit]] = c.with_word;
        bare.push_back(unit + 1);
    }
    e2e::InstallTree tree;
    run(tree, corpus);
    if (HasFatalFailure()) return;
    // The same texts, each with starred words.
    e2e::InstallTree with;
    run(with, typed);
    if (HasFatalFailure()) return;

    // Counted: a starred line and a u.c.i. each, as every other.
    const std::string report = tree.read(tree.corpusFile("&rapconv.tvr"));
    EXPECT_EQ(count_after(report, cp1252::from_utf8("Nombre de lignes étoilées :")),
              static_cast<long>(starred.size()))
        << report;
    EXPECT_EQ(tree.lines(tree.analysisFile("B1_tuci")).size(), starred.size());

    // Its record is its number alone; the number is no form.
    const Lines stc = tree.lines(tree.corpusFile("A1_STC"));
    std::vector<std::string> records;
    for (const std::string& l : stc)
        if (l.rfind("**** *", 0) == 0) records.push_back(l);
    ASSERT_EQ(records.size(), starred.size());
    const std::set<std::string> dico = forms(tree.lines(tree.corpusFile("A2_DICO")));
    EXPECT_EQ(dico, forms(with.lines(with.corpusFile("A2_DICO"))));
    for (std::size_t unit : bare) {
        const std::string number = records[unit - 1].substr(6);
        EXPECT_TRUE(std::regex_match(number, std::regex("[0-9]+"))) << records[unit - 1];
        EXPECT_EQ(dico.count(number), 0u) << number;
    }

    // No starred word comes of it.
    EXPECT_EQ(dictionary_starred_words(tree.lines(tree.corpusFile("A3_DICB"))), typed_starred_words(corpus));

    // Classified as the same texts with their starred words are: the
    // classes of the u.c.e. are the same, and so is the file of the u.c.e.
    // by class but for the headers of these units, which hold their number,
    // their key, two blanks and the class mark when they have one.
    const std::string tuce = file_starting(tree.path(tree.analysisFile("")), "C2_TUCE.");
    ASSERT_FALSE(tuce.empty());
    EXPECT_EQ(tree.read(tree.analysisFile(tuce)), with.read(with.analysisFile(tuce)));
    const std::string uce = file_starting(tree.path(tree.analysisFile("")), "D1_UCE.");
    ASSERT_FALSE(uce.empty());
    const Lines d1 = tree.lines(tree.analysisFile(uce));
    const Lines d1_with = with.lines(with.analysisFile(uce));
    ASSERT_EQ(d1.size(), d1_with.size());
    std::vector<std::regex> headers;
    for (std::size_t unit : bare) {
        const std::string key = std::to_string(std::stoi(records[unit - 1].substr(6)));
        headers.emplace_back(" *" + std::to_string(unit) + " \\*" + key + "  ( \\*K(_[1-9]|[1-9][0-9]))?");
    }
    std::vector<int> found(bare.size(), 0);
    for (std::size_t i = 0; i < d1.size(); ++i) {
        if (d1[i] == d1_with[i]) continue;
        bool header = false;
        for (std::size_t h = 0; h < headers.size(); ++h) {
            if (!std::regex_match(d1[i], headers[h])) continue;
            header = true;
            ++found[h];
            // The class mark, when there is one, is the same.
            const std::size_t mark = d1_with[i].rfind(" *K");
            EXPECT_EQ(mark != std::string::npos && mark + 5 == d1_with[i].size()
                          ? d1_with[i].substr(mark)
                          : std::string(),
                      d1[i].find(" *K") != std::string::npos ? d1[i].substr(d1[i].find(" *K")) : std::string())
                << d1[i] << " / " << d1_with[i];
        }
        EXPECT_TRUE(header) << "line " << i + 1 << ": " << d1[i] << " / " << d1_with[i];
    }
    EXPECT_EQ(found, std::vector<int>(bare.size(), 1));
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnitsWithoutStarredWords,
    ::testing::Values(Case{"First", {{0, "**** "}}}, Case{"InTheMiddle", {{5, "****"}}},
                      Case{"LastButOne", {{-2, "**** "}}},
                      Case{"SeveralInARow", {{3, "**** "}, {4, "****"}, {5, "**** "}}},
                      Case{"ANumberAlone", {{4, "0123 *"}}, "0123 *doc_guide"},
                      Case{"AStarAlone", {{7, "**** *"}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
