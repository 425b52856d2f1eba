// Stage A's files for small corpora, written by the tests of Tvr_B1 and
// Tvr_B2 as Tvr_A21 to Tvr_A3 leave them in the corpus folder: the
// dictionary of reduced forms "A3_DICB" and its form-to-word table "A3_is",
// the word stream "A2_num", the forms "A2_DICO", the segments "A0_STC", and
// the trace value "$A20".
//
//   StageA a;
//   a.uci({"*suj_1"});
//   a.stc({"chat", "dort", "."});      // forms made when new, separators by character
//   a.write(box);
#pragma once

#include <string>
#include <vector>

#include "stages/common/testing/stage_testing.h"

namespace b12test {

class StageA {
public:
    StageA();

    // A reduced form; returns its word number (1, 2, ...). A frequency of
    // -1 is counted from the corpus when the files are written.
    int reduced(const std::string& text, char type = 'a', const std::string& key = "    ", int freq = -1);
    // A complete form of the reduced form `word` (0: none); returns its form
    // number (10, 11, ...; 1 to 9 are the separators).
    int form(const std::string& text, int word);
    // The form number of a token: a separator's code, a known form, or a
    // new form with a reduced form of the same text ("a" words, "s" for a
    // text beginning with "*").
    int token(const std::string& text);

    // A new u.c.i. with its starred words.
    void uci(const std::vector<std::string>& starred);
    // A text segment of the current u.c.i.
    void stc(const std::vector<std::string>& tokens);
    void stc_numbers(const std::vector<int>& numbers);

    int segments() const { return segments_; }
    int occurrences() const;  // word occurrences of the text segments

    // The files in the corpus folder; with `a20`, also "A2_Mot", which
    // gives step A's count of occurrences. (`plan` names no file now.)
    void write(const tvr::testing::StageSandbox& box, const std::string& plan = "essai.pl",
               bool a20 = true) const;

    // The lines of each file, CR LF ended.
    std::string a3_dicb() const;
    std::string a3_is() const;
    std::string a2_num() const;

private:
    struct Reduced {
        std::string text;
        char type;
        std::string key;
        int freq;
    };
    struct Form {
        std::string text;
        int word;
    };
    struct Segment {
        int number;  // 0: the starred line
        std::vector<int> forms;
    };
    struct Uci {
        std::vector<Segment> segments;
    };
    std::vector<Reduced> reduced_;  // word w at w - 1
    std::vector<Form> forms_;       // form f at f - 1
    std::vector<Uci> ucis_;
    int segments_ = 0;
};

// A "B1" line: B11 to B19, then the folder character and the suffix of an
// earlier analysis whose dictionary filters this one.
struct B1Fields {
    char b11 = '0';
    int b12 = 1, b13 = 0, b14 = 1, b15 = 1, b16 = 0, b17 = 0, b18 = 1, b19 = 0;
    char folder = ' ';
    std::string suffix = "   ";
};
std::string b1_line(const B1Fields& f);

// A text of the source (UTF-8) in the code page of the files and messages.
using tvr::testing::cp;

// Right-aligned integer in w columns.
using tvr::testing::rjust;
// Lines ended by CR LF.
using tvr::testing::crlf;

}  // namespace b12test
