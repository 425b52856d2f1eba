// Tvr_A1 as a whole, in-process through the stage frame: corpora in
// Windows-1252 and UTF-8, the files it writes, the corpus-folder override
// of a table, the stops.

#include "stages/a/a1/tests/a1_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "platform/file_read.h"
#include "stages/common/corpus_print.h"

namespace a1 {
namespace {

using testing::A1Sandbox;
using testing::cp;
using testing::cp_lines;
using testing::rtrim;
using Lines = std::vector<std::string>;

Lines trimmed(const Lines& lines) {
    Lines out;
    for (const std::string& l : lines) out.push_back(rtrim(l));
    return out;
}

const char* const kCorpus =
    "**** *sexe_1 *age 2\n"
    "Le chat dort. Il a agi a priori, sans savoir.\n"
    "\n"
    "**** *sexe_2\n"
    "& un commentaire\n"
    "L'homme rêve, longtemps\n";

TEST(StageA1, Windows1252CorpusWithCrLf) {
    A1Sandbox sb;
    std::string corpus = cp(kCorpus);
    std::string crlf;
    for (char c : corpus) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    sb.corpus(crlf);
    ASSERT_EQ(sb.run(), 0) << sb.box.verif() << sb.console();
    EXPECT_EQ(sb.box.verif(), "noproblem$\r\n");
    EXPECT_TRUE(sb.box.exists("A1$"));

    EXPECT_EQ(trimmed(sb.corpus_lines("A0_STC")),
              cp_lines({"**** *0001  *sexe_1 *age_2", "    1 Le chat dort. Il a agi a priori, sans savoir.",
                        "**** *0002  *sexe_2", "    2 L' homme rêve, longtemps."}));
    EXPECT_EQ(sb.corpus_lines("A1_STC"),
              cp_lines({"**** *0001  *sexe_1 *age_2", "    1 le chat dort. il a agi a-priori, sans savoir. ",
                        "**** *0002  *sexe_2", "    2 l' homme rêve, longtemps. "}));
    // Every record ends with CR LF; the work file is gone; the corpus is untouched.
    EXPECT_NE(sb.corpus_file("A1_STC").find("\r\n"), std::string::npos);
    EXPECT_FALSE(sb.box.exists(sb.box.corpus_folder() + "A0_segm0"));
    EXPECT_EQ(sb.corpus_file("corpus.txt"), crlf);

    const std::string trace = sb.box.read_file("TVR_t_essai.pl");
    EXPECT_NE(trace.find(cp("$A12     2 Nombre de lignes étoilées")), std::string::npos) << trace;
    EXPECT_NE(trace.find("$A13     2 Nombre de S.T.C."), std::string::npos) << trace;
    const std::string report = sb.corpus_file("RAPPORT");
    EXPECT_NE(report.find("A1: Lecture du corpus"), std::string::npos);
    EXPECT_NE(report.find(cp(" Nombre de lignes étoilées :           2")), std::string::npos) << report;
}

std::string printOfFile(const std::string& path) { return tvr::corpus_print::of(path); }

// The stage leaves the print of the corpus it read (its bytes, a byte-order
// mark included) for the run's record of step A; a stop before the corpus
// was read leaves none.
TEST(StageA1, ItLeavesThePrintOfTheCorpusItRead) {
    A1Sandbox sb;
    sb.corpus(std::string("texte\0binaire\n", 14));
    EXPECT_NE(sb.run(), 0);
    EXPECT_FALSE(sb.box.exists("Tvr_corpus_lu")) << sb.box.read_file("Tvr_corpus_lu");

    sb.corpus("\xEF\xBB\xBF" + std::string(kCorpus));
    ASSERT_EQ(sb.run(), 0) << sb.box.verif() << sb.console();
    EXPECT_EQ(sb.box.read_file("Tvr_corpus_lu"), printOfFile(sb.box.corpus_folder() + "corpus.txt") + "\r\n");
}

// The print is of the bytes read after the census of open(), whatever the
// file's name holds since: a corpus saved again meanwhile (a new file put in
// its place) is not what the stage read.
TEST(StageA1, ThePrintIsOfTheBytesReadNotOfTheFileSavedSince) {
    namespace fs = std::filesystem;
    A1Sandbox sb;
    const std::string path = sb.box.corpus_folder() + "corpus.txt";
    const std::string lu(200000, 'a');
    sb.corpus(lu);
    const std::string avant = printOfFile(path);
    CorpusFile file;
    ASSERT_TRUE(file.open(path));
    sb.corpus("**** *autre\nUn autre texte.\n", "nouveau.txt");
    fs::rename(sb.box.corpus_folder() + "nouveau.txt", path);
    std::string text;
    ASSERT_TRUE(file.next(text));
    EXPECT_EQ(file.print(), "") << "not read to its end yet";
    while (file.next(text)) {
    }
    EXPECT_EQ(text.size(), lu.size());
    EXPECT_EQ(file.print(), avant);
    EXPECT_NE(file.print(), printOfFile(path));
}

// "**** " alone, or a unit's number alone, opens a unit without starred
// words: a starred record of its number alone in both files, counted with
// the starred lines, its text a segment like any other.
TEST(StageA1, AStarredLineWithoutStarredWordsIsAUnitWithoutThem) {
    struct Case {
        const char* name;
        const char* corpus;
        Lines a0;
        Lines a1;
        int starred;
    };
    const Case cases[] = {
        {"in the middle", "**** *a\nLe chat.\n**** \nLe chien.\n**** *b\nLe rat.\n",
         {"**** *0001  *a", "    1 Le chat.", "**** *0002", "    2 Le chien.", "**** *0003  *b", "    3 Le rat."},
         {"**** *0001  *a", "    1 le chat. ", "**** *0002", "    2 le chien. ", "**** *0003  *b", "    3 le rat. "},
         3},
        {"first", "****\nLe chat.\n**** *b\nLe chien.\n",
         {"**** *0001", "    1 Le chat.", "**** *0002  *b", "    2 Le chien."},
         {"**** *0001", "    1 le chat. ", "**** *0002  *b", "    2 le chien. "}, 2},
        {"a number alone, then stars alone", "0012 *\nLe chat.\n**** *\nLe chien.\n",
         {"**** *0012", "    1 Le chat.", "**** *0001", "    2 Le chien."},
         {"**** *0012", "    1 le chat. ", "**** *0001", "    2 le chien. "}, 2},
    };
    for (const Case& c : cases) {
        A1Sandbox sb;
        sb.corpus(c.corpus);
        ASSERT_EQ(sb.run(), 0) << c.name << sb.box.verif() << sb.console();
        EXPECT_TRUE(sb.box.exists("A1$")) << c.name;
        EXPECT_EQ(trimmed(sb.corpus_lines("A0_STC")), cp_lines(c.a0)) << c.name;
        EXPECT_EQ(sb.corpus_lines("A1_STC"), cp_lines(c.a1)) << c.name;
        const std::string report = sb.corpus_file("RAPPORT");
        EXPECT_NE(report.find(cp(" Nombre de lignes étoilées :           " + std::to_string(c.starred))),
                  std::string::npos)
            << c.name << report;
    }
}

TEST(StageA1, Utf8CorpusIsConverted) {
    A1Sandbox sb;
    sb.corpus("**** *a\nÉté → hiver, œuvre.\n");
    ASSERT_EQ(sb.run(), 0) << sb.box.verif() << sb.console();
    EXPECT_EQ(sb.corpus_lines("A1_STC"), cp_lines({"**** *0001  *a", "    1 été hiver, œuvre. "}));
    EXPECT_NE(sb.console().find("remplacés par un blanc) :           1"), std::string::npos) << sb.console();
    EXPECT_NE(sb.corpus_file("RAPPORT").find(cp("(remplacés par un blanc) :           1")),
              std::string::npos);
    EXPECT_EQ(sb.corpus_file("corpus.txt"), "**** *a\nÉté → hiver, œuvre.\n");
}

// Text as it reaches a researcher from other programs (PDF exports, word
// processors, spreadsheets) reads as its words: each variant of a survey
// gives the coded segments of the plain text, the input of the dictionary
// of forms, with the language's own tables; the notice of characters the
// code page lacks counts none of them.
TEST(StageA1, PastedTextReadsAsItsWords) {
    const std::string plain =
        "**** *suj_1 *sexe_f\n"
        "À l'école, le médecin très fier de sa fille consulte l'université.\n"
        "**** *suj_2 *sexe_h\n"
        "Les consultations, les médicaments et le traitement suffit aux difficultés du fils.\n";
    const auto with = [&plain](std::initializer_list<std::pair<std::string_view, std::string_view>> changes) {
        std::string text = plain;
        for (const auto& [from, to] : changes) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    };
    struct Case {
        const char* what;
        std::string corpus;  // bytes of the file
    };
    const Case cases[] = {
        {"accents as combining marks",
         with({{"À", "A\u0300"}, {"école", "e\u0301cole"}, {"médecin", "me\u0301decin"}, {"très", "tre\u0300s"},
               {"médicaments", "me\u0301dicaments"}, {"difficultés", "difficulte\u0301s"}})},
        {"soft hyphens in UTF-8",
         with({{"consultations", "consul\u00ADta\u00ADtions"}, {"médicaments", "médica\u00ADments"},
               {"traitement", "traite\u00ADment"}})},
        {"soft hyphens in Windows-1252",
         cp(with({{"consultations", "consul\u00ADta\u00ADtions"}, {"traitement", "traite\u00ADment"}}))},
        {"ligatures", with({{"fille", "\uFB01lle"}, {"suffit", "su\uFB03t"}, {"difficultés", "di\uFB03cultés"},
                            {"fils", "\uFB01ls"}, {"fier", "\uFB01er"}})},
        {"zero-width spaces and word joiners",
         with({{"médecin", "méde\u200Bcin"}, {"très", "tr\u2060ès"}, {"fille", "fil\u200Dle"},
               {"consulte", "con\u200Csulte\u200B"}, {"fils", "\uFEFFfils"}})},
        {"a modifier apostrophe, a prime, backticks",
         with({{"l'école", "l\u02BCécole"}, {"l'université", "l`université"}})},
        {"a prime for an apostrophe", with({{"l'université", "l\u2032université"}})},
        {"underscores", with({{"fille", "fille ___"}, {"fils.", "fils _."}})},
        {"a no-break space before the four stars", with({{"**** *suj_2", "\u00A0**** *suj_2"}})},
        {"a tab after the four stars", with({{"**** *suj_1", "****\t*suj_1"}, {"**** *suj_2", "****\t*suj_2"}})},
        {"a no-break space after the four stars", with({{"**** *suj_1", "****\u00A0*suj_1"}})},
    };
    const std::string dictionaries = std::string(std::getenv("TAVELOR_SOURCE_DIR")) + "/dictionaries/fr/";
    const auto run = [&dictionaries](const std::string& corpus, std::string& console) {
        A1Sandbox sb;
        for (const auto& [table, file] : {std::pair{"Tvr_cdb", "TVR_CDB"}, {"Tvr_cod", "TVR_COD"}, {"Tvr_loc", "TVR_LOC"}})
            std::filesystem::copy_file(dictionaries + table, sb.box.corpus_folder() + file,
                                       std::filesystem::copy_options::overwrite_existing);
        sb.corpus(corpus);
        EXPECT_EQ(sb.run(), 0) << sb.box.verif() << sb.console();
        console = sb.console();
        return sb.corpus_lines("A1_STC");
    };
    std::string console;
    const Lines expected = run(plain, console);
    ASSERT_EQ(expected.size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.corpus, console), expected);
        EXPECT_EQ(console.find("absents de Windows-1252"), std::string::npos) << console;
    }
}

