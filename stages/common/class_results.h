// What the stages of steps C and D share about a treatment's classes: the
// rule that tells a classification's identifier from a cross-sort's, and the
// records of the table of u.c.e. by class keys ("C2_TUCE.").
#pragma once

#include "stages/common/recio.h"

#include <string>
#include <string_view>
#include <vector>

namespace tvr {

// An identifier (plan value C12) names a classification when its first
// character is a digit 1 to 9 ("121", "111"); any other identifier names a
// cross-sort. Every stage of steps C and D decides through this one rule.
bool is_classification_id(std::string_view id);

// Class keys: key g (1 to 62) is the class of the g-th class code.
inline constexpr int kMaxClassKeys = 62;
// The values of a "C2_TUCE." record after its five leading numbers that fit
// on one line; the rest continues on the next lines, 5 columns each.
inline constexpr int kTuceValuesPerLine = 62;

// Head of "C2_TUCE.", layout "(3i12/a/63i8)".
struct TuceHead {
    int keys = 0;                 // K, the highest key that occurs (0 when none)
    int units = 0;                // u.c.e. recorded
    int total = 0;                // G, occurrences of keyed forms over all u.c.e.
    std::string key_codes;        // the first K characters of the key string
    std::vector<int> key_totals;  // keys 0 to K
};

// One u.c.e. of "C2_TUCE.", layout "(I5,I8,3I4,(62I5))": the reclassification
// value and the counts of keys 0 to K run on over continuation lines when
// they are more than 62 (K of 61 or 62).
struct TuceRecord {
    int uce = 0;
    int uci_number = 0;
    int uci_ordinal = 0;
    int origin_class = 0;     // 0 = unclassified
    int new_class = 0;        // 0 = unclassified
    int value = 0;            // reclassification value
    std::vector<int> counts;  // keys 0 to K
};

void write_tuce_head(int unit, const TuceHead& head);
void write_tuce_record(int unit, const TuceRecord& record);

// Reads the head from an open unit; Bad when K is outside 0..62.
io::Rd read_tuce_head(int unit, TuceHead& head);
// Reads the next record, continuation lines included, with K + 1 counts.
io::Rd read_tuce_record(int unit, const TuceHead& head, TuceRecord& record);

}  // namespace tvr
