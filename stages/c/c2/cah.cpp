/*
 * Classifies the classes of an analysis bottom-up, from a table that counts each retained row by
 * class, and draws the resulting tree. CAH reads the rows into a CahTable, PIPJ drops the light
 * columns and rows and fills the weights, and CAH_AGREG merges the columns two by two with the
 * distances of CAH_DIST. The CahTree then goes to draw_cah_tree three times, for the console, the
 * report and the dendrogram file. The order matters: the distances divide by the weights that PIPJ
 * leaves in the table. A table with fewer than three columns left gets no tree.
 */
#include "stages/c/c2/cah.h"

#include <algorithm>
#include <numeric>

#include "platform/cp1252.h"
#include "platform/files.h"
#include "stages/c/shared/baobab2.h"
#include "stages/common/recio.h"

namespace c2 {

using io::Console;

// The table is stored by column, so a row adds one value to the end of each. Rows must all have
// the same width: a column created by a later, wider row would start empty and its values would no
// longer line up with the row numbers.
void CahTable::add_row(const std::vector<double>& values) {
    if (cols.size() < values.size()) cols.resize(values.size());
    for (std::size_t j = 0; j < values.size(); ++j) cols[j].push_back(values[j]);
}

// Drops columns whose sum is 3 or less, then rows whose remaining sum is 1 or less, and starts
// again as long as a row went, since that lowers column sums. For instance a column of sum 4 that
// loses a row holding 1 falls to 3 and goes in the next pass. Each repeat removes at least one
// row, so the loop ends. c11 is only printed and plays no part in the thresholds.
void PIPJ(CahTable& t, int c11) {
    for (bool first = true;; first = false) {
        io::write_list(Console, "appel PIPJ : ", t.columns(), t.rows(),
                       first ? static_cast<float>(c11) : 1.f);
        // Weights are rebuilt from zero in each pass, because those of the pass before still count
        // the rows removed since.
        t.col_weight.clear();
        t.col_total = 0;
        for (std::size_t j = 0; j < t.cols.size();) {
            const double s = std::accumulate(t.cols[j].begin(), t.cols[j].end(), 0.0);
            if (s > 3) {
                t.col_weight.push_back(s);
                t.col_total += s;
                ++j;
            } else {
                // The next column slides into place j, so j does not advance. The label goes with
                // its column: leaf numbers follow the columns kept, while labels still tell the
                // classes apart. If class 2 of 4 is dropped, leaf 2 carries the label of class 3.
                t.cols.erase(t.cols.begin() + static_cast<std::ptrdiff_t>(j));
                t.labels.erase(t.labels.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
        // An early exit leaves the row weights and N unfit for use; the caller must check the
        // numbers of columns and rows before going on.
        if (t.cols.empty()) return;
        int removed = 0;
        t.row_weight.clear();
        t.N = 0;
        for (std::size_t i = 0; i < t.cols[0].size();) {
            double s = 0;
            for (const auto& col : t.cols) s += col[i];
            if (s > 1) {
                t.row_weight.push_back(s);
                t.N += s;
                ++i;
            } else {
                for (auto& col : t.cols) col.erase(col.begin() + static_cast<std::ptrdiff_t>(i));
                ++removed;
            }
        }
        if (t.cols[0].empty()) return;
        io::write_list(Console, "  ");
        io::write_list(Console, "Après le contrôle des poids...");
        io::write_list(Console, "  ");
        io::write_list(Console, "Nombre de lignes analysées   :", t.rows());
        io::write_list(Console, "Nombre de colonnes           :", t.columns());
        io::write_list(Console, "  ");
        io::write_list(Console, "Somme Pi=", static_cast<float>(t.N),
                       " Somme Pj=", static_cast<float>(t.col_total));
        // With no row removed in this pass, the column sums taken at its start still hold, and
        // col_total and N are sums of the same cells.
        if (removed == 0) return;
    }
}

// Makes one pass over the rows to get both the chi-square of each column against independence and
// the squared distances between column profiles. Needs the weights of PIPJ, whose thresholds keep
// them above zero, so that none of the divisions is by zero.
CahDistances CAH_DIST(const CahTable& t) {
    const std::size_t m = t.cols.size(), n = static_cast<std::size_t>(t.rows());
    CahDistances d;
    std::vector<double> chi(m, 0.0);
    d.d2.assign(m, std::vector<double>(m, 0.0));
    for (std::size_t i = 0; i < n; ++i) {
        const double pi = t.row_weight[i];
        for (std::size_t j = 0; j < m; ++j) {
            // Expected count under independence: a row of 10 and a column of 30 among 100 give 3,
            // and an observed 6 then adds (6 - 3)² / 3 = 3 to chi[j].
            const double e = pi * t.col_weight[j] / t.N;
            const double diff = t.cols[j][i] - e;
            chi[j] += diff * diff / e;
        }
        for (std::size_t k = 1; k < m; ++k) {
            const double xk = t.cols[k][i] / t.col_weight[k];
            for (std::size_t j = 0; j < k; ++j) {
                const double diff = xk - t.cols[j][i] / t.col_weight[j];
                // Profiles are compared cell by cell, each squared gap divided by the row weight,
                // so that a gap on a rare row counts for more than the same gap on a frequent one.
                d.d2[j][k] += diff * diff / pi;
            }
        }
    }
    for (std::size_t k = 1; k < m; ++k)
        for (std::size_t j = 0; j < k; ++j) d.d2[k][j] = d.d2[j][k];
    d.inertia.resize(m);
    for (std::size_t j = 0; j < m; ++j) {
        // Chi-square over N is the column's share of the inertia; the shares add up to the total
        // that CAH_AGREG compares with the root of its tree.
        d.inertia[j] = chi[j] / t.N;
        d.total_inertia += d.inertia[j];
    }
    io::write(Console, "(/,'  DISTRIBUTIONS DES COLONNES',/,/,'      NOMS',11X,' POIDS INERTIE',/)");
    for (std::size_t j = 0; j < m; ++j)
        io::write(Console, "(1X,I3,1X,A,1X,F6.0,1X,F7.4)", static_cast<int>(j) + 1, t.labels[j],
                  static_cast<float>(t.col_weight[j]), static_cast<float>(d.inertia[j]));
    return d;
}

// Merges, at each step, the two groups whose union has the least inertia. Leaves are nodes 1 to m,
// merges are nodes m + 1 to 2m - 1 in the order made, and the last is the root. The table must
// have been through PIPJ and hold at least two columns.
CahTree CAH_AGREG(const CahTable& t) {
    const int m = t.columns();
    io::write_list(Console, "++ ", t.rows(), m, 2 * m - 1, m * (m - 1) / 2, m + 1);
    const CahDistances dist = CAH_DIST(t);

    CahTree tree;
    tree.m = m;
    // Nodes are numbered from 1, so 2m entries hold the 2m - 1 nodes and entry 0 stays unused.
    const std::size_t nodes = static_cast<std::size_t>(2 * m);
    tree.elder.assign(nodes, 0);
    tree.benjamin.assign(nodes, 0);
    tree.level.assign(nodes, 0.0);
    tree.weight.assign(nodes, 0.0);
    tree.inertia.assign(nodes, 0.0);
    tree.size.assign(nodes, 0);
    tree.labels.assign(nodes, std::string(15, ' '));

    // D by place (places 1 to q hold the active groups).
    std::vector<std::vector<double>> D(static_cast<std::size_t>(m) + 1,
                                       std::vector<double>(static_cast<std::size_t>(m) + 1, 0.0));
    std::vector<int> place(static_cast<std::size_t>(m) + 1, 0);
    for (int j = 1; j <= m; ++j) {
        const std::size_t ji = static_cast<std::size_t>(j);
        const double pj = t.col_weight[ji - 1];
        for (int k = j + 1; k <= m; ++k) {
            const std::size_t ki = static_cast<std::size_t>(k);
            const double pk = t.col_weight[ki - 1];
            // Inertia of the union of two single columns. Raw weights give the same value as
            // frequencies: the N that divides the column weights here cancels the one that would
            // multiply 1 / pi in the distance. The levels are thus on the scale of
            // dist.total_inertia.
            D[ji][ki] = D[ki][ji] = pj * pk * dist.d2[ji - 1][ki - 1] / (pj + pk);
        }
        place[ji] = j;
        tree.weight[ji] = pj;
        tree.size[ji] = 1;
        tree.inertia[ji] = dist.inertia[ji - 1];
        tree.labels[ji] = tvr::padded(t.labels[ji - 1], 15);
    }
    io::write(Console, "(/,1X,'NOEUD',' VARI.',' AINE','BENJ.','POIDS','    INDICE',/)");

    std::vector<bool> joined(nodes, false);
    for (int node = m + 1; node <= 2 * m - 1; ++node) {
        // Number of groups still active: with m = 4, node 5 chooses among 4 groups, node 6 among 3
        // and node 7 joins the last 2.
        const int q = 2 * m - node + 1;
        int pa = 2, pb = 1;
        double best = D[2][1];
        for (int a = 2; a <= q; ++a)
            for (int b = 1; b < a; ++b)
                if (D[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] < best) {
                    best = D[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
                    pa = a;
                    pb = b;
                }
        // The elder is the node of the lower number.
        int pe = pa, pbj = pb;
        if (place[static_cast<std::size_t>(pa)] > place[static_cast<std::size_t>(pb)]) std::swap(pe, pbj);
        const int e = place[static_cast<std::size_t>(pe)], b = place[static_cast<std::size_t>(pbj)];
        const std::size_t ni = static_cast<std::size_t>(node), ei = static_cast<std::size_t>(e),
                          bi = static_cast<std::size_t>(b);
        tree.elder[ni] = e;
        tree.benjamin[ni] = b;
        tree.level[ni] = best;
        tree.weight[ni] = tree.weight[ei] + tree.weight[bi];
        tree.size[ni] = tree.size[ei] + tree.size[bi];
        tree.inertia[ni] = tree.inertia[ei] + tree.inertia[bi];
        joined[ei] = joined[bi] = true;

        // The inertia of the union of the new node with every other group.
        const double we = tree.weight[ei], wb = tree.weight[bi];
        const double he = tree.level[ei], hb = tree.level[bi];
        // D holds the inertia of whole unions, not the increase due to a merge, hence the levels
        // of the three groups subtracted in the formula. With three leaves of weight 1 at level 0,
        // best = 0.5 and the other two unions at 2 and 4.5, the new value is (2 x 0.5 + 2 x 2 + 2
        // x 4.5) / 3 = 4.67.
        for (int p = 1; p <= q; ++p) {
            if (p == pe || p == pbj) continue;
            const std::size_t pi = static_cast<std::size_t>(p);
            const std::size_t ui = static_cast<std::size_t>(place[pi]);
            const double wu = tree.weight[ui], hu = tree.level[ui];
            const double v = ((we + wb) * best + (wb + wu) * D[pi][static_cast<std::size_t>(pbj)] +
                              (we + wu) * D[pi][static_cast<std::size_t>(pe)] - we * he - wb * hb - wu * hu) /
                             (we + wb + wu);
            D[pi][static_cast<std::size_t>(pe)] = D[static_cast<std::size_t>(pe)][pi] = v;
        }
        // The new node takes the elder's place and the last group fills the benjamin's, so that
        // places 1 to q - 1 are the active ones at the next step. This must follow the update of
        // D: when the elder itself sits in place q, the row moved is the one just computed.
        place[static_cast<std::size_t>(pe)] = node;
        if (pbj != q) {
            const std::size_t bj = static_cast<std::size_t>(pbj), qi = static_cast<std::size_t>(q);
            place[bj] = place[qi];
            for (int p = 1; p < q; ++p) {
                const std::size_t pi = static_cast<std::size_t>(p);
                if (p == pbj) continue;
                D[bj][pi] = D[pi][bj] = D[qi][pi];
            }
        }
        // Sum of the levels of the groups not yet merged into another, that is the inertia inside
        // the current groups. Leaves are left out, their level being 0. Multiplied by N when
        // printed, it is on the chi-square scale.
        double open_levels = 0;
        for (int x = m + 1; x <= node; ++x)
            if (!joined[static_cast<std::size_t>(x)]) open_levels += tree.level[static_cast<std::size_t>(x)];
        io::write(Console, "(3X,I3,F6.3,3I5,F10.5,F12.5)", node, static_cast<float>(best), e, b,
                  tree.size[ni], static_cast<float>(best), static_cast<float>(t.N * open_levels));
    }
    const double root = tree.level[static_cast<std::size_t>(2 * m - 1)];
    // The root holds every column, so its level should equal the total inertia computed directly;
    // the gap in percent measures the rounding built up by the successive updates. A zero total
    // would make the ratio meaningless and gives 0.
    tree.relative_error = dist.total_inertia > 0 ? 100.0 - 100.0 * root / dist.total_inertia : 0.0;
    io::write_list(Console, " ");
    io::write_list(Console, "ERREUR RELATIVE :", static_cast<float>(tree.relative_error), " %");
    io::write_list(Console, " ");
    return tree;
}

// The f5.0 field ends with a decimal point at index 11, which the 'u' replaces: class 1 of size 40
// goes from "Cl. 1 (  40.ce)" to "Cl. 1 (  40uce)", 15 characters. A change to the format must
// keep that index in step.
std::string built_label(int j, float size) {
    std::string label = io::format("(3hCl.,i2,2h (,f5.0,3hce))", j, size);
    label[11] = 'u';
    return label;
}

void draw_cah_tree(int unit, const CahTree& tree) {
    if (tree.nodes() > kMaxNodes) stop("###C2: CAH: Plus de 200 noeuds");
    stage_c::DendroTable table(tree.nodes());
    table.k = tree.m;
    table.n = tree.nodes();
    for (int x = 1; x <= tree.nodes(); ++x) {
        const std::size_t xi = static_cast<std::size_t>(x);
        // The drawing gets the merge level as its poids, not the weight of the node, so leaves
        // enter with 0. Only nodes above m have an elder and a benjamin to copy.
        table.poids[xi] = static_cast<float>(tree.level[xi]);
        table.labels[xi] = tree.labels[xi];
        if (x > tree.m) {
            table.aine[xi] = tree.elder[xi];
            table.benjamin[xi] = tree.benjamin[xi];
        }
    }
    stage_c::BAOBAB2(unit, table);
}

namespace {

constexpr int kReport = tvr::units::kReport;
constexpr int kMinFormFrequency = 3;

}  // namespace

// Runs the whole step for the classification named in the "C1" line. A blank identifier, a missing
// C2_DICB or just two classes ends it quietly with no tree; a class count out of range or a table
// without usable rows stops the program.
void CAH(tvr::StageContext& ctx) {
    const C1Line c1 = read_c1_line(ctx.par("C1").line);
    if (is_blank(c1.c12)) return;
    const std::string folder = ctx.analysis_folder();  // the "C2" line must be there
    const std::string suffix = suffix_of(c1.c12);
    const std::string dashes = " -------------------------------------------";
    io::write(Console, "(a)", "");
    io::write(Console, "(a)", dashes);
    io::write(Console, "(a)", " * Classification Ascendante Hiérarchique  *");
    io::write(Console, "(a)", dashes);
    io::write(Console, "(a)", "");
    io::write(Console, "(a)", "");
    io::write_list(Console, " Dossier traité :", folder);
    io::write_list(Console, " Suffixe de l'analyse :", c1.c12);
    io::write(Console, "(a)", "");
    io::write_list(Console, "Fréquence d'élimination d'une classe :", c1.c11);

    const std::string dicb = folder + std::string(names::kC2Dicb) + suffix;
    if (!io::exists(dicb)) {
        io::write_list(Console, "Pas de C.A.H. :", std::string(names::kC2Dicb) + suffix, "est introuvable");
        return;
    }
    open_input(units::kRprof, folder, std::string(names::kRprof) + suffix);
    int m = 0;
    std::vector<float> sizes(kMaxClasses, 0.f);
    // The slash skips the first line; the second gives the number of classes, then their sizes,
    // which serve only for the default labels.
    io::read(units::kRprof, "(/i4,62F5.0)", m, sizes);
    io::close(units::kRprof);
    io::write_list(Console, "Nombre de classes de DICB.", c1.c12, " : ", m);
    if (m == 2) {
        io::write_list(Console, "Pas de C.A.H. car il n'y a que deux classes");
        return;
    }
    if (m < 2 || m > kMaxClasses) stop("###C2: Nbre de colonnes de DICB incorrect");

    CahTable table;
    for (int j = 1; j <= m; ++j)
        table.labels.push_back(built_label(j, sizes[static_cast<std::size_t>(j - 1)]));
    const std::string nom = folder + std::string(names::kC1Nom) + suffix;
    if (io::optional_input_present(nom)) {
        io::open(units::kC1Nom, nom, io::Status::Old);
        int count = 0;
        if (io::try_read(units::kC1Nom, "(i4)", count) != io::Rd::Ok) count = 0;
        // Names are taken only if the file announces exactly m of them and all can be read;
        // otherwise the built labels stay, so the two kinds are not mixed.
        if (count == m) {
            std::vector<io::Text> names(static_cast<std::size_t>(m), io::Text(15));
            if (io::try_read(units::kC1Nom, "(20a15)", names) == io::Rd::Ok)
                for (int j = 0; j < m; ++j)
                    table.labels[static_cast<std::size_t>(j)] = names[static_cast<std::size_t>(j)].str();
        }
        io::close(units::kC1Nom, true);
    }

    ctx.report(cp1252::from_source("$C2: Classification Ascendante Hiérarchique de C2_DICB") + c1.c12, "$");
    // The dendrogram file is written whole once the tree is made: no run
    // leaves it with a title and no tree, nor with an earlier run's tree.
    const std::string dendro = folder + std::string(names::kDendro) + suffix;
    fsx::remove(dendro);
    {
        std::vector<io::Text> shown;
        for (const std::string& l : table.labels) shown.emplace_back(15, l);
        io::write_list(Console, shown);
        io::write(Console, "(a)", "");
    }

    open_input(units::kC2Dicb, folder, std::string(names::kC2Dicb) + suffix);
    std::vector<double> values(static_cast<std::size_t>(m));
    std::vector<float> row(static_cast<std::size_t>(m));
    int freq = 0;
    char type = ' ';
    while (io::try_read(units::kC2Dicb, "(4X,I4,A1,25X,(62F5.0))", freq, type, row) == io::Rd::Ok) {
        // A line of type 'r' or 's' ends the part of the table that is analysed; what follows it
        // is not read.
        if (type == 'r' || type == 's') break;
        double sum = 0;
        // Copies the count into values and adds it to the sum in one go. Rows without any count or
        // with a frequency under 3 are skipped and do not use up the row limit.
        for (std::size_t j = 0; j < row.size(); ++j) sum += values[j] = row[j];
        if (sum <= 0 || freq < kMinFormFrequency) continue;
        // Tested before adding, so exactly kMaxCahRows rows are accepted and the next one to be
        // kept stops the program.
        if (table.rows() == kMaxCahRows) stop("###C2: CAH: Plus de 1500 lignes dans C2_DICB.");
        table.add_row(values);
    }
    io::close(units::kC2Dicb);
    io::write(Console, "(a)", "");
    io::write_list(Console, "Effectif minimum d'un mot    :", kMinFormFrequency);
    io::write_list(Console, "Nombre de lignes analysées   :", table.rows());
    io::write_list(Console, "Nombre de colonnes analysées :", m);
    io::write(Console, "(a)", "");
    if (table.rows() == 0) stop("###C2: CAH: Fin de fichier anormale...");

    PIPJ(table, c1.c11);
    // PIPJ may have removed classes, so the count is tested again here: m was at least 3 when
    // read, but fewer columns may be left.
    if (table.columns() > 2 && table.rows() > 0) {
        const CahTree tree = CAH_AGREG(table);
        draw_cah_tree(Console, tree);
        draw_cah_tree(kReport, tree);
        io::write_list(kReport, " ");
        io::open(units::kDendro, dendro, io::Status::Replace);
        io::write_list(units::kDendro, "$C2: Classification Ascendante de C2_DICB", c1.c12);
        draw_cah_tree(units::kDendro, tree);
        io::write_list(units::kDendro, " ");
        io::endfile(units::kDendro);
        io::close(units::kDendro);
    } else {
        io::write_list(Console, "**** Moins de trois variables : pas de C.A.H.");
    }
    io::endfile(kReport);
    io::close(kReport);
}

}  // namespace c2