// A UTF-8 corpus with a stray byte, or a byte cut out of a character, is
// still read as UTF-8: only the word that holds the byte changes, and the
// console and the report say how many bytes and the line of the first.
TEST(StageA1, Utf8CorpusWithAFewInvalidBytes) {
    struct Case {
        const char* name;
        std::string corpus;
        Lines coded;
        const char* notice;
    };
    const Case cases[] = {
        {"a stray byte", "**** *a\nÉté, thé.\nCafé, th\xE9.\n",
         cp_lines({"**** *0001  *a", "    1 été, thé. café, thé. "}),
         "Octets hors UTF-8 (lus chacun en Windows-1252) : 1, le premier à la ligne 3"},
        {"a byte cut inside a character", "**** *a\nÉté, th\xC3.\nCafé d\xC3.\n",
         cp_lines({"**** *0001  *a", "    1 été, th. café d. "}),  // the tiny tables know no "Ã"
         "Octets hors UTF-8 (lus chacun en Windows-1252) : 2, le premier à la ligne 2"},
        {"a byte-order mark and a stray byte", "\xEF\xBB\xBF**** *a\nÉté, th\xE9.\n",
         cp_lines({"**** *0001  *a", "    1 été, thé. "}),
         "Octets hors UTF-8 (lus chacun en Windows-1252) : 1, le premier à la ligne 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A1Sandbox sb;
        sb.corpus(c.corpus);
        ASSERT_EQ(sb.run(), 0) << sb.box.verif() << sb.console();
        EXPECT_EQ(sb.corpus_lines("A1_STC"), c.coded);
        EXPECT_NE(sb.console().find(std::string("*** ") + c.notice), std::string::npos) << sb.console();
        EXPECT_NE(sb.corpus_file("RAPPORT").find(cp(c.notice)), std::string::npos) << sb.corpus_file("RAPPORT");
    }
    // A corpus without such a byte says nothing of them.
    A1Sandbox sb;
    sb.corpus("**** *a\nÉté, thé.\n");
    ASSERT_EQ(sb.run(), 0) << sb.box.verif();
    EXPECT_EQ(sb.console().find("Octets hors UTF-8"), std::string::npos);
}

// A corpus of two encodings is read in the one that holds more of it; the
// console and the report count what belongs to the other and give the line
// of its first, whichever way round the two parts come.
TEST(StageA1, TwoEncodingsInOneCorpusAreSaidBothWays) {
    std::string long_windows_1252 = "**** *a\n";
    for (int i = 0; i < 5000; ++i) long_windows_1252 += "L'\xE9t\xE9 est chaud.\n";
    long_windows_1252 += "Été.\n";
    struct Case {
        const char* name;
        std::string corpus;
        const char* notice;  // nullptr: no notice of either kind
    };
    const Case cases[] = {
        {"UTF-8, then more Windows-1252", "**** *a\nÉté.\n**** *b\nL'\xE9t\xE9 \xE0 la for\xEAt, \xE7" "a.\n",
         "Caractères UTF-8 dans un corpus lu en Windows-1252 (chacun lu comme deux caractères ou plus) : 2, le "
         "premier à la ligne 2"},
        {"Windows-1252, then more UTF-8", "**** *a\nth\xE9.\n**** *b\nÉté, forêt.\n",
         "Octets hors UTF-8 (lus chacun en Windows-1252) : 1, le premier à la ligne 2"},
        {"one UTF-8 character far into a Windows-1252 corpus", long_windows_1252,
         "Caractères UTF-8 dans un corpus lu en Windows-1252 (chacun lu comme deux caractères ou plus) : 2, le "
         "premier à la ligne 5002"},
        {"Windows-1252 alone", "**** *a\nL'\xE9t\xE9.\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A1Sandbox sb;
        sb.corpus(c.corpus);
        ASSERT_EQ(sb.run(), 0) << sb.box.verif() << sb.console();
        const std::string report = sb.corpus_file("RAPPORT");
        if (!c.notice) {
            EXPECT_EQ(sb.console().find("Caractères UTF-8"), std::string::npos) << sb.console();
            EXPECT_EQ(sb.console().find("Octets hors UTF-8"), std::string::npos) << sb.console();
            EXPECT_EQ(report.find(cp("Caractères UTF-8")), std::string::npos);
            continue;
        }
        EXPECT_NE(sb.console().find(std::string("*** ") + c.notice), std::string::npos) << sb.console();
        EXPECT_NE(report.find(cp(c.notice)), std::string::npos) << report;
    }
}

// A file that is no text stops the stage with that cause, wherever its NUL
// bytes lie, before any line check names a wrong one.
TEST(StageA1, AFileThatIsNoTextStops) {
    std::string nul_lines;
    for (int i = 0; i < 5000; ++i) nul_lines += std::string("\0\n", 2);
    std::string text = "**** *a\n";
    while (text.size() < 66000) text += "Le chat dort sur le tapis.\n";
    std::string junk;
    for (int i = 0; i < 600; ++i) junk += std::string("\x01\0\x7F\xFF\0 binaire\n", 14);
    const char* const binary =
        "### A1: Le fichier contient des octets nuls : ce n'est pas un texte ; enregistrez le corpus en texte "
        "brut, en UTF-8 ou en Windows-1252 !";
    const std::pair<const char*, std::string> cases[] = {
        {"NUL and line feed pairs, then text", nul_lines + "**** *a\nLe chat dort.\n"},
        {"binary junk after 66 KB of text", text + junk},
    };
    for (const auto& [name, corpus] : cases) {
        SCOPED_TRACE(name);
        A1Sandbox sb;
        sb.corpus(corpus);
        EXPECT_NE(sb.run(), 0);
        EXPECT_TRUE(tvr::testing::run_stopped_with(sb.box, cp(binary).c_str(), "A1#")) << sb.box.verif();
    }
}

TEST(StageA1, EndOfLineMarksAndSegmentNumbers) {
    A1Sandbox sb(1, 3, 0);
    // A line that the second pass codes to nothing is no segment of either
    // file: the segments after it keep their numbers in turn.
    sb.corpus("**** *a\nun\n---\ntrois\n");
    ASSERT_EQ(sb.run(), 0) << sb.box.verif();
    EXPECT_EQ(trimmed(sb.corpus_lines("A0_STC")), (Lines{"**** *0001  *a", "    1 un$", "    2 trois$"}));
    EXPECT_EQ(sb.corpus_lines("A1_STC"), (Lines{"**** *0001  *a", "    1 un$ ", "    2 trois$ "}));
}

// The segment numbers of a file of segments ("A0_STC", "A1_STC"): its lines
// that are no starred line.
std::vector<int> segment_numbers(const Lines& lines) {
    std::vector<int> numbers;
    for (const std::string& l : lines)
        if (!l.starts_with("****")) numbers.push_back(std::stoi(l.substr(0, 5)));
    return numbers;
}

// A text that the second pass codes to nothing (hyphens, which it reads as
// blanks, with punctuation) is left out of "A0_STC" as it is of "A1_STC",
// and out of the count of the trace: the three hold the same segments, numbered
// 1 to their count, wherever the text stands and whatever surrounds it. Its
// unit keeps its starred line, whatever the text (or none at all).
TEST(StageA1, ASegmentCodedToNothingIsNeitherWrittenNorCounted) {
    const std::string sentence = "Le chat dort sur le tapis du salon pendant que le chien aboie dans le jardin.";
    struct Case {
        const char* what;
        std::string text;
        int segments;  // in the corpus below
    };
    const Case cases[] = {
        {"a hyphen", "-", 2},
        {"hyphens between blanks", "- - -", 2},
        {"two hyphens", "--", 2},
        {"an arrow", "-->", 2},
        {"hyphens and marks", "-- ?? !!", 2},
        {"an apostrophe between hyphens", "-'-", 2},
        {"a hyphen between tabs", "\t-\t", 2},
        {"a hyphen between no-break spaces", cp("\u00A0-\u00A0"), 2},
        {"lines of hyphens", "-\n--\n---", 2},
        {"a sentence, then a line of hyphens", sentence + "\n" + std::string(60, '-'), 3},
        {"a hyphen, then a sentence", "-\n" + sentence, 3},
        {"a word between hyphens", "- chat -", 3},
        {"digits", "12 345", 3},
        {"equal signs", "=====", 2},
        // Texts that code to nothing in the first pass already: the unit
        // keeps its starred line all the same, as with "-".
        {"a question mark", "?", 2},
        {"an ellipsis", "...", 2},
        {"a slash", "/", 2},
        {"underscores", "___", 2},
        // (An answer without any text is left out, blank lines after it or
        // not, and so is one of an emoji alone, which the code page lacks
        // and reads as a blank: the first pass's slips.)
    };
    for (const bool last : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (last ? ", the last text" : ""));
            A1Sandbox sb;
            const std::string odd = "**** *odd\n" + c.text + "\n";
            const std::string before = "**** *a\nLe chat dort.\n";
            const std::string after = "**** *b\nLe chien aboie.\n";
            sb.corpus(last ? before + after + odd : before + odd + after);
            ASSERT_EQ(sb.run(), 0) << sb.box.verif();
            const std::vector<int> calibrated = segment_numbers(trimmed(sb.corpus_lines("A0_STC")));
            const std::vector<int> coded = segment_numbers(sb.corpus_lines("A1_STC"));
            std::vector<int> in_turn(static_cast<std::size_t>(c.segments));
            for (int i = 0; i < c.segments; ++i) in_turn[static_cast<std::size_t>(i)] = i + 1;
            EXPECT_EQ(calibrated, in_turn);
            EXPECT_EQ(coded, in_turn);
            const std::string trace = sb.box.read_file("TVR_t_essai.pl");
            EXPECT_NE(trace.find("$A13     " + std::to_string(c.segments) + " Nombre de S.T.C."), std::string::npos)
                << trace;
            // Every unit is read alike, its starred words with it.
            EXPECT_NE(trace.find(cp("$A12     3 Nombre de lignes étoilées")), std::string::npos) << trace;
            const Lines stc = sb.corpus_lines("A1_STC");
            EXPECT_EQ(std::count(stc.begin(), stc.end(), "**** *0002  *odd") +
                          std::count(stc.begin(), stc.end(), "**** *0003  *odd"),
                      1);
        }
    }
}

