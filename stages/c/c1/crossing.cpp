/*
 * Crosses two classification trees, or one tree with itself, and finds the couples of nodes that
 * hold largely the same u.c.e. CPCDH drives the work: it reads the trees and their u.c.e. tables,
 * applies the regrouping requests, lets cross_partitions count and test the pairs of nodes, and
 * writes the listings and the "C1_rcdh." records. The same crossing is also turned into records in
 * memory, on which the search for a partition is tried silently. When that search finds nothing,
 * CPCDH tries a few other settings and returns them, and trials_text words them for a message.
 * Node numbers start at 1, 0 means unclassified, and the root is one above the last node crossed.
 */
#include "stages/c/c1/crossing.h"

#include <algorithm>

#include "stages/c/c1/partition.h"
#include "stages/c/c1/regroup.h"
#include "stages/common/routines.h"

namespace c1 {

namespace {

// The smallest class that the advice for a small corpus tries.
constexpr int kSmallClass = 5;

// The records of "C1_rcdh." that a crossing gives, in memory.
CrossRecords records_of(const Crossing& c, char s1, const Cdh& tree1, char s2, const Cdh& tree2, int nuce,
                        int ncmax) {
    // The trees must be the ones the crossing was made from, since its n1 and n2 decide how much
    // of each parent table is copied. Slot 0 is cleared because no node has that number, and the
    // root's own entry is left out.
    CrossRecords in;
    in.s1 = s1;
    in.s2 = s2;
    in.n1 = c.n1;
    in.n2 = c.n2;
    in.parent1.assign(tree1.parent.begin(), tree1.parent.begin() + 1 + c.n1);
    in.parent2.assign(tree2.parent.begin(), tree2.parent.begin() + 1 + c.n2);
    in.parent1[0] = in.parent2[0] = 0;
    in.nuce = nuce;
    in.ncmax = ncmax;
    in.w1.assign(c.w1.begin(), c.w1.begin() + 1 + c.n1);
    in.w2.assign(c.w2.begin(), c.w2.begin() + 1 + c.n2);
    in.w1[0] = in.w2[0] = 0;
    // Each couple carries its number of common u.c.e., the same three values that CPCDH writes to
    // "C1_rcdh.".
    for (const auto& [r, s] : c.couples) in.couples.push_back({r, s, c.cell[r][s]});
    return in;
}

// Whether the search of the partition finds one on these records, saying
// nothing and writing nothing.
bool gives_partition(const CrossRecords& in) {
    // A StageStop raised by the search counts here as "no partition", so that a trial cannot end
    // the stage. Other exceptions pass through.
    try {
        return advise(in, Out::off()).advised;
    } catch (const ::StageStop&) {
        return false;
    }
}

// A setting left empty or at 0 is one the trial does not change, so it is not named. With both
// set, the text reads "C12 = 111 et C11 = 5".
std::string trial_setting(const Trial& t) {
    std::string text;
    if (!t.c12.empty()) text += "C12 = " + t.c12;
    if (t.c11 != 0) text += std::string(text.empty() ? "" : " et ") + "C11 = " + std::to_string(t.c11);
    return text;
}

}  // namespace

// There are three outcomes: nothing tried gives an empty text, a trial that worked is named alone,
// and otherwise the failed ones are all listed. The text starts with a blank so that it can follow
// a message directly.
std::string trials_text(const Trials& trials) {
    if (trials.tried.empty()) return {};
    if (trials.helps) return " (réglage essayé qui en donne une : " + trial_setting(*trials.helps) + ")";
    std::string text = " (réglages essayés, aucun n'en donne : ";
    for (std::size_t i = 0; i < trials.tried.size(); ++i) text += (i ? " ; " : "") + trial_setting(trials.tried[i]);
    return text + ")";
}

int computed_ncmax(int nuce, bool double_classification) {
    // The division is on integers and 10 is the floor. For 1000 u.c.e., a double classification
    // gives 1000 / 20 + 1 = 51 and a simple one 1000 / 8 + 1 = 126; for 100 u.c.e. in a double
    // one, 6 is raised to 10.
    return std::max(10, nuce / (double_classification ? 20 : 8) + 1);
}

Crossing cross_partitions(const std::vector<int>& node1, const std::vector<int>& node2,
                          const std::vector<int>& parent1, int n1, const std::vector<int>& parent2, int n2,
                          int ncmax) {
    Crossing c;
    c.n1 = n1;
    c.n2 = n2;
    // The size n + 2 leaves room for slot 0 and for the root, n + 1, which receives the sums of
    // its children below.
    c.cell.assign(n1 + 2, std::vector<int>(n2 + 2, 0));
    c.w1.assign(n1 + 2, 0);
    c.w2.assign(n2 + 2, 0);
    // The lists may differ in length; a u.c.e. beyond the end of one counts as unclassified there.
    // Only those placed in both trees are counted, so the weights and the total describe the same
    // set of u.c.e.
    const std::size_t nuce = std::max(node1.size(), node2.size());
    for (std::size_t i = 1; i < nuce; ++i) {
        const int r = i < node1.size() ? node1[i] : 0;
        const int s = i < node2.size() ? node2[i] : 0;
        if (r < 1 || r > n1 || s < 1 || s > n2) continue;
        ++c.cell[r][s];
        ++c.w1[r];
        ++c.w2[s];
        ++c.total;
    }
    // Subtree sums: a parent has a higher number than its children, so each
    // node's sums are whole before they pass to its parent.
    for (int r = 1; r <= n1; ++r) {
        const int p = parent1[r];
        c.w1[p] += c.w1[r];
        for (int s = 1; s <= n2; ++s) c.cell[p][s] += c.cell[r][s];
    }
    // Rows were summed first, now columns, so cell[r][s] ends as the number of u.c.e. below r in
    // the first tree and below s in the second. If nodes 1 and 2 have parent 3 and share 12 and 8
    // u.c.e. with s, node 3 shares 20 with it.
    for (int s = 1; s <= n2; ++s) {
        const int q = parent2[s];
        c.w2[q] += c.w2[s];
        for (int r = 1; r <= n1; ++r) c.cell[r][q] += c.cell[r][s];
    }

    c.chi2.assign(n1 + 1, std::vector<int>(n2 + 1, 0));
    c.best_col.assign(n1 + 1, 0);
    c.best_row.assign(n2 + 1, 0);
    for (int r = 1; r <= n1; ++r) {
        // Starting from the threshold instead of 0 leaves best_col at 0 when no column exceeds it.
        // The comparison is strict, so the first column wins a tie.
        float best = kCoupleChi2;
        for (int s = 1; s <= n2; ++s) {
            float value = tvr::S_KHI2(static_cast<float>(c.cell[r][s]), static_cast<float>(c.w1[r]),
                                      static_cast<float>(c.w2[s]), static_cast<float>(c.total));
            // A pair with too few common u.c.e. is cancelled before the comparison, so it can
            // neither be chosen nor appear with a value in the table of chi-squares.
            if (c.cell[r][s] < ncmax) value = 0.0f;
            if (value > best) {
                best = value;
                c.best_col[r] = s;
            }
            c.chi2[r][s] = static_cast<int>(value);
        }
    }
    for (int s = 1; s <= n2; ++s) {
        float best = kCoupleChi2;
        for (int r = 1; r <= n1; ++r)
            if (static_cast<float>(c.chi2[r][s]) > best) {
                best = static_cast<float>(c.chi2[r][s]);
                c.best_row[s] = r;
            }
    }
    for (int r = 1; r <= n1; ++r) {
        const int s = c.best_col[r];
        // A couple needs both nodes to be each other's best choice. A node thus belongs to at most
        // one couple, and the couples come out in rising order of r.
        if (s != 0 && c.best_row[s] == r) c.couples.push_back({r, s});
    }
    return c;
}

std::vector<int> nodes_of_uce(const NuceTable& nuce, const Cdh& tree, int n) {
    std::vector<int> nodes(nuce.nuce + 1, 0);
    for (int i = 1; i <= nuce.nuce; ++i) {
        const int uc = nuce.uc_of_uce[i];
        const int node = uc >= 0 && uc <= kMaxUc ? tree.node_of_uc[uc] : 0;
        // The root stands above n and is turned into 0, so a u.c.e. attached only to the root is
        // treated as unclassified and skipped by cross_partitions.
        nodes[i] = node > n ? 0 : node;
    }
    return nodes;
}

void write_node_table(int unit, char s1, char s2, const Crossing& c,
                      const std::vector<std::vector<int>>& values, bool chi2) {
    // The format has room for ten columns, so the table is cut into blocks: 23 nodes give 1 to 10,
    // 11 to 20 and 21 to 23. Each block repeats the headings and the row weights.
    for (int first = 1; first <= c.n2; first += 10) {
        const int last = std::min(first + 9, c.n2);
        std::vector<int> columns, weights;
        for (int s = first; s <= last; ++s) {
            columns.push_back(s);
            weights.push_back(c.w2[s]);
        }
        if (chi2) {
            io::write(unit, "(a)", "");
            io::write(unit, "(a)", "");
            io::write(unit, "(a)", " Tableau des chi2 (signés) :");
            io::write(unit, "(a)", "");
        } else {
            io::write(unit, "(a)", "");
            io::write(unit, "(a)", " Tableau croisant les deux partitions :");
        }
        io::write(unit, "(/,'   RCDH',A,' *   RCDH',A,/,/,'  classe  *',10I5)", s1, s2, columns);
        io::write(unit, "(/,'    poids *',10I5)", weights);
        io::write(unit, "(a)", "");
        for (int r = 1; r <= c.n1; ++r) {
            std::vector<int> row(values[r].begin() + first, values[r].begin() + last + 1);
            io::write(unit, "(1X,I3,I5,' *',10I5)", r, c.w1[r], row);
        }
        if (!chi2) io::write(unit, "(a)", "");
    }
}

// CPCDH calls this before it deletes or opens anything, so a missing input leaves earlier results
// in place. For a simple classification s1 and s2 are equal and the same two files are tested
// twice.
void check_classification_inputs(const std::string& folder, char s1, char s2, int folder_len) {
    const auto missing = [&](std::string_view prefix, char s) {
        const std::string name = std::string(prefix) + s;
        if (io::exists(folder + name)) return false;
        io::write_list(io::Console, "kng=", folder_len, " Nom du fichier :", folder + name);
        return true;
    };
    for (char s : {s1, s2}) {
        if (missing(names::kNuceIn, s))
            stop("### C1: Le fichier " + io::format("(a)", names::kNuceIn) + s + " est introuvable");
        if (missing(names::kRcdhIn, s)) {
            const std::string name = " (" + io::format("(a)", names::kRcdhIn) + s + ")";
            if (s == s1) stop("### C1: Le premier fichier RCDH manque" + name);
            stop("### C1: Le second fichier RCDH manque" + name);
        }
    }
}

namespace {

// The block of a tree in both listings.
void write_tree_block(char s, const Cdh& tree) {
    std::vector<int> pairs;
    // The loop stops before the root, which has no parent to show; it can still appear on the
    // right of an arrow.
    for (int j = 1; j < tree.m; ++j) {
        pairs.push_back(j);
        pairs.push_back(tree.parent[j]);
    }
    for (int unit : {units::kXcdh, units::kCpcdh}) {
        io::write_list(unit, " DONN", std::string(1, s), " nbre d'u.c. :", tree.classified);
        io::write_list(unit, "        nbre de classes terminales :", tree.terminal());
        io::write(unit, "(8X,'classes:',8(I3,'->',I2,';'))", pairs);
    }
}

void write_counts(int unit, const std::vector<int>& values, int first, int last) {
    io::write(unit, "(20I4)", std::span(values).subspan(first, last - first + 1));
}

Cdh read_tree(int rcdh_unit, char s, const std::vector<int>& requested, const Out& screen) {
    Cdh tree = read_rcdh(rcdh_unit, std::string(names::kRcdhIn) + s);
    for (int node : requested) {
        screen.scr_free("--> Regroupement au noeud", node, " de B3_rcdh.", std::string(1, s));
        // The requests change the tree in place, each one starting from what the previous ones
        // left, so their order counts.
        REDPAR(tree.parent, tree.m, tree.node_of_uc, node, screen);
    }
    return tree;
}

}  // namespace

Trials CPCDH() {
    const std::string dashes(52, '-');
    io::write(io::Console, "(a)", "");
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* CPCDH : comparaison de 2 partitions (CDH)        *");
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "");
    io::write(io::Console, "(a)", " ENTREES : RCDHsuf1, RCDHsuf2");
    io::write(io::Console, "(a)", " SORTIE : LXCDH_suf1_suf2");
    io::write(io::Console, "(a)", " SORTIE : RXCDH_suf1_suf2");
    io::write(io::Console, "(a)", "");

