// A structural reader of the listing "C3_AFC.": it walks the blocks in the
// order the stage writes them, checks each title where it must stand, and
// keeps the numbers. A listing that departs from that structure throws
// std::runtime_error naming the line.
#pragma once

#include <string>
#include <vector>

namespace c3test {

struct WeightLine {
    int number = 0;
    std::string label;
    double weight = 0, weight_pct = 0, inertia = 0, inertia_pct = 0;
};

struct EigenLine {
    int number = 0;
    double value = 0, pct = 0, cumulated = 0;
};

struct FactorTable {
    std::string title;         // " coordonnees des colonnes", ...
    std::vector<int> factors;  // 1 .. q
    std::vector<std::string> labels;
    std::vector<std::vector<double>> values;  // q per line, q + 1 for correlations
};

struct AfcListing {
    int title_lines = 0;
    int first_data_line = 0;  // 1-based
    int classes = 0;          // column heads of the data table
    std::vector<std::string> data_labels;
    std::vector<std::vector<int>> data_counts;
    int stored_rows = 0, analysed_rows = 0, kept_classes = 0;  // counts block
    int analysed = 0, rows = 0, columns = 0;                   // after the weight control
    bool corrected = false;                                    // the block of the starred profiles
    double coef_min = 0, coef_max = 0;
    std::vector<WeightLine> column_weights, row_weights;
    double test_one = 0;
    std::vector<EigenLine> eigen;
    double cloud_weight = 0, inertia = 0, epsilon = 0, chi2 = 0;
    int q = 0;
    double q_pct = 0;
    std::vector<FactorTable> tables;  // the six tables in listing order
    // 1-based line numbers where the viewer's readers position themselves.
    int weight_control_line = 0;  // "Nombre de lignes analysees   :"
    int first_eigen_row_line = 0;
    int first_table_line = 0;  // " Tableau des coordonnees des colonnes"
};

AfcListing read_afc_listing(const std::vector<std::string>& lines);

}  // namespace c3test
