/*
 * Builds the input of a C1 run as files in a sandbox, runs the stage in-process and reads its
 * trace back. The plan from prepare and the tables must be written before run_c1. For one suffix k
 * the two tables chain: write_nuce maps u.c.e. to u.c., write_rcdh maps u.c. to tree node.
 */
#include "c1_fixtures.h"

#include <gtest/gtest.h>

#include "stages/c/c1/c1.h"
#include "stages/common/recio.h"

namespace c1test {

void prepare(tvr::testing::StageSandbox& box, const std::string& c1_line) {
    std::vector<std::string> plan = box.standard_plan_lines();
    // Replaces an existing line only: a standard plan with no line starting "C1" would leave
    // c1_line unused.
    for (std::string& l : plan)
        if (l.compare(0, 2, "C1") == 0) l = c1_line;
    box.write_plan("essai.pl", plan);
    box.write_par(tvr::testing::StageSandbox::par_lines(plan));
    box.write_np("essai.pl");
}

void write_nuce(const tvr::testing::StageSandbox& box, char k, const std::vector<int>& uc_of_uce) {
    std::vector<int> values = uc_of_uce;
    // Slot 0 becomes the leading count, so a vector of 61 entries announces 60 u.c.e.
    values[0] = static_cast<int>(uc_of_uce.size()) - 1;
    box.write_file(box.analysis_folder() + "B2_nuce." + k, io::format_records("(20I4)", values));
}

void write_rcdh(const tvr::testing::StageSandbox& box, char k, const std::vector<std::pair<int, int>>& pairs,
                const std::vector<int>& parents) {
    std::vector<int> flat;
    for (auto [uc, node] : pairs) {
        flat.push_back(uc);
        flat.push_back(node);
    }
    std::vector<int> table = parents;
    const int m = static_cast<int>(parents.size()) - 1;
    table[0] = m;
    // Leaves of a binary tree of m nodes: 5 nodes give 3, 7 give 4.
    const int nt = (m + 1) / 2;
    box.write_file(
        box.analysis_folder() + "B3_rcdh." + k,
        io::format_records("(3I4,' RCDH ',/,(20I4))", static_cast<int>(pairs.size()), 50, nt, flat) +
            io::format_records("(40I2)", table) + io::format_records("('******')"));
}

void write_two_classifications(const tvr::testing::StageSandbox& box, char first, char second) {
    std::vector<int> uc1(61, 0), uc2(61, 0);
    std::vector<std::pair<int, int>> pairs1, pairs2;
    for (int i = 1; i <= 60; ++i) {
        // U.c.e. 19 and 20 share u.c. 10, and 21 opens u.c. 11, so groups change at u.c. 10 and
        // 20.
        uc1[i] = (i + 1) / 2;
        uc2[i] = i;
    }
    for (int uc = 1; uc <= 30; ++uc) pairs1.push_back({uc, uc <= 10 ? 1 : uc <= 20 ? 2 : 3});
    for (int uc = 1; uc <= 60; ++uc) pairs2.push_back({uc, uc <= 18 ? 1 : uc <= 40 ? 3 : uc < 60 ? 4 : 7});
    write_nuce(box, first, uc1);
    write_nuce(box, second, uc2);
    write_rcdh(box, first, pairs1, {0, 4, 4, 5, 5, 0});
    write_rcdh(box, second, pairs2, {0, 5, 5, 6, 6, 7, 7, 0});
}

int run_c1(const tvr::testing::StageSandbox& box) {
    return box.run_in_process(tvr::stage_info("C1"), c1::work);
}

std::string stop_message(const std::function<void()>& code, const std::string& marker) {
    try {
        code();
    } catch (const StageStop& s) {
        // A wrong marker fails the test without hiding the message, which is still returned.
        EXPECT_EQ(s.marker(), marker);
        return s.message();
    }
    return "no stop";
}

std::string trace_line(const tvr::testing::StageSandbox& box, const std::string& key) {
    for (const std::string& l : box.read_lines("TVR_t_essai.pl"))
        if (l.compare(0, key.size(), key) == 0) return l;
    return "";
}

}  // namespace c1test