    const tvr::ParLine par = tvr::NOM_DOS("C1");
    const std::string folder = par.analysis_folder();
    const PlanC1 plan = read_plan_c1(par.line);
    const char s1 = plan.s1, s2 = plan.s2;
    const bool twice = plan.is_double();
    check_classification_inputs(folder, s1, s2, par.analysis_len);
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "Nom du dossier traité:", folder);
    io::write(io::Console, "(1x,a,a1,3x,a1)", "C31:   ", s1, s2);
    io::write(io::Console, "(a)", "");
    const std::string suffix = plan.suffix;
    // The old result goes before the regrouping request is read, so a stop from here on cannot
    // leave an earlier "C1_rcdh." that looks current.
    remove_file(folder + std::string(names::kRcdh) + suffix);
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "Croisement de RCDH", std::string(1, s1), " avec RCDH", std::string(1, s2));

    const Out screen;
    const RegroupRequest request = read_regrouping(folder, suffix, screen);

    const auto input = [&](std::string_view prefix, char s) { return folder + std::string(prefix) + s; };
    io::open(units::kRcdh1, input(names::kRcdhIn, s1), io::Status::Old);
    io::open(units::kNuce1, input(names::kNuceIn, s1), io::Status::Old);
    if (twice) {
        io::open(units::kRcdh2, input(names::kRcdhIn, s2), io::Status::Old);
        io::open(units::kNuce2, input(names::kNuceIn, s2), io::Status::Old);
    }
    const auto output = [&](std::string_view prefix) { return folder + std::string(prefix) + suffix; };
    io::open(units::kXcdh, output(names::kXcdh), io::Status::Replace);
    io::open(units::kCpcdh, output(names::kCpcdh), io::Status::Replace);
    io::open(units::kRcdh, output(names::kRcdh), io::Status::Replace);
    io::open(units::kDendro, output(names::kDendro), io::Status::Replace);
    io::open(units::kCrois, output(names::kCrois), io::Status::Replace);
    io::write_list(units::kXcdh, " comparaison de RCDH.", std::string(1, s1), " et RCDH.",
                   std::string(1, s2));
    io::write(units::kXcdh, "(a)", "");
    // The order of records in "C1_rcdh." is fixed by the order of writing: s1, s2, the first tree,
    // the second tree, nuce with ncmax, both lists of weights, then one record per couple. A write
    // to this stream moved elsewhere in the routine would change that order.
    io::write(units::kRcdh, "(a)", s1);
    io::write(units::kRcdh, "(a)", s2);

    const NuceTable nuce1 = read_nuce(units::kNuce1, std::string(names::kNuceIn) + s1);
    // A C11 other than 0 in the plan is used as it stands, without the floor of 10.
    const int ncmax = plan.c11 != 0 ? plan.c11 : computed_ncmax(nuce1.nuce, twice);
    io::write_list(io::Console, "Nombre minimum d'uce par classe retenue :", ncmax);

    const Cdh tree1 = read_tree(units::kRcdh1, s1, request.nodes1, screen);
    const int n1 = tree1.m - 1;
    write_tree_block(s1, tree1);
    std::vector<int> record = {n1};
    record.insert(record.end(), tree1.parent.begin() + 1, tree1.parent.begin() + 1 + n1);
    io::write(units::kRcdh, "(20I4)", record);
    // This must follow the regrouping in read_tree, since node numbers and n1 are those of the
    // regrouped tree.
    const std::vector<int> node1 = nodes_of_uce(nuce1, tree1, n1);

    // For a simple classification the u.c.e. table is reused, while the tree is read again from
    // the first stream and kept without regrouping.
    const NuceTable nuce2 = twice ? read_nuce(units::kNuce2, std::string(names::kNuceIn) + s2) : nuce1;
    const Cdh tree2 = twice ? read_tree(units::kRcdh2, s2, request.nodes2, screen)
                            : read_rcdh(units::kRcdh1, std::string(names::kRcdhIn) + s1);
    const int n2 = tree2.m - 1;
    const int nuce = nuce2.nuce;
    record = {n2};
    record.insert(record.end(), tree2.parent.begin() + 1, tree2.parent.begin() + 1 + n2);
    io::write(units::kRcdh, "(20I4)", record);
    io::write(units::kRcdh, "(20I4)", nuce, ncmax);
    for (int unit : {units::kXcdh, units::kCpcdh}) io::write(unit, "(a)", "");
    write_tree_block(s2, tree2);
    for (int unit : {units::kXcdh, units::kCpcdh}) {
        io::write(unit, "(a)", "");
        io::write_list(unit, " nombre total d'u.c.e. :", nuce);
        io::write(unit, "(a)", "");
    }
    const std::vector<int> node2 = nodes_of_uce(nuce2, tree2, n2);
    // The limit includes the root: 29 nodes pass, since the root makes 30. The test stands ahead
    // of the crossing and of the weight records.
    if (n1 >= kMaxTreeNodes || n2 >= kMaxTreeNodes) stop("### C1: Plus de 30 classes retenues !");

    const Crossing c = cross_partitions(node1, node2, tree1.parent, n1, tree2.parent, n2, ncmax);
    io::write_list(units::kXcdh, " nombre d'u.c.e. retenues :", static_cast<float>(c.total));
    io::write(units::kXcdh, "(a)", "");
    io::write_list(io::Console, "valeur de ncmax :", static_cast<float>(ncmax), " poids total :", c.total);

    write_node_table(units::kXcdh, s1, s2, c, c.cell, false);
    write_counts(units::kRcdh, c.w1, 1, n1);
    write_counts(units::kRcdh, c.w2, 1, n2);
    for (int unit : {units::kXcdh, io::Console})
        io::write_list(unit, " Les chi2 des cooccurrences <", ncmax, " sont annulés ");
    write_node_table(units::kXcdh, s1, s2, c, c.chi2, true);

    io::write(units::kCpcdh,
              "(/,/,' Correspondance entre classes :',/,/,' RCDH',A,' <-> RCDH',A,"
              "'   * freq1  freq2 freq12   chi2 *',/)",
              s1, s2);
    for (const auto& [r, s] : c.couples) {
        io::write(units::kCpcdh, "(1X,I6,' <-> ',I3,'      *',3(I6,1X),I6,' *')", r, s, c.w1[r], c.w2[s],
                  c.cell[r][s], c.chi2[r][s]);
        io::write(units::kRcdh, "(20I4)", r, s, c.cell[r][s]);
    }

    // The inputs and "C1_xcdh." are finished here, but the streams of "C1_cpcdh.", "C1_rcdh.",
    // "C_Dendro." and "C_Crois." are still open on return.
    for (int unit : {units::kRcdh1, units::kNuce1, units::kRcdh2, units::kNuce2}) io::close(unit);
    io::endfile(units::kXcdh);
    io::close(units::kXcdh);

    // The settings that the advice for a corpus without partition may name,
    // tried on these same classifications, so that it names only one that
    // gives a partition: the simple classification of the first table, as
    // a run from step C makes it with the identifier "11" and the plan's
    // last character (for a double classification without regrouping),
    // and classes of at least 5 u.c.e.
    Trials trials;
    if (!gives_partition(records_of(c, s1, tree1, s2, tree2, nuce, ncmax))) {
        const auto simple = [&](int minimum) {
            // The first table is crossed with itself, with the tree and the u.c.e. count of the
            // first classification on both sides.
            const Crossing alone = cross_partitions(node1, node1, tree1.parent, n1, tree1.parent, n1, minimum);
            return gives_partition(records_of(alone, s1, tree1, s1, tree1, nuce1.nuce, minimum));
        };
        const bool one_table = twice && request.nodes1.empty();
        // With s1 = "1" and the suffix "121" this gives "111"; a suffix of two characters gives
        // just "11".
        const std::string simple_id = std::string(2, s1) + (suffix.size() > 2 ? suffix.substr(2, 1) : "");
        const int simple_ncmax = plan.c11 != 0 ? plan.c11 : computed_ncmax(nuce1.nuce, false);
        // Every trial is kept for the message, but only the first success becomes the advice. The
        // conditions below then skip the remaining crossings.
        const auto attempt = [&](Trial t, bool gives) {
            trials.tried.push_back(t);
            if (gives && !trials.helps) trials.helps = t;
        };
        if (one_table) attempt({simple_id, 0}, simple(simple_ncmax));
        // With ncmax already at 5 or less, this trial would not lower the threshold. The empty
        // identifier means that the plan keeps its own.
        if (!trials.helps && ncmax > kSmallClass) {
            const Crossing small = cross_partitions(node1, node2, tree1.parent, n1, tree2.parent, n2, kSmallClass);
            attempt({"", kSmallClass}, gives_partition(records_of(small, s1, tree1, s2, tree2, nuce, kSmallClass)));
        }
        // The last resort changes both settings at once, after each of them has failed alone.
        if (!trials.helps && one_table && simple_ncmax > kSmallClass)
            attempt({simple_id, kSmallClass}, simple(kSmallClass));
    }
    return trials;
}

}  // namespace c1
