// Data reading and selection of one classification.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stages/b/b3/out.h"
#include "stages/b/b3/tables.h"

namespace b3 {

// One line of "B1_DICB".
struct DicRecord {
    int word = 0;  // line number
    int freq = 0;
    char type = ' ';
    std::array<char, 4> key{' ', ' ', ' ', ' '};
    std::string text;  // first 20 characters
};

// One unit record of "B2_donn.".
struct DonnRecord {
    int unit_no = 0;
    std::vector<int> words;
};

// "B2_donn." as read: the records up to what ended the reading.
struct DonnFile {
    enum class End { Eof, Bad, TooMany };
    int header_jma = 0;
    std::vector<DonnRecord> records;  // at most max_unit_records
    End end = End::Eof;
    std::string path;  // the file read, named by the stops on it
};

// The key filter of field k: the first non-blank character among its
// columns 1-3 (column 4 when they are blank); a digit selects every form,
// another character only the forms whose key zone holds it at that
// position, "$" standing for a blank.
struct KeyFilter {
    bool on = false;
    int position = 4;  // 1..4
    char c = ' ';
    bool matches(const std::array<char, 4>& key) const;
};
KeyFilter key_filter(const std::string& field);

// HASARD: the deterministic draw of the thinning, in (0, 1].
float HASARD(int m);

// Where LECDO writes besides the console and the listing.
struct ReadingOut {
    Out out;
    int arbre = kNoUnit;   // "B3_arbre."
    int report = kNoUnit;  // the report section, left open by the set-up
    std::string dicb;      // the path of "B1_DICB" read, named by the stops on it
};

// What the trace and the report receive at the end of the reading.
struct ReadingSummary {
    int ones = 0;
    int imax = 0;
    int analysed = 0;
    int readings = 0;  // readings of the units (1 + reductions)
    int thinned = 0;   // forms drawn out at random in the last pass
    int eligible = 0;  // forms in the window in the last pass
};

// LECDO: chooses the items (frequency window, key filter, thinning), builds
// the table of ones and, while it holds more than 300000 ones, tightens the
// window and reads again. c22 is the minimum frequency, updated in place.
// A selection that the tightening cannot bring under the limit stops the
// stage instead of looping.
ReadingSummary LECDO(const std::vector<DicRecord>& dic, const DonnFile& donn, const std::string& field,
                     int jra, float& c22, B3Tables& t, const ReadingOut& ro);

}  // namespace b3
