// First pass: starred lines, numbering, text blocks, and the segments of
// "A0_segm0" they give.

#include "stages/a/a1/tests/a1_fixture.h"

#include <gtest/gtest.h>

namespace a1 {
namespace {

using testing::cp;
using testing::cp_lines;
using testing::run_first_pass;
using Lines = std::vector<std::string>;

// One corpus with the two settings it is read under and the records it must give. `segm0` is typed
// in UTF-8 and goes through cp_lines before it is compared, so accents can be written plainly in
// the tables.
struct Case {
    const char* name;
    const char* corpus;
    int A12;
    int A13;
    Lines segm0;
};

// A header record is "**** *", the number, two blanks and the starred words; a text record starts
// with six blanks. Units left out still use up a number: when *a has no text, *b is written as
// *0002. With A13 = 0 both thematic lines keep *0001 and *b gets *0002. With A13 = 1 the first
// thematic line keeps *0001, the second opens *0002 and *b moves to *0003. A typed number keeps
// its width, so 12 stays *12, and the unit opened after it is *0001, not *13.
TEST(FirstPass, StarredLinesAndTheirUnits) {
    const Case cases[] = {
        {"default unit before the first starred line",
         "Le chat dort.\n**** *a\nIl rêve.\n",
         0,
         0,
         {"**** *0001  *TVR", "      Le chat dort.", "**** *0002  *a", "      Il rêve."}},
        {"a comment first gives the default unit, replaced but numbered after it",
         "& note\n**** *a\ntexte.\n",
         0,
         0,
         {"**** *0002  *a", "      texte."}},
        {"an answer without text is left out with blank and comment lines after it",
         "**** *a\n\n& rien\n**** *b\ntexte.\n",
         0,
         0,
         {"**** *0002  *b", "      texte."}},
        {"an answer without text is left out, never joined to the next",
         "**** *a\n**** *b\ntexte.\n",
         0,
         0,
         {"**** *0002  *b", "      texte."}},
        {"continuation lines", "**** *a\n*b *c\ntexte.\n", 0, 0, {"**** *0001  *a *b *c", "      texte."}},
        {"blanks in starred words",
         "**** *age 2  *b _c\ntexte.\n",
         0,
         0,
         {"**** *0001  *age_2 *b_c", "      texte."}},
        {"a numbered starred line keeps its digits",
         "0012 *sexe_1\ntexte.\n",
         0,
         0,
         {"**** *0012  *sexe_1", "      texte."}},
        {"a thematic line after blank lines merges",
         "**** *a\n\n-*t1\ntexte.\n",
         0,
         0,
         {"**** *0001  *a *t1", "      texte."}},
        {"thematic lines without A13 keep the number",
         "**** *a\nun.\n-*t1\ndeux.\n-*t2\ntrois.\n**** *b\nquatre.\n",
         0,
         0,
         {"**** *0001  *a", "      un.", "**** *0001  *a *t1", "      deux.", "**** *0001  *a *t2",
          "      trois.", "**** *0002  *b", "      quatre."}},
        {"thematic lines with A13 = 1 open units",
         "**** *a\nun.\n-*t1\ndeux.\n-*t2\ntrois.\n**** *b\nquatre.\n",
         0,
         1,
         {"**** *0001  *a", "      un.", "**** *0001  *a *t1", "      deux.", "**** *0002  *a *t2",
          "      trois.", "**** *0003  *b", "      quatre."}},
        {"renumbering replaces a number of any width",
         "12 *a\nun.\n-*t1\ndeux.\n-*t2\ntrois.\n",
         0,
         1,
         {"**** *12  *a", "      un.", "**** *12  *a *t1", "      deux.", "**** *0001  *a *t2",
          "      trois."}},
    };
    for (const Case& c : cases) {
        const auto r = run_first_pass(c.corpus, 1, c.A12, c.A13);
        // The stop is checked before the records: a pass that stopped early would otherwise show
        // up as a puzzling difference in segm0. Both are EXPECT, so the remaining cases still run.
        EXPECT_EQ(r.stop, "") << c.name;
        EXPECT_EQ(r.segm0, cp_lines(c.segm0)) << c.name;
    }
}

// Lines are joined with a blank until one ends with a full stop, and a block left open gets one:
// "Il rêve," and "longtemps" become "Il rêve, longtemps.". A12 = 1 keeps the lines in one block,
// as "un; deux;", while A12 = 3 gives each line its own record ending in "$". A unit without
// starred words has a header that ends right after its number, without the two blanks that come
// before words elsewhere.
TEST(FirstPass, TextBlocksAndEndOfLineMarks) {
    const Case cases[] = {
        {"a full stop closes a block",
         "**** *a\nLe chat dort.\nIl rêve,\nlongtemps\n",
         0,
         0,
         {"**** *0001  *a", "      Le chat dort.", "      Il rêve, longtemps."}},
        {"A12 = 1 puts a semicolon after every line",
         "**** *a\nun\ndeux\n",
         1,
         0,
         {"**** *0001  *a", "      un; deux;"}},
        {"A12 = 3 ends a segment with every line",
         "**** *a\nun\ndeux\n",
         3,
         0,
         {"**** *0001  *a", "      un$", "      deux$"}},
        {"the text before a starred line is closed",
         "**** *a\nsans fin\n**** *b\nautre\n",
         0,
         0,
         {"**** *0001  *a", "      sans fin.", "**** *0002  *b", "      autre."}},
        {"CR LF line ends",
         "**** *a\r\nLe chat\r\ndort.\r\n",
         0,
         0,
         {"**** *0001  *a", "      Le chat dort."}},
        // A unit without starred words: its record is its number alone.
        {"four stars and a blank in a later unit",
         "**** *a\nun.\n**** \ndeux.\n",
         0,
         0,
         {"**** *0001  *a", "      un.", "**** *0002", "      deux."}},
        {"four stars alone first open the first unit",
         "****\nun.\n**** *b\ndeux.\n",
         0,
         0,
         {"**** *0001", "      un.", "**** *0002  *b", "      deux."}},
        {"four stars after a text that opens without a starred line",
         "Le chat.\n****\nLe chien.\n",
         0,
         0,
         {"**** *0001  *TVR", "      Le chat.", "**** *0002", "      Le chien."}},
        {"a number alone", "0012 *\nun.\n", 0, 0, {"**** *0012", "      un."}},
        {"stars that open no word",
         "**** *a\nun.\n**** * **\ndeux.\n",
         0,
         0,
         {"**** *0001  *a", "      un.", "**** *0002", "      deux."}},
        {"a word without a star stays joined to the number",
         "**** x\nun.\n",
         0,
         0,
         {"**** *0001_x", "      un."}},
        {"several in a row",
         "**** \nun.\n****\ndeux.\n**** \ntrois.\n",
         0,
         0,
         {"**** *0001", "      un.", "**** *0002", "      deux.", "**** *0003", "      trois."}},
        {"a thematic line gives its words to a unit without starred words",
         "**** \nun.\n-*t\ndeux.\n",
         0,
         0,
         {"**** *0001", "      un.", "**** *0001  *t", "      deux."}},
    };
    for (const Case& c : cases) {
        const auto r = run_first_pass(c.corpus, 1, c.A12, c.A13);
        EXPECT_EQ(r.stop, "") << c.name;
        EXPECT_EQ(r.segm0, cp_lines(c.segm0)) << c.name;
    }
}

// A stray star or a bad number does not stop the pass: `stop` stays empty, the first such line is
// kept and the others are counted. Two cases do stop it at once, a starred line with no text after
// it at the end of the file and a thematic line that opens the corpus.
TEST(FirstPass, LinesHoldingAStarThatAreNoStarredLine) {
    // The last two members have defaults so that most rows can leave them out. A row that gives
    // `count` must also give `numbered`, since aggregate initialisation goes by position.
    struct StarCase {
        const char* corpus;
        std::string stop;     // "" when the pass goes on
        int flagged;          // the line that is to stop the stage at the end of the pass; 0 for none
        bool numbered = false;  // ... for its number out of range
        int count = -1;         // how many such lines, when it matters
    };
    const StarCase cases[] = {
        {"**** *a\ntexte.\nil a dit *non* ici.\nfin.\n", "", 3},
        {"**** *a\ntexte.\n-*t\n*x\nfin.\n", "", 4},  // no continuation after a thematic line
        {"**** *a\ntexte.\n12345678 *a\nfin.\n", "", 0},
        {"**** *a\ntexte.\n123456789 *a\nfin.\n", "", 3},  // no blank in nine columns
        {"**** *a\ntexte.\n0 *a\nfin.\n", "", 3, true},     // out of range
        {"**** *a\ntexte.\nun *a.\n\nfin *b.\n", "", 3},     // the first of two
        // Right after a starred line as anywhere: counted, and the pass goes on.
        {"**** *a\nil a dit *non* ici.\nfin.\n", "", 2, false, 1},
        {"**** *a\n& un *commentaire\nfin.\n", "", 0},  // a comment line is passed over
        {"**** *a\ntexte *x.\n**** *b\nsuite *y.\nfin *z.\n", "", 2, false, 3},
        {"**** *a\ntexte.\nun *x.\n**** *b\nsuite *y.\nfin *z.\n", "", 3, false, 3},
        {"**** *a\ntexte.\n0 *a\n**** *b\nsuite *y.\nfin.\n", "", 3, true, 2},
        {"**** *a\n", cp("### A1: Ligne 1 : ligne étoilée en fin de fichier ! Ajoutez le texte de son unité après elle, ou ôtez-la"), 0},
        {"**** *a\ntexte.\n**** \ntexte.\n", "", 0},  // a unit without starred words
        {"**** \ntexte.\n", "", 0},
        {"0012 *\ntexte.\n", "", 0},
        {"**** *b\n**** *\ntexte.\n", "", 0},  // the continuation adds no word, the line has one
        {"-*a *b\ntexte.\n", cp("### A1: Ligne 1 : erreur dans la ligne étoilée !"), 0},
    };
    for (const StarCase& c : cases) {
        const auto r = run_first_pass(c.corpus);
        EXPECT_EQ(r.stop, c.stop) << c.corpus;
        // Corpus lines are numbered from 1, so 0 can stand for "none", and the flag must agree
        // with the line number.
        EXPECT_EQ(r.star_error, c.flagged > 0) << c.corpus;
        EXPECT_EQ(r.first_star_error, c.flagged) << c.corpus;
        EXPECT_EQ(r.star_error_number, c.numbered) << c.corpus;
        // A count of -1 marks a row where the number of faulty lines is not at stake.
        if (c.count >= 0) {
            EXPECT_EQ(r.star_errors, c.count) << c.corpus;
        }
    }
}

// Blanks of any kind, at any place and in any number, change nothing: each
// corpus reads as its control copy without them. A line of blanks alone is
// passed over, and a line is judged and measured from its first word.
TEST(FirstPass, EveryBlankIsABlankAndALineIsJudgedFromItsFirstWord) {
    // Builds long runs of one blank. The no-break space is given as the single byte \xA0, its
    // Windows-1252 form, which is not valid UTF-8 by itself.
    const auto times = [](int n, std::string_view blank) {
        std::string s;
        for (int i = 0; i < n; ++i) s += blank;
        return s;
    };
    std::string sentences;  // 380 characters, no end before the last
    while (sentences.size() < 380) sentences += "le chat dort sur le mur ";
    // The phrase is 24 characters long, so sixteen copies give 384. Cutting to 379 and adding the
    // full stop gives exactly 380 characters with a single sentence end, at the very end.
    sentences.resize(379);
    sentences += ".";
    const std::string longLine(1200, 'x');
    struct BlankCase {
        const char* name;
        std::string corpus;
        std::string control;
    };
    // The run lengths go well past a usual margin: 1,500 blanks alone exceed the limit of 1,499
    // characters for a line, and 400 tabs before 1,200 characters make 1,600. Both must pass,
    // since blanks before the first word are not measured. The runs of 250, 256, 257 and 300 check
    // that a starred, numbered or thematic line is still recognised however far to the right it
    // starts.
    const BlankCase cases[] = {
        {"a tab alone first", "\t\n**** *a\ntexte.\n", "**** *a\ntexte.\n"},
        {"a no-break space alone first", "\xA0\n**** *a\ntexte.\n", "**** *a\ntexte.\n"},
        {"1,500 tabs alone in a text", "**** *a\nun.\n" + times(1500, "\t") + "\ndeux.\n", "**** *a\nun.\ndeux.\n"},
        {"1,500 no-break spaces alone last", "**** *a\nun.\n" + times(1500, "\xA0"), "**** *a\nun.\n"},
        {"a starred line after 256 tabs", "**** *a\nun.\n" + times(256, "\t") + "**** *b\tc\ndeux.\n",
         "**** *a\nun.\n**** *b c\ndeux.\n"},
        {"a starred line after 300 no-break spaces, first", times(300, "\xA0") + "**** *a\nun.\n", "**** *a\nun.\n"},
        {"a numbered line after 257 tabs", "**** *a\nun.\n" + times(257, "\t") + "0012 *b\ndeux.\n",
         "**** *a\nun.\n0012 *b\ndeux.\n"},
        {"a thematic line after one blank", "**** *a\nun.\n -*t\ndeux.\n", "**** *a\nun.\n-*t\ndeux.\n"},
        {"a thematic line after 250 tabs", "**** *a\nun.\n" + times(250, "\t") + "-*t\ndeux.\n",
         "**** *a\nun.\n-*t\ndeux.\n"},
        {"page breaks of an exported document", "**** *a\nun.\n\f\n\v \n\f**** *b\ndeux.\n",
         "**** *a\nun.\n**** *b\ndeux.\n"},
        {"a continuation line after blanks", "**** *a\n \t*b\ndeux.\n", "**** *a\n*b\ndeux.\n"},
        {"blanks after a starred line and a text line", "**** *a\t\xA0 \nun.\t\t\ndeux.\n", "**** *a\nun.\ndeux.\n"},
        {"a line of 380 characters after 360 blanks", "**** *a\nun\n" + times(360, " ") + sentences + "\ndeux.\n",
         "**** *a\nun\n" + sentences + "\ndeux.\n"},
        {"a line of 1,200 characters after 400 tabs", "**** *a\nun.\n" + times(400, "\t") + longLine + "\ndeux.\n",
         "**** *a\nun.\n" + longLine + "\ndeux.\n"},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = run_first_pass(c.corpus, 1, 0, 1);
        const auto control = run_first_pass(c.control, 1, 0, 1);
        // The control must itself pass without a stop. Otherwise two corpora that fail in the same
        // way would count as equal, and the comparison would prove nothing.
        EXPECT_EQ(control.stop, "");
        EXPECT_EQ(r.stop, control.stop);
        EXPECT_EQ(r.segm0, control.segm0);
        // An indented starred line taken for text would leave a star in that text, so the flag is
        // compared as well as the records.
        EXPECT_EQ(r.star_error, control.star_error);
    }
    // Past 1,499 characters from its first word, a line stops the stage
    // wherever that word stands.
    EXPECT_EQ(run_first_pass("**** *a\n" + times(10, "\t") + std::string(1500, 'x') + "\n").stop,
              cp("### A1: Ligne 2 : plus de 1499 caractères ! Coupez-la en lignes plus courtes"));
}

// The stop names the first line and what to change.
TEST(FirstPass, StopForAStarOutsideAStarredLine) {
    // The third argument is the number of other lines with the same fault, not the total: 0 adds
    // nothing, 1 gives the singular "1 autre ligne est" and 4 the plural "4 autres lignes sont".
    // Without a column the message goes straight from the line number to the fault.
    EXPECT_EQ(a1::star_outside_starred_line(3, a1::StarFault::Star, 0),
              cp("### A1: Ligne 3 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence "
                 "par « **** » ou par son numéro, et sa suite par « * » en première colonne)"));
    // The column of a stray "*", where the stage knows it.
    EXPECT_TRUE(a1::star_outside_starred_line(2, a1::StarFault::Star, 0, ',', 255)
                    .starts_with(cp("### A1: Ligne 2, colonne 255 : « * » hors d'une ligne étoilée")));
    EXPECT_EQ(a1::star_outside_starred_line(7, a1::StarFault::Number, 1),
              cp("### A1: Ligne 7 : numéro de ligne étoilée hors de 1 à 99999999 ! Changez ce numéro, ou "
                 "commencez la ligne par « **** » ; 1 autre ligne est dans ce cas"));
    EXPECT_NE(a1::star_outside_starred_line(7, a1::StarFault::Star, 4).find(" ; 4 autres lignes sont dans ce cas"),
              std::string::npos);
}

TEST(FirstPass, LineLengths) {
    const std::string head = "**** *a\n";
    // Makes a line of n characters, n - 1 letters and a full stop, with the line end not counted.
    // line(1499) is therefore the longest one accepted and line(1500) the shortest one refused.
    auto line = [](int n) { return std::string(n - 1, 'x') + ".\n"; };
    EXPECT_EQ(run_first_pass(head + line(1499)).stop, "");
    EXPECT_EQ(run_first_pass(head + line(1500)).stop,
              cp("### A1: Ligne 2 : plus de 1499 caractères ! Coupez-la en lignes plus courtes"));
    // A comment line is not measured.
    EXPECT_EQ(run_first_pass(head + "&" + line(2000) + "fin.\n").stop, "");

    // The star group "**** *" takes 6 characters and the word 240, so the line has 246. That is
    // far under the 1,499 allowed for text: starred lines have their own, lower limit of 232.
    const std::string starred = "**** *" + std::string(240, 'a') + "\ntexte.\n";
    EXPECT_EQ(run_first_pass(starred).stop,
              cp("### A1: Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés"));

    // Blank in the first 250 columns: the line is read where its words
    // start; only a line of blanks alone is passed over.
    const auto read = run_first_pass(head + std::string(250, ' ') + "lu.\n" + std::string(400, ' ') + "\nfin.\n");
    EXPECT_EQ(read.segm0, cp_lines({"**** *0001  *a", "      lu.", "      fin."}));
    // The corpus has four lines, but the one of 400 blanks is not counted among the lines read.
    EXPECT_EQ(read.lines_read, 3);
}

TEST(FirstPass, LongLinesAndBlocksKeepEveryWord) {
    // Lines of 1470 characters without an end: each one starts a new block
    // once the block is past position 600, and no word is lost or split.
    std::string corpus = "**** *a\n";
    std::string words;
    for (int l = 0; l < 12; ++l) {
        // The padding does not cut a word. For l below 10, "motN " is 5 characters and 292 copies
        // make 1,460; for 10 and 11 it is 6 characters and 244 copies make 1,464. With "fin" the
        // line has 1,463 or 1,467 characters, and resize fills it up to 1,470 with "x".
        std::string line;
        while (line.size() < 1460) line += "mot" + std::to_string(l) + " ";
        line += "fin";
        line.resize(1470, 'x');
        corpus += line + "\n";
        words += line + " ";
    }
    corpus += "dernier.\n";
    const auto r = run_first_pass(corpus);
    ASSERT_EQ(r.stop, "");
    std::string text;
    // Record 0 is the header, so the text starts at record 1, and substr(6) drops the leading
    // blanks. The blank added between records matters: if a word were cut across two records,
    // joining them directly would mend it and hide the loss.
    for (std::size_t i = 1; i < r.segm0.size(); ++i) text += r.segm0[i].substr(6) + " ";
    std::size_t count_in = 0, count_out = 0;
    // Moving on by one character after each hit finds the next "mot". The twelve lines hold 10 ×
    // 292 + 2 × 244 = 3,408 of them, and the records must give the same count back.
    for (std::size_t p = 0; (p = words.find("mot", p)) != std::string::npos; ++p) ++count_in;
    for (std::size_t p = 0; (p = text.find("mot", p)) != std::string::npos; ++p) ++count_out;
    EXPECT_EQ(count_out, count_in);
    // After its six blanks, a text record may hold at most kFragmentWidth characters. The first
    // pass must keep to this width even when the lines fed to it have no sentence end.
    for (std::size_t i = 1; i < r.segm0.size(); ++i) EXPECT_LT(r.segm0[i].size(), 6u + kFragmentWidth + 1);
}

// Four digits are a minimum width, not a limit: the number after *9999 grows to five digits and is
// neither cut nor started again.
TEST(FirstPass, UnitNumbersBeyondFourDigits) {
    std::string corpus;
    for (int i = 0; i < 10001; ++i) corpus += "**** *a\nx.\n";
    const auto r = run_first_pass(corpus);
    ASSERT_EQ(r.stop, "");
    // The indexes below count back from an unsigned size. With fewer than four records, size() - 4
    // would wrap round to a huge index, so the test has to end here.
    ASSERT_GE(r.segm0.size(), 4u);
    // Each unit gives a header and a text, so the last four records are header 10000, its text,
    // header 10001 and its text.
    EXPECT_EQ(r.segm0[r.segm0.size() - 4], "**** *10000  *a");
    EXPECT_EQ(r.segm0[r.segm0.size() - 2], "**** *10001  *a");
}

}  // namespace
}  // namespace a1

