// Hand-made stage B results for the tests of Tvr_C1, and runs of the stage.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "stages/common/testing/stage_testing.h"

namespace c1test {

// The standard plan and "TVR_PAR" with the given "C1" line ("C1   0   121"),
// "TVR_NP" in batch mode.
void prepare(tvr::testing::StageSandbox& box, const std::string& c1_line);

// "B2_nuce." + k: the u.c. of u.c.e. 1..n (uc_of_uce[0] unused).
void write_nuce(const tvr::testing::StageSandbox& box, char k, const std::vector<int>& uc_of_uce);

// "B3_rcdh." + k as Tvr_B3 writes it: the (u.c., node) pairs, then the node
// table (parents of nodes 1..m, parents[0] unused).
void write_rcdh(const tvr::testing::StageSandbox& box, char k, const std::vector<std::pair<int, int>>& pairs,
                const std::vector<int>& parents);

// Two classifications of 60 u.c.e. in three groups A (1-20), B (21-40) and
// C (41-60). Table 1: two u.c.e. per u.c.; tree 1 of 5 nodes, leaves 1, 2,
// 3 holding A, B, C, node 4 = (1, 2), root 5. Table 2: one u.c.e. per u.c.;
// tree 2 of 7 nodes, leaves 1 to 4, 5 = (1, 2), 6 = (3, 4), root 7; A in
// leaf 1 but u.c.e. 19 and 20 in leaf 3 with B, C in leaf 4 but u.c.e. 60
// left at the root.
void write_two_classifications(const tvr::testing::StageSandbox& box, char first = '1', char second = '2');

// Tvr_C1 in-process; the exit status.
int run_c1(const tvr::testing::StageSandbox& box);

// The stop message of code, checking its marker.
std::string stop_message(const std::function<void()>& code, const std::string& marker = "C1#");

// A line of the trace file of the plan "essai.pl" beginning with key, "" when none.
std::string trace_line(const tvr::testing::StageSandbox& box, const std::string& key);

}  // namespace c1test