TEST(StageA1, TablesOfTheCorpusFolderOverrideTheSet) {
    A1Sandbox sb;
    sb.corpus("**** *a\nzoo et zebre.\n");
    // This corpus's own character table knows no "z".
    std::string cdb;
    for (const std::string& r : testing::records(testing::tiny_cdb()))
        if (r[0] != 'z') cdb += r + "\r\n";
    sb.box.write_file(sb.box.corpus_folder() + "tvr_cdb", cdb);
    ASSERT_EQ(sb.run(), 0) << sb.box.verif();
    EXPECT_EQ(trimmed(sb.corpus_lines("A0_STC")), (Lines{"**** *0001  *a", "    1 oo et ebre."}));
    EXPECT_NE(sb.console().find("A1 : Lecture de " + sb.box.corpus_folder() + "TVR_CDB"), std::string::npos);
}

TEST(StageA1, EarlierResultsAreReplaced) {
    A1Sandbox sb;
    sb.box.write_file(sb.box.corpus_folder() + "A0_STC", "ancien\r\n");
    sb.box.write_file(sb.box.corpus_folder() + "A1_STC", "ancien\r\n");
    sb.corpus("**** *a\nnouveau.\n");
    ASSERT_EQ(sb.run(), 0) << sb.box.verif();
    EXPECT_EQ(trimmed(sb.corpus_lines("A0_STC")), (Lines{"**** *0001  *a", "    1 nouveau."}));
    EXPECT_NE(sb.console().find("Destruction des fichiers A0_stc et A1_stc"), std::string::npos);
}

