// Tables of twelve classes in the stages' layout (the crossing of the two
// classifications, the keys against the classes), for the readers of the
// result files and of the report: they come in blocks of ten columns.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace redigel::testing {

// Right-aligned in five columns. A longer number would widen the line and shift the columns after
// it, so the tables keep their values to four characters. The buffer holds any 32-bit int.
inline std::string i5(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%5d", v);
    return b;
}
inline std::string i6(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%6d", v);
    return b;
}

// The counts come first, for both blocks of columns, then the chi2 for both; clesDouzeClasses
// orders its tables otherwise.
inline std::vector<std::string> croisementDouzeClasses() {
    const int n = 12;
    // Off the diagonal a count gives its column and a chi2 its row, so a value read from the wrong
    // place shows. Row 3, column 7 holds 7 and -3; row 3, column 3 holds 30 and 103.
    auto cell = [](int r, int c, bool khi2) { return khi2 ? (r == c ? 100 + r : -r) : (r == c ? 10 * r : c); };
    std::vector<std::string> l = {" C1: intersection des classes", "  "};
    for (bool khi2 : {false, true}) {
        // Twelve classes make two blocks, 1 to 10 and 11 to 12, so the last is narrower.
        for (int debut = 1; debut <= n; debut += 10) {
            const int fin = std::min(n, debut + 9);
            if (!khi2) {
                // The literal is split after \xE9 because the "e" that follows is a hexadecimal
                // digit and would join the escape.
                l.push_back(" Nombre d'u.c.e. distribu\xE9" "es:        634.0000");
                l.push_back("  ");
                l.push_back(" Tableau croisant les deux partitions :");
            } else {
                l.push_back("  ");
                l.push_back("  Tableau des chi2 (sign\xE9s) :");
                l.push_back("  ");
            }
            l.push_back("");
            l.push_back("   RCDH1 *   RCDH2");
            l.push_back("");
            std::string classes = "  classe  *", poids = "    poids *";
            for (int c = debut; c <= fin; ++c) {
                classes += i5(c);
                poids += i5(1000 + c);
            }
            l.push_back(classes);
            l.push_back("");
            l.push_back(poids);
            l.push_back("  ");
            for (int r = 1; r <= n; ++r) {
                char b[32];
                // This prefix is eleven characters wide, like the two headings above, so the
                // columns line up.
                std::snprintf(b, sizeof b, " %3d%5d *", r, 500 + r);
                std::string row = b;
                for (int c = debut; c <= fin; ++c) row += i5(cell(r, c, khi2));
                l.push_back(row);
            }
            l.push_back("  ");
        }
    }
    return l;
}

inline std::vector<std::string> clesDouzeClasses() {
    const int n = 12;
    std::vector<std::string> l;
    for (int debut = 1; debut <= n; debut += 10) {
        const int fin = std::min(n, debut + 9);
        // Here each block of columns gives its counts and then its chi2 before the next block
        // starts.
        for (bool khi2 : {false, true}) {
            if (khi2) l.push_back("  ");
            l.push_back(khi2 ? " Tableau des chi2 (sign\xE9s) :" : "  Tableau croisant classes et cl\xE9s :");
            if (khi2) l.push_back("  ");
            std::string classes = "        * Classes *", poids = "  Cl\xE9s  * Poids   *";
            for (int c = debut; c <= fin; ++c) {
                classes += i6(c);
                poids += i6(100 + c);
            }
            l.insert(l.end(), {"", classes, "", poids, "  "});
            for (char k : {'A', 'N'}) {
                std::string row = std::string(6, ' ') + k + " *     309 *";
                // For class 12, key A counts 12 and key N 24, while both have a chi2 of -12.
                for (int c = debut; c <= fin; ++c) row += i6(khi2 ? -c : (k == 'A' ? c : 2 * c));
                l.push_back(row);
            }
            l.push_back("  ");
        }
    }
    return l;
}

}  // namespace redigel::testing
