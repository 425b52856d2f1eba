/*
 * Finds the units on which two partitions agree and publishes the result. CLASSE runs the whole
 * sequence: it reads the recoding records, has classes_through turn each tree into one class per
 * u.c.e., and hands both vectors to intersect, whose counts feed the files, tables and dendrograms
 * that follow. With a single classification the partition is crossed with itself, so each classed
 * u.c.e. is stable. The order matters, because the recoding records and the final classes share
 * one file name and the first must be read before the second replaces them.
 */
#include "stages/c/c1/stable.h"

#include <algorithm>
#include <array>

#include "stages/c/c1/crossing.h"
#include "stages/c/c1/dendro.h"
#include "stages/c/c1/inputs.h"
#include "stages/common/class_results.h"
#include "stages/common/datetime.h"
#include "stages/common/routines.h"

namespace c1 {

int StableClasses::count() const {
    // Entry 0 is skipped, so D must already have been sized by intersect. Classes may have gaps:
    // with D(1) = 5, D(2) = 0 and D(3) = 4 the count is 2, although the largest class is 3.
    return static_cast<int>(std::count_if(D.begin() + 1, D.end(), [](int d) { return d > 0; }));
}

// Both vectors need entries 1 to n, with classes from 0 to kMaxStable, because they index T, R and
// C unchecked. For classes 1, 1, 2 in the first tree and 1, 2, 2 in the second, t is 3, m is 2,
// T[1][2] is 1 and the final classes are 1, 0, 2.
StableClasses intersect(const std::vector<int>& class1, const std::vector<int>& class2, int n) {
    StableClasses s;
    s.n = n;
    s.T.assign(kMaxStable + 1, std::vector<int>(kMaxStable + 1, 0));
    s.R.assign(kMaxStable + 1, 0);
    s.C.assign(kMaxStable + 1, 0);
    s.D.assign(kStableSlots + 1, 0);
    s.final_class.assign(n + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int a = class1[i];
        const int b = class2[i];
        // A u.c.e. left out by either tree enters no total, so t can be smaller than n and the
        // chi-squares rest on t.
        if (a == 0 || b == 0) continue;
        ++s.t;
        ++s.T[a][b];
        ++s.R[a];
        ++s.C[b];
        s.r1 = std::max(s.r1, a);
        s.r2 = std::max(s.r2, b);
        if (a == b) {
            s.final_class[i] = a;
            // T[a][a] has just been raised, so D follows the diagonal as a running count, and the
            // sum of D equals m.
            s.D[a] = s.T[a][a];
            ++s.m;
        }
    }
    return s;
}

int cell_chi2(const StableClasses& s, int c1, int c2) {
    // The expected size of the cell comes from its row total, its column total and t, so the table
    // must be complete before the first call. The cast drops the decimals: -3.9 gives -3.
    return static_cast<int>(tvr::S_KHI2(static_cast<float>(s.T[c1][c2]), static_cast<float>(s.R[c1]),
                                        static_cast<float>(s.C[c2]), static_cast<float>(s.t)));
}

namespace {

// The class of every u.c.e. through one recoded tree.
struct TreeClasses {
    int n = 0;
    std::vector<int> cls;  // u.c.e. 1..n
    // Kept beside the classes because DENDRO_CS later needs its parents and node count.
    Cdh tree;
};

// Chains three tables: u.c.e. to u.c., u.c. to tree node, node to class through icl. If u.c.e. 8
// lies in u.c. 3, u.c. 3 in node 12 and icl[12] is 2, its class is 2. Both units must be open at
// their start.
TreeClasses classes_through(int nuce_unit, int rcdh_unit, char s, const std::vector<int>& icl) {
    TreeClasses out;
    const NuceTable nuce = read_nuce(nuce_unit, std::string(names::kNuceIn) + s);
    out.tree = read_rcdh(rcdh_unit, std::string(names::kRcdhIn) + s);
    out.n = nuce.nuce;
    io::write_list(io::Console, " nbre d'u.c. dans DONN", std::string(1, s), " : ", out.tree.classified);
    out.cls.assign(out.n + 1, 0);
    int largest = 0;
    for (int i = 1; i <= out.n; ++i) {
        const int uc = nuce.uc_of_uce[i];
        // A u.c. number outside the table falls back to node 0, and icl[0] is 0, so the u.c.e.
        // ends up unclassed instead of stopping the stage.
        const int node = uc >= 0 && uc <= kMaxUc ? out.tree.node_of_uc[uc] : 0;
        largest = std::max(largest, node);
        // Nodes beyond the recoding records have no class to look up and count as unclassed.
        out.cls[i] = node <= kRecodedNodes ? icl[node] : 0;
    }
    std::vector<int> pairs;
    for (int j = 1; j <= largest; ++j) {
        pairs.push_back(j);
        pairs.push_back(j <= kRecodedNodes ? icl[j] : 0);
    }
    io::write(io::Console, "(' liste des classes retenues : ',/,(10(1X,I2,'->',I2,';')))", pairs);
    return out;
}

// Writes a line to each of the units.
template <class... T>
void to_each(std::initializer_list<int> units, std::string_view layout, const T&... items) {
    for (int u : units) io::write(u, layout, items...);
}
template <class... T>
void free_to_each(std::initializer_list<int> units, const T&... items) {
    for (int u : units) io::write_list(u, items...);
}

// The head of a block of ten columns (first..last) of a table crossing the
// two partitions: the column numbers, then their totals.
void block_head(std::initializer_list<int> units, const StableClasses& st, int first, int last, char s1, char s2) {
    // The layouts hold ten columns a line, so callers pass a range of at most ten classes.
    std::vector<int> columns, totals;
    for (int c = first; c <= last; ++c) {
        columns.push_back(c);
        totals.push_back(st.C[c]);
    }
    to_each(units, "(/,'   RCDH',A,' *   RCDH',A,/,/,'  classe  *',10I5)", s1, s2, columns);
    to_each(units, "(/,'    poids *',10I5)", totals);
}

}  // namespace

void CLASSE() {
    const int rep = tvr::units::kReport;
    const int crois = units::kCrois;
    const std::string dashes(52, '-');
    io::write(io::Console, "(a)", "");
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* CLASSE : intersection de deux partitions CDH et  *");
    io::write(io::Console, "(a)", "*          affinage de la partition obtenue        *");
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "");