namespace a1 {
namespace {

// The corpus is converted in place, piece by piece: the pieces, cut before
// a character's first byte, give the text a conversion of the whole gives.
TEST(CorpusReading, ConvertsInPlaceAsAConversionOfTheWholeFile) {
    // The repeated line is 13 bytes long. After the two "x", an "é" has its first byte at offset
    // 65535 and its second at 65536, so a cut at 64 KiB falls inside it. The total passes 1 MiB,
    // which makes for many pieces.
    std::string big = "xx";  // so that a character spans the first cut
    while (big.size() < (1u << 20) + 100) big += "é€ à ça\n";
    // read_outside_text, which converts the whole file, serves as the reference for each case.
    // Inserting bytes at offset 65535 puts them just before an "é". Inserting at 65532 falls
    // between the two bytes of a "ç", so its first byte takes one of the inserted bytes and its
    // second is left over. Changing the text of `big` would move these positions.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UTF-8 over more than one piece", big},
        {"byte-order mark", "\xEF\xBB\xBF&comment\ncafé\n"},
        {"Windows-1252", "caf\xE9\r\n**** *a\r\n"},
        {"ASCII", "plain text\n"},
        {"empty", ""},
        {"a character Windows-1252 lacks", "日本 et café\n"},
        // Bytes that are no part of a UTF-8 character, one astride the first
        // cut and one that ends the file.
        {"UTF-8 with stray bytes", big.substr(0, 65535) + "\xE9\xC3" + big.substr(65535) + "\xC3"},
        {"UTF-8 with more continuation bytes than a character has at the cut",
         big.substr(0, 65532) + "\xA9\xA9\xA9\xA9\xA9" + big.substr(65532)},
    };
    tvr::testing::TempFolder tmp;
    for (const auto& [name, bytes] : cases) {
        const std::string path = tmp.write("corpus.txt", bytes);
        const std::optional<cp1252::DecodedText> got = read_corpus(path);
        const std::optional<cp1252::DecodedText> want = cp1252::read_outside_text(path);
        // Both results are dereferenced below, so a failed read has to end the test here.
        ASSERT_TRUE(got && want) << name;
        // The texts are compared inside EXPECT_TRUE, so that a difference does not print more than
        // a megabyte of text twice.
        EXPECT_TRUE(got->text == want->text) << name;
        EXPECT_EQ(got->was_utf8, want->was_utf8) << name;
        EXPECT_EQ(got->lacking, want->lacking) << name;
        EXPECT_EQ(got->had_bom, want->had_bom) << name;
        EXPECT_EQ(got->invalid, want->invalid) << name;
        EXPECT_EQ(got->first_invalid_line, want->first_invalid_line) << name;
    }
    // Each case overwrites corpus.txt, so the file now holds the last one in the table, which must
    // stay last for the count below to be right.
    const std::optional<cp1252::DecodedText> stray = cp1252::read_outside_text(tmp.path("corpus.txt"));
    EXPECT_TRUE(stray->was_utf8);
    // Five bytes \xA9 were put between the two bytes of a "ç". The first of them completes a
    // character with the lead byte before it, the other four are stray, and so is the old second
    // byte of the "ç": 4 + 1 = 5.
    EXPECT_EQ(stray->invalid, 5u);
    EXPECT_FALSE(read_corpus(tmp.path("missing.txt")));
}

// The corpus file is read and decoded in pieces: the lines, with their
// steps back, are those of the text decoded whole, whatever piece a
// character, a line or a CR LF straddles.
TEST(CorpusReading, LinesOfAFileReadInPiecesAreTheLinesOfTheWholeText) {
    std::string utf8_lines;
    // Line lengths run from 2 to 98 characters and then start again, which shifts where piece
    // boundaries fall. One line in three ends with CR LF, and an empty line follows one in fifty.
    // Between them, some boundaries can fall inside a character or a CR LF pair.
    for (int i = 0; utf8_lines.size() < 300000; ++i) {
        utf8_lines += std::string(static_cast<std::size_t>(i % 97), 'a') + "é€";
        utf8_lines += i % 3 == 0 ? "\r\n" : "\n";
        if (i % 50 == 0) utf8_lines += "\n";
    }
    std::string one_long_line;
    while (one_long_line.size() < 200000) one_long_line += "long ligne à lire ";
    // The invalid byte comes at the very end on purpose: the encoding of the file has to be
    // settled before its first line is handed out, though the byte that could put it in doubt is
    // in the last piece.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"UTF-8 lines", utf8_lines},
        {"UTF-8 with a byte-order mark and no last line end", "\xEF\xBB\xBF" + utf8_lines + "fin"},
        {"Windows-1252", cp(utf8_lines)},
        {"UTF-8 up to a last invalid byte", utf8_lines + "\xFF\n"},
        {"one line longer than pieces", "début\n" + one_long_line + "\nfin\n"},
        {"a character Windows-1252 lacks", "日本\n" + utf8_lines},
    };
    tvr::testing::TempFolder tmp;
    for (const auto& [name, bytes] : cases) {
        const std::string path = tmp.write("corpus.txt", bytes);
        const std::optional<cp1252::DecodedText> whole = cp1252::read_outside_text(path);
        ASSERT_TRUE(whole) << name;
        CorpusFile file;
        ASSERT_TRUE(file.open(path)) << name;
        // The encoding and the lacking characters are asked for right after open, before a line is
        // read, so they must already be known for the whole file.
        EXPECT_EQ(file.was_utf8(), whole->was_utf8) << name;
        EXPECT_EQ(file.lacking(), whole->lacking) << name;
        CorpusLines pieces(file);
        CorpusLines text(whole->text);
        int lines = 0;
        for (;; ++lines) {
            std::optional<std::string_view> got = pieces.read();
            const std::optional<std::string_view> want = text.read();
            // The two readers must end on the same line. ASSERT rather than EXPECT, because once
            // they are out of step the lines that follow would differ too and bury the first
            // difference.
            ASSERT_EQ(got.has_value(), want.has_value()) << name << " line " << lines;
            if (!got) break;
            ASSERT_EQ(*got, *want) << name << " line " << lines;
            // Stepping back on one line in three mixes repeated and plain reads, so a step back is
            // tried at many positions, including lines that start in one piece and end in another.
            // Both readers step back together to stay on the same line.
            if (lines % 3 == 0) {
                // One step back, as after a starred line, reads the line again.
                pieces.back();
                text.back();
                got = pieces.read();
                ASSERT_TRUE(got && *got == *text.read()) << name << " line " << lines;
            }
        }
        // Guards against a loop that ends at once because both readers gave nothing. The shortest
        // case has three lines, so more than 2 is the tightest bound that fits them all.
        EXPECT_GT(lines, 2) << name;
        pieces.back();  // after the end: the end again
        EXPECT_FALSE(pieces.read()) << name;
    }
    CorpusFile missing;
    EXPECT_FALSE(missing.open(tmp.path("missing.txt")));
}