TEST(StageA1, Stops) {
    struct Case {
        const char* name;
        const char* corpus;  // nullptr: no corpus file
        const char* missing_table;
        const char* message;
    };
    const Case cases[] = {
        {"no corpus", nullptr, "", "### A1: Le fichier est introuvable!"},
        {"no character table", "**** *a\ntexte.\n", "TVR/TVR_CDB", "### A1: TVR_CDB introuvable!"},
        {"no coding table", "**** *a\ntexte.\n", "TVR/TVR_COD", "### A1 : TVR_COD introuvable!"},
        {"no locutions", "**** *a\ntexte.\n", "TVR/TVR_LOC", "### A1: TVR_LOC introuvable!"},
        {"a text line holding a star", "**** *a\ntexte.\nLe produit 5 * 3 vaut 15, voir la note*.\nfin.\n", "",
         "### A1: Ligne 3, colonne 14 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par "
         "« **** » ou par son numéro, et sa suite par « * » en première colonne)"},
        {"stars in two lines, the second right after a starred line",
         "**** *a\ntexte.\nun *x.\n**** *b\nsuite *y.\nfin.\n", "",
         "### A1: Ligne 3, colonne 4 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par "
         "« **** » ou par son numéro, et sa suite par « * » en première colonne) ; 1 autre ligne est dans ce cas"},
    };
    for (const Case& c : cases) {
        A1Sandbox sb;
        if (c.corpus) sb.corpus(c.corpus);
        if (*c.missing_table) sb.box.remove(c.missing_table);
        EXPECT_NE(sb.run(), 0) << c.name;
        EXPECT_TRUE(tvr::testing::run_stopped_with(sb.box, cp(c.message).c_str(), "A1#")) << c.name;
        EXPECT_FALSE(sb.box.exists("A1$")) << c.name;
    }
}