    const tvr::ParLine par = tvr::NOM_DOS("C1");
    const std::string folder = par.analysis_folder();
    const PlanC1 plan = read_plan_c1(par.line);
    // Leaves before a file of the analysis is opened or replaced.
    if (!tvr::is_classification_id(plan.identifier)) return;
    const char s1 = plan.s1, s2 = plan.s2;
    const bool twice = plan.is_double();
    check_classification_inputs(folder, s1, s2, par.analysis_len);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "*** suffixe du premier fichier RCDH   :", std::string(1, s1));
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "*** suffixe du deuxième  fichier RCDH :", std::string(1, s2));
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "le suffixe du fichier RCDH résultat est : ", plan.identifier);

    // Inputs carry the one-character suffix of a tree, outputs the suffix of the whole analysis,
    // so a double analysis reads two sets of files and writes one.
    const auto input = [&](std::string_view prefix, char s) { return folder + std::string(prefix) + s; };
    const auto output = [&](std::string_view prefix) { return folder + std::string(prefix) + plan.suffix; };
    io::open(units::kRcdh1, input(names::kRcdhIn, s1), io::Status::Old);
    io::open(units::kNuce1, input(names::kNuceIn, s1), io::Status::Old);
    if (twice) {
        io::open(units::kRcdh2, input(names::kRcdhIn, s2), io::Status::Old);
        io::open(units::kNuce2, input(names::kNuceIn, s2), io::Status::Old);
    }
    io::open(units::kNuceOut, output(names::kNuce), io::Status::Replace);
    io::open(units::kPcla, output(names::kPcla), io::Status::Replace);
    int n = 0;
    if (io::try_read(units::kNuce1, "(I4)", n) != io::Rd::Ok)
        io::stop_in_file("### C1: Erreur dans B2_nuce." + std::string(1, s1), io::path_of(units::kNuce1));
    // The count was read ahead for the minimum class size below. read_nuce later reads the same
    // unit from its first record, hence the rewind.
    io::rewind(units::kNuce1);

    tvr::S_RAP("$C1: intersection des classes", par.folder_line, par.corpus_len, "$", 0);
    io::write_list(crois, "C1: intersection des classes");
    io::write_list(crois, " ");
    const int minimum = computed_ncmax(n, twice);
    const io::Date today = io::today();
    free_to_each({rep, crois}, "Nom du dossier traité             ", folder);
    free_to_each({rep, crois}, "Suffixe de l'analyse              :", plan.identifier);
    to_each({rep, crois}, "(a,2(i2,1h/),i2)", " Date de l'analyse :", today.day, today.month,
            today.year % 100);
    free_to_each({rep, crois}, "Intersection des classes RCDH", std::string(1, s1), " et RCDH",
                 std::string(1, s2));
    free_to_each({rep, crois}, " ");
    to_each({rep, crois}, "(a,i6)", " Nombre minimum d'uce par classe   :", minimum);
    free_to_each({rep, crois}, " ");
    io::write_list(io::Console, " Intersection de RCDH", std::string(1, s1), " et RCDH", std::string(1, s2));
    io::write_list(io::Console, " Résultat dans RCDH", plan.suffix);

    // A blank second character (identifier "1") stands for the first.
    for (char s : {plan.identifier[0], plan.identifier[1] == ' ' ? s2 : plan.identifier[1]}) {
        // Identifier "1" passes here twice with the same character, and both passes use the first
        // unit, since the second is open for a double analysis only.
        const TableCounts counts = read_table_counts(folder, s, s == s1 ? units::kNuce1 : units::kNuce2);
        free_to_each({rep, crois}, "DONN.", std::string(1, s), " Nombre de mots par uc :", counts.words);
        free_to_each({rep, crois}, "      ", " Nombre d'uc           :", counts.ucs);
        free_to_each({rep, crois}, " ");
    }

    // The recoding records of SCPAR.
    std::vector<int> icl1(kRecodedNodes + 1, 0), icl2(kRecodedNodes + 1, 0);
    io::open(units::kRcdh, output(names::kRcdh), io::Status::Old);
    for (std::vector<int>* icl : {&icl1, &icl2}) {
        // Reading starts at entry 1, so entry 0 stays 0 and node 0 maps to no class.
        const io::Rd r = io::try_read(units::kRcdh, "(40I2)", std::span(*icl).subspan(1));
        if (r != io::Rd::Ok) stop("### C1: Erreur dans " + std::string(names::kRcdh) + plan.suffix);
    }
    io::close(units::kRcdh);
    io::write_list(io::Console, " liste des classes retenues :");
    io::write(io::Console, "(40I2)", std::span(icl1).subspan(1));
    io::write(io::Console, "(40I2)", std::span(icl2).subspan(1));
    // These values become indexes of the crossing table in intersect, so a class above kMaxStable
    // or below 0 has to stop the stage here.
    for (int i = 1; i <= kRecodedNodes; ++i)
        if (icl1[i] > kMaxStable || icl2[i] > kMaxStable || icl1[i] < 0 || icl2[i] < 0) {
            io::write_list(io::Console, "**** Erreur : i=", i, " nc1=", icl1[i], " nc2=", icl2[i]);
            stop("### C1: CLAS: plus de 15 classes");
        }

    const TreeClasses tree1 = classes_through(units::kNuce1, units::kRcdh1, s1, icl1);
    io::close(units::kRcdh1);
    io::close(units::kNuce1);
    TreeClasses tree2;
    if (twice) {
        tree2 = classes_through(units::kNuce2, units::kRcdh2, s2, icl2);
        n = tree2.n;
    } else {
        n = tree1.n;
    }
    std::vector<int> class1(n + 1, 0);
    // The vector takes the length of the second tree. If the first tree has 95 u.c.e. and n is 98,
    // the last three stay at 0 and count as unclassed; if it has more than n, the surplus is left
    // out.
    for (int i = 1; i <= std::min(n, tree1.n); ++i) class1[i] = tree1.cls[i];
    // A reference, not a copy: in the single case both arguments of intersect are the same vector,
    // so the crossing table is purely diagonal.
    const std::vector<int>& class2 = twice ? tree2.cls : class1;
    const StableClasses st = intersect(class1, class2, n);

    // Guards the division when there is no u.c.e.; 150 stable out of 200 gives 75.00.
    const float percent = n > 0 ? 100.0f * static_cast<float>(st.m) / static_cast<float>(n) : 0.0f;
    to_each({rep, crois}, "(i5,a,i5,a,F6.2,a)", st.m, " u.c.e classées sur ", n, " soit ", percent, " %");
    free_to_each({rep, crois}, "  ");
    io::write_list(io::Console, st.m, " u.c.e classées sur ", n, " soit ", percent, " %");

    // The final class of every u.c.e., every u.c.e. its own unit.
    io::open(units::kRcdh, output(names::kRcdh), io::Status::Replace);
    std::vector<int> pairs;
    std::vector<int> numbers = {n};
    // Their room taken once, not grown by doubling into fresh memory.
    pairs.reserve(2 * static_cast<std::size_t>(std::max(n, 0)));
    numbers.reserve(static_cast<std::size_t>(std::max(n, 0)) + 1);
    for (int i = 1; i <= n; ++i) {
        pairs.push_back(i);
        pairs.push_back(st.final_class[i]);
        numbers.push_back(i);
    }
    // The count comes first, then number and class in turn, ten pairs a record. The companion file
    // gives each u.c.e. itself as its unit: for n = 3 it holds 3, 1, 2, 3.
    io::write(units::kRcdh, "(I4,/,(20I4))", n, pairs);
    io::write(units::kNuceOut, "(20I4)", numbers);

    tvr::S_VAL("    ", "$C1", 0);
    const int tr = tvr::units::kTrace;
    for (int c = 1; c <= kStableSlots; ++c) {
        if (st.D[c] <= 0) continue;
        // The key ends in the class number plus 2 as a hexadecimal digit: class 1 gives "$C13" and
        // class 8 gives "$C1A".
        io::write(tr, "(a,Z1,a,2i4,a)", "$C1", c + 2, " Classe n°", c, st.D[c], " uce");
    }
    const int stable = st.count();
    io::write_list(io::Console, " Nombre de classes retenues :", stable);
    tvr::HandedLines handed;
    handed.add(io::format("(a,a,a,i4)", "$C1x", tvr::padded(plan.identifier, 30), "  ", stable));
    const std::string c1y =
        io::format("('$C1y',I4,A,I4,A,F7.2,A)", st.m, " u.c.e classees sur ", n, " soit ", percent, " %");
    handed.add(c1y);
    io::write(units::kPcla, "(1x,i4,8H classes)", stable);
    io::write(units::kPcla, "(a)", c1y);
    io::endfile(units::kPcla);
    io::close(units::kPcla);
    io::endfile(tr);
    io::close(tr);
    // Saved before the test on the number of classes, so the summary lines exist even when the
    // stage stops just below.
    handed.save(output(tvr::protocol::results::kHandedC1));
    if (stable < 2) {
        // The second pair of units was not opened for a single classification, so this relies on
        // close accepting such a unit.
        for (int u : {units::kRcdh2, units::kNuce2}) io::close(u);
        // Both result files are ended and closed before the stop, so they stay complete on disk.
        for (int u : {units::kRcdh, units::kNuceOut}) {
            io::endfile(u);
            io::close(u);
        }
        stop("C1 : Moins de deux classes stables !");
    }

    // The crossing table and its signed chi-squares, ten columns a block.
    stage_c::DendroTable dendro;
    // With r2 = 12 the blocks cover columns 1 to 10, then 11 and 12. At least two classes are
    // stable here, so r2 is 2 or more and the loop body, which also fills the dendrogram data,
    // runs.
    for (int first = 1; first <= st.r2; first += 10) {
        const int last = std::min(first + 9, st.r2);
        io::write_list(io::Console, "Nombre d'u.c.e. distribuées : ", static_cast<float>(st.t));
        free_to_each({crois, rep}, "Nombre d'u.c.e. distribuées: ", static_cast<float>(st.t));
        free_to_each({io::Console, crois, rep}, " ");
        free_to_each({io::Console, crois, rep}, "Tableau croisant les deux partitions :");
        block_head({io::Console, crois, rep}, st, first, last, s1, s2);
        free_to_each({io::Console, crois, rep}, " ");
        for (int c1 = 1; c1 <= st.r1; ++c1) {
            const std::vector<int> row(st.T[c1].begin() + first, st.T[c1].begin() + last + 1);
            to_each({io::Console, crois, rep}, "(1X,I3,I5,' *',10I5)", c1, st.R[c1], row);
            // Weights and labels come from the diagonal, the stable u.c.e. alone, and not from the
            // row total. They do not depend on the block, so later blocks store the same values
            // again.
            dendro.poids[c1] = static_cast<float>(st.T[c1][c1]);
            dendro.labels[c1] = class_label(c1, st.T[c1][c1]);
        }
        free_to_each({io::Console, crois, rep}, " ");
    }
    for (int first = 1; first <= st.r2; first += 10) {
        const int last = std::min(first + 9, st.r2);
        free_to_each({crois, rep}, " ");
        free_to_each({crois, rep}, " Tableau des chi2 (signés) :");
        free_to_each({crois, rep}, " ");
        block_head({crois, rep}, st, first, last, s1, s2);
        free_to_each({crois, rep}, " ");
        for (int c1 = 1; c1 <= st.r1; ++c1) {
            std::vector<int> row;
            // Chi-squares are computed cell by cell from the finished counts, in the same blocks
            // as the table above, so the two can be read side by side.
            for (int c2 = first; c2 <= last; ++c2) row.push_back(cell_chi2(st, c1, c2));
            to_each({crois, rep}, "(1X,I3,I5,' *',10I5)", c1, st.R[c1], row);
        }
    }

    // Both drawings share the stable weights and labels; the recoding and the parents differ from
    // one tree to the other.
    DENDRO_CS(s1, dendro, st.r1, icl1, tree1.tree.parent, tree1.tree.m);
    if (twice) DENDRO_CS(s2, dendro, st.r1, icl2, tree2.tree.parent, tree2.tree.m);

    for (int u : {units::kRcdh2, units::kNuce2}) io::close(u);
    for (int u : {units::kDendro, crois, units::kRcdh, units::kNuceOut, rep}) {
        io::endfile(u);
        io::close(u);
    }
}

}  // namespace c1