TEST(CorpusReading, LinesAreReadForwardWithAStepBack) {
    CorpusLines lines(std::string("un\r\ndeux\n\ntrois"));
    std::vector<std::string> seen;
    // The line is copied into a string of its own, since the view is not kept past the next read.
    // "<end>" tells the end of the text from an empty line, which gives "".
    auto next = [&] {
        const std::optional<std::string_view> l = lines.read();
        return l ? std::string(*l) : std::string("<end>");
    };
    seen.push_back(next());
    seen.push_back(next());
    lines.back();
    seen.push_back(next());
    seen.push_back(next());
    seen.push_back(next());
    seen.push_back(next());
    lines.back();  // after the end: the end again
    seen.push_back(next());
    // The step back after "deux" returns it a second time. The one after the end does not bring
    // "trois" back. A CR before LF belongs to the line end, and the last line counts without one.
    EXPECT_EQ(seen, (std::vector<std::string>{"un", "deux", "deux", "", "trois", "<end>", "<end>"}));
}

}  // namespace
}  // namespace a1

namespace a1 {
namespace {

// Survey corpora as they come: unanswered questions, stars left out, a blank
// after a star, CR CR LF line ends, comment lines holding "*" anywhere. Each
// slip is read as the user meant where that is sure, else left out, and
// said with its line.
TEST(FirstPass, SurveySlipsAreReadAsTypedAndNamed) {
    struct SlipCase {
        const char* name;
        const char* corpus;
        Lines segm0;
        std::vector<int> empty_answers, joined_words, star_blanks;
    };
    // Blanks inside a starred word become "_", which is what joins words: "*statut_employe sexe_h"
    // gives one word, and "* statut_employe" gives "*_statut_employe". An empty answer typed over
    // two lines is named by its first line, 1, not by its continuation. A comment at the top of
    // the corpus uses up *0001, so the first real answer is *0002.
    const SlipCase cases[] = {
        {"an empty answer between two answers",
         "**** *statut_cadre *sexe_h\nJe suis content.\n**** *statut_employe *sexe_f\n"
         "**** *statut_employe *sexe_h\nCela dépend.\n",
         {"**** *0001  *statut_cadre *sexe_h", "      Je suis content.", "**** *0003  *statut_employe *sexe_h",
          "      Cela dépend."},
         {3},
         {},
         {}},
        {"two empty answers in a row, and a comment between",
         "**** *a_1\nun.\n**** *a_2\n& passée\n**** *a_3\n**** *a_4\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0004  *a_4", "      deux."},
         {3, 5},
         {},
         {}},
        {"a continuation line still goes on with the starred line",
         "**** *a_1\n*b_2\nun.\n",
         {"**** *0001  *a_1 *b_2", "      un."},
         {},
         {},
         {}},
        {"a starred line and its continuation without text",
         "**** *a_1\n*b_2\n**** *a_2\nun.\n",
         {"**** *0002  *a_2", "      un."},
         {1},
         {},
         {}},
        {"a word without its star joined to a starred word",
         "**** *statut_employe sexe_h\nun.\n",
         {"**** *0001  *statut_employe_sexe_h", "      un."},
         {},
         {1},
         {}},
        {"a word without its star joined to the unit's number",
         "**** *a_1\nun.\n**** statut_employe *sexe_h\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0002_statut_employe  *sexe_h", "      deux."},
         {},
         {3},
         {}},
        {"a blank after a star",
         "**** *a_1\nun.\n**** * statut_employe *sexe_h\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0002  *_statut_employe *sexe_h", "      deux."},
         {},
         {},
         {3}},
        {"a blank after the star of a thematic line",
         "**** *a_1\nun.\n-* theme\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0001  *a_1 *_theme", "      deux."},
         {},
         {},
         {3}},
        {"CR CR LF line ends end every kind of line",
         "**** *a_1 *sexe_f\r\r\nun.\r\r\n**** *a_2\r\r\n*sexe_f\r\r\n& note *x\r\r\ndeux.\r\r\n",
         {"**** *0001  *a_1 *sexe_f", "      un.", "**** *0002  *a_2 *sexe_f", "      deux."},
         {},
         {},
         {}},
        {"comment lines holding stars right after a starred line",
         "**** *a_1\n& note *x\n&*\n& ****\nun.\n",
         {"**** *0001  *a_1", "      un."},
         {},
         {},
         {}},
        {"a comment holding a star as the first line",
         "&* enquête de mai\n**** *a_1\nun.\n",
         {"**** *0002  *a_1", "      un."},
         {},
         {},
         {}},
        {"a comment holding a starred line as the first line",
         "& **** *x\n**** *a_1\nun.\n",
         {"**** *0002  *a_1", "      un."},
         {},
         {},
         {}},
        {"a comment before a continuation line",
         "**** *a_1\n& note\n*b_2\nun.\n",
         {"**** *0001  *a_1 *b_2", "      un."},
         {},
         {},
         {}},
    };
    for (const SlipCase& c : cases) {
        const auto r = run_first_pass(c.corpus);
        EXPECT_EQ(r.stop, "") << c.name;
        // These slips are reported but are no star faults: the flag that makes the stage stop at
        // the end of the pass must stay down.
        EXPECT_FALSE(r.star_error) << c.name;
        EXPECT_EQ(r.segm0, cp_lines(c.segm0)) << c.name;
        // All three lists are compared in every case, the empty ones too, so a slip reported under
        // the wrong kind fails as well as one that is missed.
        EXPECT_EQ(r.empty_answers, c.empty_answers) << c.name;
        EXPECT_EQ(r.joined_words, c.joined_words) << c.name;
        EXPECT_EQ(r.star_blanks, c.star_blanks) << c.name;
    }
}

