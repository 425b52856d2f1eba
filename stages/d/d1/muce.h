// Tvr_D1: MUCE, the characteristic context units of every class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stages/d/d1/tables.h"

namespace d1 {

// The threshold of the class files when the plan leaves it 0: nstc / 2000,
// raised to 2 and lowered to 50.
int automatic_threshold(int nstc);

// "B1_is" into the form-to-reduced-form table (from an open unit); returns
// its count of forms.
int read_forms_to_reduced(int unit, D1Tables& t);
// The key digit and class of every analysed reduced form of "C2_DICB." (from
// an open unit); lines of type "r" or "s" are passed over.
void read_reduced_classes(int unit, D1Tables& t);
// "A2_DICO" into the form table (from an open unit); sets nl.
void read_forms(int unit, D1Tables& t);

// One u.c.e. rebuilt from its forms.
struct BuiltUce {
    std::string text;        // each form a blank and the form, signs alone; "#" before marked forms
    std::string starred;     // each starred word a blank and the word, while they fit
    int marked = 0;          // marked occurrences
    std::vector<char> room;  // where the text is laid out, kept from one u.c.e. to the next
};
// Rebuilds the u.c.e. of classification class `origin` from its form
// numbers into `u` (emptied first); every marked occurrence is counted in
// t.marked_total and written to voc_unit ("D1_voc.") when it is not 0.
void build_uce(D1Tables& t, const std::vector<int>& forms, int origin, int voc_unit, BuiltUce& u);

// A u.c.i. header: the number in 4 columns, " *", the key and its blank, the
// starred words (one blank when there are none), then the class mark when
// `cls` is 1-62 (0: none).
std::string uci_header(int number, std::string_view key, std::string_view starred, int cls);

// MUCE: writes "D1_UCE.", "D1_let.", the class files, "D1_voc." and the
// "$D11" trace lines; leaves "D1_Prof." open on units::kProf.
void MUCE(tvr::StageContext& ctx, D1Tables& t);

}  // namespace d1
