/*
 * Lists a classes by keys table twice, as counts and as signed chi-squares, on two streams, and
 * hands back the cell values with the chi-square of the whole table. The margins arrive already
 * summed and are only read. Classes go by in blocks of ten, while the sum for the whole table runs
 * on across the blocks. A table that is too large or has no weight ends the call early, with
 * listed still false.
 */
#include "stages/c/c2/sotab.h"

#include <algorithm>

#include "stages/common/recio.h"
#include "stages/common/routines.h"

namespace c2 {

SotabResult sotab(int report, int catg, const KeyTable& table, float ones, std::string_view labels) {
    SotabResult result;
    const int m1 = table.keys, m2 = table.classes;
    if (m1 > kMaxClasses || m2 > kMaxClasses) {
        io::write_list(io::Console, "sotab:erreur ds m1 ou m2 ", m1, "<", kMaxClasses, m2, "<", kMaxClasses);
        return result;
    }
    if (table.grand_total <= 0) {
        io::write_list(io::Console, " Poids du tableau nul -> Return");
        return result;
    }
    result.listed = true;
    // Sized and indexed like table.cell; a key without occurrences is passed over by the loops and
    // keeps 0 here.
    result.chi.assign(table.cell.size(), 0);
    const float grand = static_cast<float>(table.grand_total);
    const auto both = {report, catg};

    // Each block of ten classes gives its table of counts and then its table
    // of chi-squares, so that a reader of the first block finds both.
    for (int first = 1; first <= m2; first += 10) {
        // With 23 classes the blocks are 1 to 10, 11 to 20 and 21 to 23, which fits the ten I6
        // fields of the formats.
        const int last = std::min(first + 9, m2);
        std::vector<int> numbers, totals;
        for (int c = first; c <= last; ++c) {
            numbers.push_back(c);
            totals.push_back(table.class_total[static_cast<std::size_t>(c)]);
        }
        const auto heads = [&] {
            for (int u : both) {
                io::write(u, "(/,'        * Classes *',10I6)", numbers);
                io::write(u, "(/,'  Clés  * Poids   *',10I6)", totals);
            }
        };
        io::write_list(report, " ");
        for (int u : both) io::write_list(u, " Tableau croisant classes et clés :");
        heads();
        for (int u : both) io::write_list(u, " ");
        std::vector<int> row;
        for (int g = 1; g <= m1; ++g) {
            const int kt = table.key_total[static_cast<std::size_t>(g)];
            if (kt == 0) continue;
            row.clear();
            for (int c = first; c <= last; ++c) row.push_back(table.at(c, g));
            for (int u : both)
                io::write(u, "(6X,A,' *',I8,' *',10I6)", labels[static_cast<std::size_t>(g - 1)], kt, row);
        }
        for (int u : both) io::write_list(u, " ");

        for (int u : both) {
            io::write_list(u, " ");
            io::write_list(u, " Tableau des chi2 (signés) :");
            io::write_list(u, " ");
        }
        heads();
        for (int u : both) io::write_list(u, " ");
        for (int g = 1; g <= m1; ++g) {
            const int kt = table.key_total[static_cast<std::size_t>(g)];
            if (kt == 0) continue;
            row.clear();
            for (int c = first; c <= last; ++c) {
                const int ct = table.class_total[static_cast<std::size_t>(c)];
                const int count = table.at(c, g);
                const double expected = static_cast<double>(kt) * ct / table.grand_total;
                // A class without occurrences has an expected count of 0 and would divide by zero.
                // With key total 20, class total 30 and grand total 100, 6 are expected, so a
                // count of 9 adds 9 / 6 = 1.5.
                if (expected > 0) result.table_chi2 += (count - expected) * (count - expected) / expected;
                // The cast cuts toward zero, so 3.9 is listed as 3 and -3.9 as -3; table_chi2 is
                // summed apart and keeps its fractions.
                const int chi = static_cast<int>(tvr::S_KHI2(
                    static_cast<float>(count), static_cast<float>(kt), static_cast<float>(ct), grand));
                result.chi[static_cast<std::size_t>(c) * (kMaxClasses + 1) + g] = chi;
                row.push_back(chi);
            }
            for (int u : both)
                io::write(u, "(6X,A,' *',I8,' *',10I6)", labels[static_cast<std::size_t>(g - 1)], kt, row);
        }
        for (int u : both) io::write_list(u, " ");
    }
    const int distributed = static_cast<int>(table.grand_total);
    // Rounded to the nearest percent: 450 of 1200 is 37.5, and the added 0.5 makes it 38.
    const int share = ones > 0 ? static_cast<int>(100.0 * table.grand_total / ones + 0.5) : 0;
    for (int u : both) {
        io::write_list(u, "Chi2 du tableau            :", static_cast<float>(result.table_chi2));
        io::write_list(u, " ");
        io::write(u, "(1x,a,i6,a,i3,a)", "Nombre de \"1\" distribués :", distributed, " soit", share, " %");
        io::write_list(u, " ");
    }
    return result;
}

}  // namespace c2