// Typing slips that used to change the data without a word: each is read
// the way its notice says and named by its line; the same answer typed
// cleanly gives no notice at all.
TEST(FirstPass, TypingSlipsAreNamedByTheirLine) {
    // `kind` points to the member of the result that must list the slip, so one table serves
    // several kinds. A row with a kind needs at least one line number, because lines[0] is read
    // when the notice is checked.
    struct SlipCase {
        const char* name;
        std::string corpus;
        Lines segm0;
        std::vector<int> testing::FirstPassResult::*kind;  // nullptr: a clean corpus, no notice
        std::vector<int> lines;
    };
    const SlipCase cases[] = {
        {"a lone star ends a starred line", "**** *a_1\nun.\n**** *id_2 *csp_ouvr *\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0002  *id_2 *csp_ouvr", "      deux."},
         &testing::FirstPassResult::lone_stars,
         {3}},
        {"a lone star and blanks end a starred line", "**** *a_1\nun.\n**** *id_2 *csp_ouvr * \ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0002  *id_2 *csp_ouvr", "      deux."},
         &testing::FirstPassResult::lone_stars,
         {3}},
        {"a lone star between starred words, on a continuation line", "**** *a_1\n*b_1 * *c_1\nun.\n",
         {"**** *0001  *a_1 *b_1 *c_1", "      un."},
         &testing::FirstPassResult::lone_stars,
         {2}},
        {"the same starred line typed cleanly", "**** *a_1\nun.\n**** *id_2 *csp_ouvr\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0002  *id_2 *csp_ouvr", "      deux."},
         nullptr,
         {}},
        {"a double star", "**** *id_1 *sexe_f\nun.\n**** *id_2 **sexe_h\ndeux.\n",
         {"**** *0001  *id_1 *sexe_f", "      un.", "**** *0002  *id_2 *sexe_h", "      deux."},
         &testing::FirstPassResult::double_stars,
         {3}},
        {"three stars on a thematic line", "**** *a_1\nun.\n-***theme_x\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0001  *a_1 *theme_x", "      deux."},
         &testing::FirstPassResult::double_stars,
         {3}},
        {"a word without star on a thematic line", "**** *a_1\nun.\n-*theme_travail suite\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0001  *a_1 *theme_travail_suite", "      deux."},
         &testing::FirstPassResult::thematic_joined,
         {3}},
        {"a word without star after a theme without modality", "**** *a_1\nun.\n-*travail suite\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0001  *a_1 *travail_suite", "      deux."},
         &testing::FirstPassResult::thematic_joined,
         {3}},
        {"a thematic line typed cleanly", "**** *a_1\nun.\n-*theme_travail\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0001  *a_1 *theme_travail", "      deux."},
         nullptr,
         {}},
        {"a thematic line directly followed by another",
         "**** *a_1\nun.\n-*theme_travail\n-*theme_famille\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0001  *a_1 *theme_famille", "      deux."},
         &testing::FirstPassResult::empty_thematics,
         {3}},
        {"a thematic line without text before the next answer",
         "**** *a_1\nun.\n-*theme_travail\n\n**** *a_2\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0002  *a_2", "      deux."},
         &testing::FirstPassResult::empty_thematics,
         {3}},
        {"a thematic line without text ends the corpus", "**** *a_1\nun.\n-*theme_travail\n",
         {"**** *0001  *a_1", "      un."},
         &testing::FirstPassResult::empty_thematics,
         {3}},
        {"a starred line and its thematic line, no text between", "**** *a_1\n-*theme_travail\nun.\n",
         {"**** *0001  *a_1 *theme_travail", "      un."},
         nullptr,
         {}},
        {"an empty answer before a blank line", "**** *a_1\nun.\n**** *a_2\n\n**** *a_3\ntrois.\n",
         {"**** *0001  *a_1", "      un.", "**** *0003  *a_3", "      trois."},
         &testing::FirstPassResult::empty_answers,
         {3}},
        {"an empty answer before a line of blanks", "**** *a_1\nun.\n**** *a_2\n \t \n**** *a_3\ntrois.\n",
         {"**** *0001  *a_1", "      un.", "**** *0003  *a_3", "      trois."},
         &testing::FirstPassResult::empty_answers,
         {3}},
        {"an empty answer before a comment and a blank line",
         "**** *a_1\nun.\n**** *a_2\n& sans réponse\n\n**** *a_3\ntrois.\n",
         {"**** *0001  *a_1", "      un.", "**** *0003  *a_3", "      trois."},
         &testing::FirstPassResult::empty_answers,
         {3}},
        {"an empty answer before a blank line and a numbered line",
         "**** *a_1\nun.\n**** *a_2\n\n0007 *a_3\ntrois.\n",
         {"**** *0001  *a_1", "      un.", "**** *0007  *a_3", "      trois."},
         &testing::FirstPassResult::empty_answers,
         {3}},
        {"an empty answer before blank lines that end the corpus", "**** *a_1\nun.\n**** *a_2\n\n \n",
         {"**** *0001  *a_1", "      un."},
         &testing::FirstPassResult::empty_answers,
         {3}},
        {"answers with a blank line after their text", "**** *a_1\nun.\n\n**** *a_2\ndeux.\n\n",
         {"**** *0001  *a_1", "      un.", "**** *0002  *a_2", "      deux."},
         nullptr,
         {}},
        {"a blank line between a starred line and its text", "**** *a_1\n\nun.\n",
         {"**** *0001  *a_1", "      un."},
         nullptr,
         {}},
        {"a starred line ended by a lone CR", "**** *a_1\nun.\n**** *id_2 *csp_ouvr\r*sexe_h\ndeux.\n",
         {"**** *0001  *a_1", "      un.", "**** *0002  *id_2 *csp_ouvr *sexe_h", "      deux."},
         &testing::FirstPassResult::lone_crs,
         {3}},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = run_first_pass(c.corpus);
        EXPECT_EQ(r.stop, "");
        EXPECT_FALSE(r.star_error);
        EXPECT_EQ(r.segm0, cp_lines(c.segm0));
        if (!c.kind) {
            // The first notice is printed on failure, and the inner test on empty() keeps
            // notices[0] from being read when there is none.
            EXPECT_TRUE(r.notices.empty()) << cp1252::to_utf8(r.notices.empty() ? "" : r.notices[0]);
            continue;
        }
        // Member access binds tighter than ".*", so c.kind is taken first and then applied to r.
        EXPECT_EQ(r.*c.kind, c.lines);
        // That notice alone, naming the line.
        ASSERT_EQ(r.notices.size(), 1u);
        EXPECT_NE(cp1252::to_utf8(r.notices[0]).find("la ligne " + std::to_string(c.lines[0]) + ". "),
                  std::string::npos)
            << cp1252::to_utf8(r.notices[0]);
    }
}

