// BSORT: the closing of an elementary context unit (u.c.e.) and the records
// of a selected one.
#pragma once

#include <vector>

#include "stages/b/b1/tables.h"

namespace b1 {

// The u.c.e. being assembled: items 0..s-1 are its u.c.i.'s starred line,
// the others the items of the s.t.c. read since the last closed u.c.e.
struct Uce {
    std::vector<int> items;
    int s = 0;
    int uci = 0;        // u.c.i. number, as in "A2_num"
    int ordinal = 1;    // u.c.i. ordinal (u.c.i. holding a selected u.c.e.)
    int stc = 0;        // the last s.t.c. number read
    int first_stc = 0;  // first s.t.c. of the u.c.e., 0 until one has ended
    // BSORT's counts over items[0, counted) with that s: a u.c.e. that stays
    // open is counted on from there at the next s.t.c. Whoever cuts the
    // items back sets counted to 0.
    int counted = 0, counted_s = 0, occ = 0, fa = 0, sum = 0;

    int r() const { return static_cast<int>(items.size()); }
};

// Why BSORT is called.
enum class Mode { StcEnd = 1, UciEnd = 0 };

// Decides whether the u.c.e. closes: at the end of an s.t.c. it stays open
// while it holds fewer than b16 word occurrences or its last item is a
// separator below b15, unless it ends on "$", on a word, at 500 analysed
// occurrences or at 1999 items; at the end of a u.c.i. it closes whatever
// its length. A closed u.c.e. passes the context filter or not; a selected
// one is written to "B1_donn", "B1_tuce" and "B1_cple" (units of the
// stage) and counted. When the u.c.e. closes the buffer is cut back to its
// starred line, which heads the next u.c.e. of the u.c.i.; otherwise it is
// left as it is. Returns true when it closed.
bool BSORT(B1Tables& t, Uce& u, Mode mode, int b15, int b16);

}  // namespace b1
