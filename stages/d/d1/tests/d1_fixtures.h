// Test support of Tvr_D1: a sandbox with the standard plan and the inputs of
// the stage written as the earlier stages lay them out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stages/common/class_results.h"
#include "stages/common/testing/stage_testing.h"

namespace d1test {

// One line of "C2_DICB.": "(2I4,A,A4,1X,A20,(62I5))".
struct DicbLine {
    int number;
    char type;        // ' ' for a marked analysed form, 'a', 'r', 's'
    std::string key;  // the four columns 10-13: class letter, level digit, key
    std::string form;
    std::vector<int> counts;  // per class
};
std::string dicb_line(const DicbLine& l);

// One u.c.e. of "B1_donn" and of "C2_TUCE.".
struct Uce {
    int uce;
    int uci_key;  // the u.c.i. number of "A2_num"
    int uci_ordinal;
    int origin;  // class in the classification
    int best;    // highest-chi2 class
    int value;   // its chi2
    std::vector<int> forms;
    bool in_tuce = true;
};

class D1Box {
public:
    explicit D1Box(std::string_view suffix = "121");

    tvr::testing::StageSandbox box;
    std::string suffix;

    std::string analysis(std::string_view name) const;  // analysis folder + name
    // Replaces the line of TVR_PAR whose key is line's first two columns.
    void set_par_line(const std::string& line);
    // The "D1" line: threshold, minimum of marked forms, CALDIC's and
    // VOCSP's minimum keys.
    void set_d1(int threshold, int min_marked, int caldic_key = 2, int vocsp_key = 0);
    void set_nstc(int nstc);

    // The inputs: "A2_DICO", "B1_is", "C2_DICB.", "B1_donn", "C2_TUCE.",
    // "C2_TUCI." (classes of the u.c.i. in order).
    void write_dico(const std::vector<std::string>& forms_from_10);
    void write_is(const std::vector<int>& reduced_of_form);
    void write_dicb(const std::vector<DicbLine>& lines);
    void write_donn(const std::vector<Uce>& uces);
    void write_tuce(const std::string& key_codes, const std::vector<Uce>& uces);
    void write_tuci(const std::vector<int>& classes);

    // The small corpus of the tests: two u.c.i., five u.c.e. (see the .cpp).
    void write_small_corpus();

    std::vector<std::string> lines(std::string_view name) const;  // of the analysis folder
    std::vector<std::string> report_lines() const;
};

// Windows-1252 bytes of a UTF-8 text.
std::string cp(std::string_view utf8);

}  // namespace d1test