// A lone CR glued the next text into the starred word; read as a blank it
// opens no word but joins one, and both are said.
TEST(FirstPass, ALoneCarriageReturnInAStarredLineIsABlankAndNamed) {
    const auto r = run_first_pass("**** *a_1\nun.\n**** *id_2 *csp_ouvr\rj'ai une scie\ndeux.\n");
    EXPECT_EQ(r.lone_crs, std::vector<int>{3});
    EXPECT_EQ(r.joined_words, std::vector<int>{3});
    EXPECT_EQ(r.segm0, cp_lines({"**** *0001  *a_1", "      un.", "**** *0002  *id_2 *csp_ouvr_j'ai_une_scie",
                                 "      deux."}));
}

TEST(FirstPass, ReadingNoticesNameEveryLineAndWhatToDo) {
    // The notice gives the count first and then the lines. Its text is compared with a UTF-8
    // literal directly, unlike the stop messages above, which go through cp.
    EXPECT_EQ(empty_answers_notice({3}),
              "Réponses sans texte laissées de côté (ligne « **** » suivie d'une autre ligne « **** » sans texte entre elles) "
              ": 1, la ligne 3. Écrivez le texte de la réponse sous sa ligne étoilée, ou ôtez cette ligne");
    EXPECT_EQ(line_numbers_text({3, 5}), "lignes 3 et 5");
    EXPECT_EQ(line_numbers_text({1, 2, 3}), "lignes 1, 2 et 3");
    // At most ten lines are named and the rest are counted: twelve numbers give ten and "2
    // autres".
    EXPECT_EQ(line_numbers_text({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
              "lignes 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 et 2 autres");
    EXPECT_NE(star_blank_notice({4}).find("la ligne 4. Collez le mot à sa « * »"), std::string::npos);
    EXPECT_NE(joined_words_lines_notice({2, 9}).find(": 2, lignes 2 et 9. Mettez « * » devant ce mot"),
              std::string::npos);
    // The numbers are put in ascending order, whatever order they come in.
    EXPECT_EQ(line_numbers_text({9, 2}), "lignes 2 et 9");
    EXPECT_NE(lone_star_notice({7}).find("la ligne 7. Ôtez cette « * »"), std::string::npos);
    EXPECT_NE(double_star_notice({7}).find("lues comme une seule"), std::string::npos);
    EXPECT_NE(thematic_joined_notice({7}).find("Lignes thématiques (« -* ») dont un mot sans « * »"),
              std::string::npos);
    EXPECT_NE(empty_thematic_notice({7, 8}).find(": 2, lignes 7 et 8. Écrivez le texte de ce thème"),
              std::string::npos);
}

// Both functions return offsets into the record. The number ends at offset 10, so the first word
// starts at 12. "**b" is at 15, and the lone stars are at 19 and 24. The four stars at the start
// and the star of the number must not be counted as slips.
TEST(FirstPass, StarSlipsOfARecordAreFoundPastTheUnitNumber) {
    const std::string record = "**** *-0001 *a **b * *c *";
    EXPECT_EQ(lone_stars(record), (std::vector<std::size_t>{19, 24}));
    EXPECT_EQ(double_stars(record), std::vector<std::size_t>{15});
    // The second star of "**b" goes. Taking out the lone star in the middle leaves the blanks on
    // both sides of it, hence two before "*c", while the one at the end goes together with the
    // blank before it.
    EXPECT_EQ(without_star_slips(record), "**** *-0001 *a *b  *c");
    // "* mot" is no star alone; "**** " and the number are no words.
    EXPECT_TRUE(lone_stars("**** *-0001 * mot").empty());
    EXPECT_TRUE(double_stars("**** *-0001 *a").empty());
}

}  // namespace
}  // namespace a1
