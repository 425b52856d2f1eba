// Readers of the tables that Tvr_C1 takes from stage B: the u.c. of each
// u.c.e. ("B2_nuce.") and a descending classification ("B3_rcdh.").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stages/common/recio.h"

namespace c1 {

// `count` values written `per_line` a line with `layout` ("(20I4)"), from
// the next record on; a count of 0 still takes one (empty) record. End or
// Bad as the reads give them.
io::Rd read_values(int unit, std::string_view layout, int per_line, int count, std::vector<int>& values);

// A count in the first field, then that many values. Bad when the count is
// outside 0..limit.
io::Rd read_counted(int unit, std::string_view layout, int per_line, int limit, std::vector<int>& values);

// "B2_nuce." + s: the u.c. of every u.c.e.
struct NuceTable {
    int nuce = 0;
    std::vector<int> uc_of_uce;  // u.c.e. 1..nuce (entry 0 unused)
};
// Reads the table open on `unit` from its start; `name` names it in the
// stop of a malformed file ("### C1: Erreur dans B2_nuce.1").
NuceTable read_nuce(int unit, std::string_view name);

// What Tvr_B2 made of the table s: the words per u.c. that the first record
// of "B2_donn." + s holds, and the u.c. of "B2_nuce." + s (the highest u.c.
// of a u.c.e.). Taken from the tables themselves, so that a plan that did
// not run step B reports the tables it crosses. 0 for what cannot be read.
struct TableCounts {
    int words = 0;
    int ucs = 0;
};
// `nuce_unit` is open on "B2_nuce." + s; "B2_donn." + s is opened on
// units::kDonn for its first record.
TableCounts read_table_counts(const std::string& folder, char s, int nuce_unit);

// "B3_rcdh." + s: a descending classification in the ascending notation.
struct Cdh {
    int classified = 0;           // u.c. in its pairs
    int m = 0;                    // nodes, root included (the root is m)
    std::vector<int> parent;      // nodes 1..m; the root's parent is 0
    std::vector<int> node_of_uc;  // u.c. 0..9999; 0 for a u.c. absent from the pairs
    int terminal() const { return (m + 1) / 2; }
};
// Reads the classification open on `unit` from its start. Stops on a
// malformed file: u.c. numbers outside 0..9999, nodes outside 0..m, more
// than 80 nodes, a parent that is not above its node.
Cdh read_rcdh(int unit, std::string_view name);

}  // namespace c1