// A corpus that is there but no file to read, or far larger than the stage
// admits, is said to be so at once; only a missing one is "introuvable".
TEST(StageA1, ACorpusThatCannotBeReadOrIsFarTooLargeIsSaidSo) {
    namespace fs = std::filesystem;
    const std::int64_t farTooLarge = fsx::largest_file_bytes(fsx::FileKind::Corpus) + 1;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string message;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         "### A1: Le fichier ne peut pas être lu (c'est un dossier) !"},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
         "### A1: Le fichier ne peut pas être lu (ce n'est pas un fichier ordinaire) !"},
        {"a link loop", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
         "### A1: Le fichier ne peut pas être lu (boucle de liens symboliques) !"},
        {"far too large (sparse)",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary) << "**** *a\ntexte.\n";
             fs::resize_file(p, static_cast<std::uintmax_t>(farTooLarge));
         },
         "### A1: Le corpus compte " + std::to_string(farTooLarge) +
             " octets : il dépasse de loin la taille admise (au plus 99999 segments de texte, environ 16 Mo) ; "
             "découpez-le"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A1Sandbox sb;
        c.make(sb.box.corpus_folder() + "corpus.txt");
        EXPECT_NE(sb.run(), 0);
        EXPECT_TRUE(tvr::testing::run_stopped_with(sb.box, cp(c.message).c_str(), "A1#")) << sb.box.verif();
        EXPECT_FALSE(sb.box.exists(sb.box.corpus_folder() + "A0_STC"));
    }
}

