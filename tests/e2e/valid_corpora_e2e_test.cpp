// A bank of valid corpora, each analysed from Tvr_Debut to Tvr_Fin by the
// real stage programs through the runner, with the standard plan and the
// index, concordance and marked-unit operations turned on: every check that
// can stop a stage on its inputs meets them, and none may stop. The bank is
// a slice of the French sample corpus with one text more of an unusual kind
// (only hyphens, only punctuation, only symbols, only digits, empty, one
// word, a very long word, tabs, no-break spaces, CR LF), and the same slice
// after each kind of line that the editor's check and Tvr_A1 both take.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/corpus_lines.h"
#include "tests/support/install_tree.h"
#include "stages/common/protocol.h"

namespace {

struct BankCase {
    std::string name;
    std::string before;  // put before the slice: a corpus that opens so
    std::string after;   // put after it: the last text of the corpus
};

using tvr::testing::crlf;
using tvr::testing::starred_line;

// `n` emojis: each a character that the code page lacks, read as a blank.
std::string emojis(std::size_t n) {
    std::string t;
    for (std::size_t i = 0; i < n; ++i) t += "\xF0\x9F\x98\x80";
    return t;
}

std::vector<BankCase> bank() {
    const std::string sentence =
        "Le chat dort sur le tapis du salon pendant que le chien aboie dans le jardin, et la pluie tombe.";
    std::vector<BankCase> cases;
    // Texts of hyphens, each the last text of its corpus (hyphens are what
    // the second pass of Tvr_A1 codes to nothing).
    const std::pair<const char*, std::string> hyphens[] = {
        {"Hyphen", "-\n"},
        {"HyphensBetweenBlanks", "- - -\n"},
        {"TwoHyphens", "--\n"},
        {"Arrow", "-->\n"},
        {"HyphensAndMarks", "-- ?? !!\n"},
        {"ApostropheBetweenHyphens", "-'-\n"},
        {"HyphenBetweenTabs", "\t-\t\n"},
        {"HyphenBetweenNoBreakSpaces", "\xC2\xA0-\xC2\xA0\n"},
        {"SentenceThenHyphens", sentence + "\n" + std::string(60, '-') + "\n"},
        {"LinesOfHyphens", "-\n--\n---\n"},
    };
    for (const auto& [name, text] : hyphens) cases.push_back({name, "", "**** *odd_1\n" + text});
    cases.push_back({"HyphenInTheMiddle", "**** *odd_1\n-\n", ""});
    // Texts of other unusual kinds, one after another at the end of one
    // corpus, an empty text among them.
    const std::string unusual[] = {
        "=====\n", "...\n", "\xE2\x80\x94\n", ".,;:!?\n", "@#%+=<>~^|\n", "0 12 345 6789\n", "mot\n",
        std::string(600, 'a') + "\n", "Le\tchat\tdort.\n", "Le\xC2\xA0" "chat dort\xC2\xA0!\n",
        "Le chat dort.\r\nLe chien aboie.\r\n", "' ' '\n", "", sentence + "\n"};
    std::string odd;
    for (std::size_t i = 0; i < std::size(unusual); ++i) odd += "**** *odd_" + std::to_string(i + 1) + "\n" + unusual[i];
    cases.push_back({"UnusualTexts", "", odd});
    // Answers that code to nothing, among texts and at the end: each unit
    // keeps its starred line.
    cases.push_back({"AnswersThatCodeToNothing",
                     "**** *rep_1\n?\n**** *rep_2\n\n**** *rep_3\n___\n**** *rep_4\n\xF0\x9F\x98\x80\n",
                     "**** *rep_5\n...\n**** *rep_6\n/\n"});

    // The kinds of line that the editor's check and Tvr_A1 both take,
    // before the slice: those that may stand anywhere one after another in
    // one corpus, each of those that open a corpus in a corpus of its own.
    const std::pair<const char*, std::string> anywhere[] = {
        {"StarredLinesAndBody", "**** *a_1 *b_2\nLe chat dort.\n**** *a_2\nLe chien aboie.\n"},
        {"StarredLinesAndBodyCrLf", crlf("**** *a_1 *b_2\nLe chat dort.\n**** *a_2\nLe chien aboie.\n")},
        {"AThemeLine", "**** *a\nLe chat dort.\n-*theme\nLe chien aboie.\n"},
        {"AnEmptyLineBeforeAStarredLineCrLf", crlf("**** *a\nLe chat dort.\n\n**** *b\nLe chien aboie.\n")},
        {"AStarredWordOf17Letters", "**** *abcdefghijklmnopq\nLe chat dort.\n"},
        {"NumberedLines", "123 *a \nLe chat dort.\n4567 *b_1\nLe chien aboie.\n"},
        {"PlainText", "Le chat dort.\nLe chien aboie.\n"},
        {"PlainTextWithAThemeLine", "Le chat dort.\n-*theme\nLe chien aboie.\n"},
        {"AStarredLineOf232Characters", starred_line(232) + "\nLe chat dort.\n"},
        {"ALineOf1499Characters", "**** *a\n" + std::string(1499, 'a') + "\n"},
        {"ACommentLineOf1500Characters", "**** *a\nLe chat.\n&" + std::string(1500, 'a') + "\n"},
        {"AnEmojiAfterAStarredWord", "**** *a_1 \xF0\x9F\x98\x80\nLe chat dort.\n"},
        {"U2028InALine", "**** *a\nLe chat\xE2\x80\xA8" "dort.\nLe\rchien.\n"},
        {"AThematicLineOf240Characters", "**** *a\nLe chat.\n-*" + std::string(238, 't') + "\nLe chien.\n"},
        {"AThematicLineThatWithItsStarredLineMakes249",
         starred_line(100) + "\nLe chat.\n-*" + std::string(147, 't') + "\nLe chien.\n"},
        {"AThematicLineRightAfterItsStarredLine", "**** *suj_01\n-*th_1\nLe chat dort.\n"},
        {"AThematicLineOfTwoStarredWords", "**** *a\nLe chat.\n-*th_1 *th_2\nLe chien.\n"},
        {"AThematicLineOfTwoStars", "**** *a\nLe chat.\n-**th\nLe chien.\n"},
        {"AThematicLineAfterAnEmptyLine", "**** *a\nLe chat.\n\n-*th_1 *th_2\nLe chien.\n"},
        {"ThematicLinesAfterANumberedLine", "123 *a\n-*th_1 *th_2\nLe chat.\n-*th_3\nLe chien.\n"},
        {"ANumberOfOneDigit", "1 *a\nLe chat.\n"},
        {"ANumberOfEightDigits", "12345678 *a\nLe chat.\n"},
        {"AYearOpeningALineAfterANumberedUnit", "123 *a\nLe chat.\n2024 \xC3\xA9tait une ann\xC3\xA9" "e.\n"},
        {"ACommentLineHoldingAStar", "**** *a\nLe chat.\n& note *x\nLe chien.\n"},
        {"ACommentLineOf2000Stars", "**** *a\nLe chat.\n&" + std::string(2000, '*') + "\n"},
        {"AModalityAfterABlank", "**** *age 2\nLe chat.\n"},
        {"TwoBlanksBetweenStarredWords", "**** *a  *b\nLe chat.\n"},
        {"AStarInsideAStarredWord", "**** *a*b\nLe chat.\n"},
        {"AStarAloneAtTheEnd", "**** *a *\nLe chat.\n"},
        {"TwoStarsOpeningAWord", "**** **a\nLe chat.\n"},
        {"AStarredWordOf40Characters", "**** *" + std::string(40, 'm') + "\nLe chat.\n"},
        {"ALineGoingOnWithAStarredLine", "**** *a\n*b\nLe chat.\n"},
        {"TwoStarredLinesInARow", "**** *a\n**** *b\nLe chat.\n"},
        // Text pasted from other programs, and starred lines built in a
        // spreadsheet.
        {"DecomposedAccents", "**** *a\nLe me\xCC\x81" "decin tre\xCC\x80s fier.\n"},
        {"SoftHyphensAndLigatures", "**** *a\nLes consul\xC2\xAD" "tations de la \xEF\xAC\x81lle.\n"},
        {"ZeroWidthCharacters", "**** *a\nLe m\xC3\xA9" "de\xE2\x80\x8B" "cin tr\xE2\x81\xA0\xC3\xA8s.\n"},
        {"OddApostrophes", "**** *a\nL\xCA\xBC" "homme, l`universit\xC3\xA9, l\xE2\x80\xB2" "ami.\n"},
        {"Underscores", "**** *a\nJe suis n\xC3\xA9 \xC3\xA0 ____ en _.\n"},
        {"ANoBreakSpaceBeforeTheFourStars", "\xC2\xA0**** *a\nLe chat.\n"},
        {"ATabAfterTheFourStars", "****\t*a\nLe chat.\n"},
        {"ANumberAndATab", "12\t*a\nLe chat.\n"},
        // A word without "*" after the four stars joins the unit's number.
        {"AWordWithoutStarAfterTheFourStars", "**** a *b\nLe chat.\n"},
        {"AWordWithoutStarAfterTheNumber", "12 a *b\nLe chat.\n"},
        // Words after 250 blank columns (an indented cell, characters the
        // code page lacks), a unit's only text right before a starred line.
        {"WordsAfter250Blanks", "**** *a\n" + std::string(250, ' ') + "Le chat dort.\n**** *b\nLe chien.\n"},
        {"WordsAfter250Emojis", "**** *a\n" + emojis(250) + "Le chat dort.\n**** *b\nLe chien.\n"},
        {"AStarredLineAfter260Blanks", "**** *a\nLe chat.\n" + std::string(260, ' ') + "**** *b\nLe chien.\n"},
    };
    std::string all;
    for (const auto& [name, text] : anywhere) all += text;
    cases.push_back({"LineKindsOneAfterAnother", all, ""});
    const std::pair<const char*, std::string> first[] = {
        {"APlainTextThatOpensWithAThematicLine", "-*theme\nLe chat.\n"},
        {"ANumberOfBlanksFirst", "  12 *x\nLe chat.\n"},
        {"ABlankBeforeTheFirstStarredLine", " **** *a\nLe chat.\n"},
        {"AnEmptyLineFirst", "\n**** *a\nLe chat.\n"},
        {"ATabAfterTheFourStarsFirst", "****\t*a\nLe chat.\n"},
        {"StarredLinesAfterText", "Le chat.\n**** *a\nLe chien.\n"},
        {"FourStarsAloneFirst", "****\nLe chat.\n"},
        {"AThematicLineThatEndsTheText", "**** *a\nLe chat.\n-*th_1\n"},
        {"AWordWithoutStarAfterTheNumberFirst", "12 a *b\nLe chat.\n"},
        {"AWordWithoutStarAfterTheFourStarsFirst", "**** a *b\nLe chat.\n"},
        {"WordsAfter300BlanksFirst", std::string(300, ' ') + "Le chat.\n**** *a\nLe chien.\n"},
    };
    for (const auto& [name, text] : first) cases.push_back({std::string("Line") + name, text, ""});
    cases.push_back({"LineNoLineFeedAtTheEnd", "", "**** *a_1\nLe chat dort."});
    return cases;
}

// The first 30 KB of the French sample corpus, up to a starred line: enough
// text for every stage of the standard plan.
std::string slice() {
    const std::string whole = e2e::InstallTree::sampleCorpus("corpus_fr.txt");
    const std::size_t cut = whole.find("\n**** ", 30 * 1024);
    return cut == std::string::npos ? whole : whole.substr(0, cut + 1);
}

// Named in the test's output by its name alone.
void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }

class ValidCorpus : public ::testing::TestWithParam<BankCase> {};

TEST_P(ValidCorpus, RunsFromDebutToFin) {
    const BankCase& c = GetParam();
    e2e::InstallTree tree;
    for (const tvr::StageInfo& stage : tvr::protocol::kStages) ASSERT_TRUE(tree.installReal(std::string(stage.program)));
    ASSERT_TRUE(tree.exists("base/Tvr/Prog/Tvr/Tvr_mo")) << "the build has no dictionary set";
    tree.writeCorpus("corpus.txt", c.before + slice() + c.after);
    const runner::RunOutcome outcome = tree.runPlan("corpus.txt", [](PlanAnalyse& p) {
        p.OperationD4 = 1;
        p.OperationD5 = 1;
    });
    EXPECT_TRUE(outcome.analyseOk) << outcome.failedProgram << "\n" << outcome.failureText;
}

INSTANTIATE_TEST_SUITE_P(Bank, ValidCorpus, ::testing::ValuesIn(bank()),
                         [](const ::testing::TestParamInfo<BankCase>& info) { return info.param.name; });

}  // namespace
