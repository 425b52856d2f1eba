// Data reading and selection of one classification.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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

// "B2_donn." as read: the unit records up to what ended the reading, each
// with those of its words that can become items (1 to max_word): the
// others never enter a table. The words kept fit 16 bits and all records
// share one array (a record is a slice of it), so that the file takes one
// block of memory, not one block per record.
struct DonnFile {
    enum class End { Eof, Bad, TooMany };
    int header_jma = 0;
    std::vector<int> unit_no;          // per record, at most max_unit_records
    std::vector<int> start{0};         // records + 1: where each record's words begin
    std::vector<std::uint16_t> word;   // the kept words of every record
    End end = End::Eof;
    std::string path;  // the file read, named by the stops on it

    std::size_t size() const { return unit_no.size(); }
    std::span<const std::uint16_t> words(std::size_t r) const {
        return {word.data() + start[r], word.data() + start[r + 1]};
    }
    // Appends a record; its words outside 1..max_word are left out.
    void add(int unit, std::span<const int> record_words);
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