// A thematic line and the starred line of its text may hold 249 of the
// user's characters together, as the stop for one more says.
TEST(StageA1, ThematicLineAtTheLimitWithItsStarredLine) {
    for (const int starred : {13, 100}) {
        SCOPED_TRACE(starred);
        A1Sandbox sb;
        const std::string star = "**** *" + std::string(static_cast<std::size_t>(starred - 6), 'b');
        const std::string thematic = "-*" + std::string(static_cast<std::size_t>(249 - starred - 2), 'c');
        sb.corpus(star + "\ntexte.\n" + thematic + "\nsuite.\n");
        ASSERT_EQ(sb.run(), 0) << sb.box.verif();
        const Lines stc = sb.corpus_lines("A0_STC");
        ASSERT_GE(stc.size(), 3u);
        EXPECT_EQ(trimmed(stc)[2], "**** *0001  *" + std::string(static_cast<std::size_t>(starred - 6), 'b') + " *" +
                                      std::string(static_cast<std::size_t>(249 - starred - 2), 'c'));
    }
}

// A corpus just over a limit of the stage: the stop names the line or the
// size and what to do, and the work files as large as the corpus are gone.
TEST(StageA1, ACorpusOverALimitStopsAndLeavesNoWorkFile) {
    struct Case {
        const char* name;
        int A12;  // end-of-line mark: 3 makes every line a segment
        std::string corpus;
        const char* message;
    };
    std::string segments = "**** *a\n";
    for (int i = 0; i < 100000; ++i) segments += "mot\n";
    const Case cases[] = {
        {"a line of 1500 characters", 0,
         "**** *a\n& note\n\ntexte.\n" + std::string(1499, 'x') + ".\nfin.\n",
         "### A1: Ligne 5 : plus de 1499 caractères ! Coupez-la en lignes plus courtes"},
        {"a starred line of 233 characters", 0,
         "**** *a\ntexte.\n\n**** *" + std::string(227, 'b') + "\ntexte.\n",
         "### A1: Ligne 4 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés"},
        // The default unit of a text that opens without a starred line has
        // no line of its own: the line going on with it is named.
        {"a continuation of the default unit over 232 characters", 0,
         "*" + std::string(240, 'c') + "\ntexte.\n",
         "### A1: Ligne 1 : ligne étoilée de plus de 232 caractères ! Raccourcissez ses mots étoilés"},
        // A thematic line names itself, and the starred line it adds to.
        // 13 characters of the starred line and 237 of the thematic line.
        {"a thematic line that makes the starred record too long", 0,
         "**** *a\ntexte.\n**** *" + std::string(7, 'b') + "\ntexte.\n\n-*" + std::string(235, 'c') +
             "\ntexte.\n",
         "### A1: Ligne 6 : ligne thématique (« -* ») dont les mots étoilés, ajoutés à ceux de la ligne étoilée "
         "de son texte (ligne 3), font plus de 249 caractères ! Raccourcissez les mots étoilés de l'une ou de "
         "l'autre"},
        {"a thematic line of 241 characters", 0,
         "**** *a\ntexte.\n-*" + std::string(239, 't') + "\ntexte.\n",
         "### A1: Ligne 3 : ligne thématique (« -* ») de plus de 240 caractères ! Raccourcissez ses mots "
         "étoilés"},
        // Found at the end of the pass, once every segment was written.
        {"a star in the text", 0, "**** *a\ntexte.\nil a dit *non* hier.\nfin.\n",
         "### A1: Ligne 3, colonne 10 : « * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par "
         "« **** » ou par son numéro, et sa suite par « * » en première colonne)"},
        // Named by the line of the 100000th segment.
        {"100 000 calibrated segments", 3, segments,
         "### A1: Plus de 99999 segments de texte calibrés : le corpus dépasse la taille admise (environ 16 Mo) "
         "; découpez-le (ligne 100001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A1Sandbox sb(1, c.A12, 0);
        sb.corpus(c.corpus);
        EXPECT_NE(sb.run(), 0);
        EXPECT_TRUE(tvr::testing::run_stopped_with(sb.box, cp(c.message).c_str(), "A1#")) << sb.box.verif();
        for (const char* gone : {"A0_segm0", "A0_STC", "A1_STC"})
            EXPECT_FALSE(sb.box.exists(sb.box.corpus_folder() + gone)) << gone;
        EXPECT_EQ(sb.corpus_file("corpus.txt"), c.corpus);
    }
    // Just under each limit the stage goes through.
    A1Sandbox sb;
    sb.corpus("**** *" + std::string(226, 'b') + "\n" + std::string(1498, 'x') + ".\n");
    EXPECT_EQ(sb.run(), 0) << sb.box.verif();
}

TEST(StageA1, ACorpusNamedAsAResultFileIsLeftWhole) {
    A1Sandbox sb;
    sb.plan_a1(1, 0, 0, "a0_stc");
    sb.corpus("**** *a\ntexte.\n", "a0_stc");
    EXPECT_NE(sb.run(), 0);
    EXPECT_EQ(sb.box.verif(), "### ARRET DU PROGRAMME ###\r\n" +
                                  cp("### A1: Le corpus porte le nom d'un fichier de l'étape A1 !") + "\r\n");
    EXPECT_EQ(sb.corpus_file("a0_stc"), "**** *a\ntexte.\n");
}

TEST(StageA1, PlanValuesOutOfRange) {
    A1Sandbox sb(1, 7, 0);  // an unknown mark is taken as none
    sb.corpus("**** *a\nun\ndeux.\n");
    ASSERT_EQ(sb.run(), 0) << sb.box.verif();
    EXPECT_EQ(trimmed(sb.corpus_lines("A0_STC")), (Lines{"**** *0001  *a", "    1 un deux."}));
    EXPECT_NE(sb.console().find("La marque de fin de ligne est : \" \""), std::string::npos);
}

}  // namespace
}  // namespace a1
