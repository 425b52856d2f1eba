/*
 * Builds the tree of classes by splitting one node at a time, the largest open one first. In each
 * round ALGBAS gathers the units and item slots of the chosen node, PIPJ strips the ones that
 * weigh too little, and analyse_node runs the factor, the cut, the exchange and the item ranking
 * on what is left. The signs that come back move units and slots into two new nodes, which may be
 * chosen in later rounds. What passes from one round to the next is held in ALGBAS's local arrays,
 * indexed by unit, slot or node number.
 */
#include "stages/b/b3/division.h"

#include <algorithm>
#include <string>

#include "stages/common/stage.h"

namespace b3 {

// The root takes one number and each division two more, so 10 classes need 9 divisions and 2 * 9 +
// 1 = 19 numbers, as long as max_nodes allows it.
int nodes_allowed(int c21) { return std::min(2 * (c21 - 1) + 1, max_nodes); }

// Dropping items lowers the weights of units, and dropping units lowers the weights of items, so
// both tests are repeated until a pass drops no unit. Each further pass has lost at least one
// unit, so the loop ends.
NodeTable PIPJ(const OnesTable& table, std::vector<int> units, std::vector<int> slots,
               const std::vector<int>& slot_item, const Out& out) {
    out.con_free("Appel PIPJ : ", table.jmax, table.imax);
    NodeTable node;
    // The units of each item in the node, counted over the node's own rows
    // (not the item's column of the whole table); cleared after each use.
    std::vector<int> in_units(table.jmax, 0);
    std::vector<int> item_kept(table.jmax, 0);
    for (;;) {
        for (int u : units)
            for (int j : table.row(u)) ++in_units[j];
        std::vector<int> kept_slots, kept_w;
        for (int s : slots) {
            // Slots hold item numbers from 1, while the rows of the table hold indexes from 0,
            // hence the - 1 here and below.
            const int count = in_units[slot_item[s] - 1];
            if (count > 3) {
                kept_slots.push_back(s);
                kept_w.push_back(count);
            }
        }
        // Cleared whole: a pass over the items rather than over every one of the rows.
        std::fill(in_units.begin(), in_units.end(), 0);
        const int items_dropped = static_cast<int>(slots.size() - kept_slots.size());
        // With no item left the node goes back with n = 0 and no items, and the caller's test on
        // the item count then closes it.
        if (kept_slots.empty()) {
            out.con("('**** pipj : imv est egal a 0')");
            node.units = std::move(units);
            node.unit_w.assign(node.units.size(), 0);
            node.slots.clear();
            node.items.clear();
            node.item_w.clear();
            node.n = 0;
            return node;
        }
        out.con("(' Controle des poids :',I4,' items elimines car de poids <= 3.')", items_dropped);
        out.lst("(a)", " ");
        out.lst("(' Controle des poids :',I4,' items elimines car de poids <= 3.')", items_dropped);

        // Flags are raised for the kept items only and lowered again after the units are weighed,
        // so the array is all zero at the start of the next pass.
        for (int s : kept_slots) item_kept[slot_item[s] - 1] = 1;
        std::vector<int> kept_units, unit_w;
        int n = 0;
        for (int u : units) {
            int count = 0;
            for (int j : table.row(u)) count += item_kept[j];
            if (count > 1) {
                kept_units.push_back(u);
                unit_w.push_back(count);
                n += count;
            }
        }
        for (int s : kept_slots) item_kept[slot_item[s] - 1] = 0;
        out.con_free(" PIPJ : akt= ", n);
        const int units_dropped = static_cast<int>(units.size() - kept_units.size());
        units = std::move(kept_units);
        slots = std::move(kept_slots);
        // The item weights were counted over exactly these units, so with none dropped they still
        // hold, and the unit weights and the item weights both sum to n. Items dropped in this
        // same pass do not matter, since an item's weight depends on the units alone.
        if (units_dropped == 0) {
            node.units = std::move(units);
            node.unit_w = std::move(unit_w);
            node.slots = std::move(slots);
            node.items.clear();
            for (int s : node.slots) node.items.push_back(slot_item[s] - 1);
            node.item_w = std::move(kept_w);
            node.n = n;
            return node;
        }
        out.lst("(' Controle des poids :',I4,' unites eliminees de poids <= 1.')", units_dropped);
    }
}

namespace {

// Four items a line, as "(4(I4,' (',F5.1,',',F5.1,'); '))" lays them.
void write_item_list(const Out& out, const std::vector<ItemEntry>& list) {
    if (out.listing == kNoUnit) return;
    std::string line;
    for (std::size_t p = 0; p < list.size(); ++p) {
        line += io::format("(I4,' (',F5.1,',',F5.1,'); ')", list[p].word, list[p].cos2, list[p].ctr);
        // A line goes out after every fourth entry and after the last one: six entries give a line
        // of four and a line of two.
        if (p % 4 == 3 || p + 1 == list.size()) {
            out.lst("(a)", line);
            line.clear();
        }
    }
}

}  // namespace

// Expects the node's adjacency lists to be built already, as the factor and the cut walk them.
// Either of these two steps may find no structure; the result then comes back with divided still
// false and its signs empty, and the caller must test that before reading them.
NodeAnalysis analyse_node(const NodeTable& node, const std::vector<int>& item_word, int x, int parent, int c1,
                          int c2, const Out& out) {
    NodeAnalysis res;
    out.both(
        "(/,/,1X,79('*'),/,/,1X,9('-'),'>      Analyse du tableau n0',I4,"
        "'  nant aine benj jmax imax',/,43X,5I5)",
        x, parent, c1, c2, node.item_count(), node.unit_count());

    // 1) First factor.
    out.con_free("*** appel ANCO ***");
    res.factor = ANCO(node);
    const FactorResult& f = res.factor;
    if (!f.divisible) {
        out.both_free("Tableau sans structure : la classe reste terminale");
        return res;
    }
    out.con_free(" 1 =", f.q_check);
    constexpr std::string_view factor_line =
        "(' 1) Recherche du premier facteur de l''A.F.C. du tableau.',/,/,"
        "' Nombre d''iterations :',I5,' precision :',F14.8)";
    out.con(factor_line, f.iterations, f.precision);
    out.lst("(a)", " ");
    out.lst(factor_line, f.iterations, f.precision);
    constexpr std::string_view weights_line =
        "(/,10X,'Poids',3X,'Inertie',8X,'Chi2',8X,'V.P.',7X,'pourc',/,1X,4E12.5,2F12.2,/)";
    // The console line also ends with n times lambda; the listing stops at the percentage.
    out.con(weights_line, f.n, f.inertia, f.chi2, f.lambda, f.pourc, f.n_lambda);
    out.lst(weights_line, f.n, f.inertia, f.chi2, f.lambda, f.pourc);

    // 2) Optimal cut.
    out.con_free("*** appel DICSU1 ***");
    res.cut = DICSU1(node, f.unit_score);
    const CutResult& c = res.cut;
    if (c.approximate_sort) out.lst("('******* tri approximatif car m>500')");
    if (!c.divisible) {
        out.both_free("Tableau sans structure : la classe reste terminale");
        return res;
    }
    out.lst(
        "(/,' 2) Recherche de l''hyperplan optimal.',/,/,"
        "' Maximum  Ki  Maxi_r Ki2  Mini_r Ki3   Seuil',/,1X,F7.4,I4,F8.4,I4,F8.4,I4,F8.4)",
        c.best_n, c.ki, c.maxr_n, c.ki2, c.minr_n, c.ki3, c.seuil);
    out.lst_free(" ");
    out.lst_free("Decoupage en 10 classes : inertie-inter moyenne :");
    std::array<float, 10> counts{};
    // The counts are turned into reals because the format prints them with F7.0.
    for (int t = 0; t < 10; ++t) counts[t] = static_cast<float>(c.tenth_count[t]);
    out.lst("(1X,10F7.4,/,2X,10F7.0)", c.tenth_mean, counts);
    if (c.near_zero_chosen) out.con_free(" choix de ki2 pour definir la partition", c.ki2);
    out.lst_free(" ");
    out.lst_free("3) Recherche de la partition optimale. ");

    // 3) Exchange.
    Partition part = c.part;
    out.con_free("*** appel DICSUJ ***");
    out.con_free(" ");
    out.con_free("Nombre maximum d'itérations =", nids);
    // The exchange changes part in place. As part is a copy, res.cut keeps the partition as it was
    // before any unit moved, while the item ranking below works on the improved one.
    res.exchange = DICSUJ(node, part, f.unit_contrib, f.chi2);
    const ExchangeResult& e = res.exchange;
    constexpr std::string_view ki_line =
        "(/,'  ki =',I4,' la partition des unites extrait',F7.2,'% de l''inertie soit',F12.8,/)";
    out.lst_free(" ");
    out.lst(ki_line, e.ki_start, e.pct_start, e.r_n_start);
    if (e.too_small) {
        out.con_free(" Non execution de l'algorithme d'échange!");
        out.con_free(" car la classe retenue est trop petite ( ² 3% )");
    }
    for (const ExchangePass& p : e.passes)
        out.lst("(' Nombre d unites mal placees :',I4,' inertie-inter :',F10.8)", p.badly_placed, p.r_n);
    // The field stays at -1 unless the exchange ended by setting units aside, so these lines are
    // skipped in the other cases.
    if (e.eliminated >= 0) {
        out.lst_free(" ");
        out.lst_free("Nombre d unites eliminees  :", e.eliminated);
    }
    out.lst_free("Nombre d'iterations", e.iterations);
    out.lst(ki_line, e.ki_end, e.pct_end, e.r_n_end);
    constexpr std::string_view class_line =
        "(' -> classe numero',I3,' (',I5,' u.s.) - % inertie inter -',' % inertie totale ',/,"
        "30X,F14.5,5X,F14.5)";
    out.lst(class_line, c1, e.ki_end, e.inter1, e.total1);
    // The second class is shown as the complement of the first: the remaining units, and 100 minus
    // each of its percentages.
    out.lst(class_line, c2, e.units - e.ki_end, 100.0f - e.inter1, 100.0f - e.total1);
    out.con_free(" f :", e.f, "; chi2 du tableau condensé : ", e.r);

    // 4) Items.
    out.lst_free(" ");
    out.lst_free("4) Classement des items.");
    out.lst_free(" ");
    res.items = DICOBJ(node, part, f, item_word);
    const ItemsResult& it = res.items;
    out.lst_free("Seuil du chi2 =", it.seuil);
    out.con_free("*** appel DICOBJ ***");
    out.lst_free(" ");
    out.con("(' xin1=',F7.2,'% xin2=',F7.2,'% xin3=',F7.2,'% ',/)", it.xin1, it.xin2, it.xin3);
    out.lst_free("Distribution des items par classe :", it.n1, it.nc_neg, it.nc_pos);
    if (it.approximate_sort) out.lst("('******* tri approximatif car m>500')");
    constexpr std::string_view group_line =
        "(/,' Groupe numero',I4,';  Nombre d''items classes :',I4,/,"
        "' Liste des 20 items les plus satures (num (cos2,ctr)):')";
    out.lst(group_line, c1, it.n1);
    write_item_list(out, it.first_list);
    out.lst(group_line, c2, it.n2);
    write_item_list(out, it.second_list);
    out.lst("(/,' Nombre d''items communs aux 2 classes :',I5,' soit :',F7.2,' %')", it.nc_neg + it.nc_pos,
            it.common_pct);

    res.divided = true;
    // A score of 0 marks a unit set aside by the exchange; the caller leaves it in the parent
    // node.
    res.unit_score = part.score;
    res.item_sign = it.sign;
    return res;
}

// The sign of size[v] carries the state of a node: negative for a candidate still to be examined,
// with its unit count as magnitude, positive once divided, 0 when terminal. A slot is one presence
// of an item in one node. Slots 1 to jmax are the items themselves, and later ones are copies made
// when an item goes to both children.
CdhTree ALGBAS(const B3Tables& t, int na, const Out& out) {
    const OnesTable& table = t.ones;
    const int imax = table.imax, jmax = table.jmax;
    const int jt = std::max(t.jma + 1, 32);
    const int slot_cap = std::max(10 * jt, jmax);
    out.con_free("appel ALGBAS :");

    std::vector<int> unit_node(imax, 1);
    std::vector<int> slot_item(slot_cap + 1), slot_node(slot_cap + 1, 0);
    for (int s = 1; s <= slot_cap; ++s) slot_item[s] = s;
    // Node numbers start at 1, so a slot in node 0 is never gathered: this is how unselected items
    // stay out.
    for (int s = 1; s <= jmax; ++s) slot_node[s] = t.selected[s - 1] ? 1 : 0;
    int in_use = jmax;

    std::vector<float> size(na + 1, 0), code(na + 1, 0);
    std::vector<int> parent(na + 1, 0), first(na + 1, 0), second(na + 1, 0);
    size[1] = static_cast<float>(-imax);
    int last_created = 1, last_first = 0, last_chosen = 0;

    // A round that does not end the loop settles one candidate for good, as terminal or as
    // divided, so na rounds are enough for na node numbers.
    for (int round = 0; round < na; ++round) {
        // The largest candidate above npos units; ties to the lowest number.
        int x = 0;
        float largest = 0;
        for (int v = 1; v <= last_created; ++v)
            if (size[v] < 0 && -size[v] > npos && -size[v] > largest) {
                largest = -size[v];
                x = v;
            }
        if (x == 0) break;
        last_chosen = x;

        std::vector<int> units, slots;
        for (int u = 0; u < imax; ++u)
            if (unit_node[u] == x) units.push_back(u);
        for (int s = 1; s <= in_use; ++s)
            if (slot_node[s] == x) slots.push_back(s);
        NodeTable node = PIPJ(table, std::move(units), std::move(slots), slot_item, out);
        // The weight control can shrink a node that looked large enough. It becomes terminal, and
        // the next round tries another candidate.
        if (node.unit_count() < npos || node.item_count() <= 3) {
            size[x] = 0;
            continue;
        }
        // Children are numbered in pairs, the first even and the second odd: 2 and 3 for the root,
        // then 4 and 5 for whichever node is divided next.
        const int c1 = last_first + 2, c2 = last_created + 2;
        // Running out of numbers ends the whole series, not just this node. The test must come
        // before any write to the arrays below, which have na + 1 cells.
        if (c2 > na) {
            out.con("(' kp2=',I4,'> na=',I4)", c2, na);
            break;
        }
        build_node_lists(table, node);
        const NodeAnalysis a = analyse_node(node, t.item_word, x, parent[x], c1, c2, out);
        if (!a.divided) {
            size[x] = 0;
            continue;
        }
        out.con_free("Retour dans ALGBAS");
        size[x] = static_cast<float>(node.unit_count());
        out.both("(1X,79('*'))");

        int count1 = 0, count2 = 0;
        // Units removed by the weight control are not in node.units, so like those with score 0
        // they keep x as their node.
        for (int u = 0; u < node.unit_count(); ++u) {
            const int s = a.unit_score[u];
            if (s < 0) {
                unit_node[node.units[u]] = c1;
                ++count1;
            } else if (s > 0) {
                unit_node[node.units[u]] = c2;
                ++count2;
            }
        }
        // A child of npos units or fewer gets size 0 at once and is never chosen.
        size[c1] = count1 > npos ? static_cast<float>(-count1) : 0.0f;
        size[c2] = count2 > npos ? static_cast<float>(-count2) : 0.0f;

        for (int j = 0; j < node.item_count(); ++j) {
            const int s = node.slots[j];
            const int v = a.item_sign[j];
            if (v < 0) {
                slot_node[s] = c1;
            } else if (v > 0) {
                // An item with sign 0 belongs to both children: its slot goes to the first and a
                // new slot to the second. If slot 7 is shared while 120 are in use, slot 7 moves
                // to c1 and slot 121, holding the same item, goes to c2. When the slots are full,
                // the item is dropped from both.
                slot_node[s] = c2;
            } else if (in_use == slot_cap) {
                out.con("(' jmad=jmtt -->',I5,' eliminee')", t.item_word[slot_item[s] - 1]);
                slot_node[s] = 0;
            } else {
                ++in_use;
                slot_item[in_use] = slot_item[s];
                slot_node[in_use] = c2;
                slot_node[s] = c1;
            }
        }
        // The code spells the path from the root in base 3, with 1 for a first child and 2 for a
        // second: the first child of the root's second child gets 3 * 2 + 1 = 7, which is 21 in
        // base 3.
        code[c1] = 3 * code[x] + 1;
        code[c2] = 3 * code[x] + 2;
        parent[c1] = parent[c2] = x;
        first[x] = c1;
        second[x] = c2;
        last_first = c1;
        last_created = c2;
    }

    out.con("(/,' jmad =',I4,'   np =',I3)", in_use, last_chosen);
    const int np = last_created;
    out.con_free(" np=", np, "na =", na);
    // Candidates still open when the series stopped become terminal, so no negative size reaches
    // the tree.
    for (int v = 1; v <= np; ++v)
        if (size[v] < 0) size[v] = 0;
    out.lst("(/,' Definition des tableaux terminaux et de l''arbre :',/)");
    out.con_free("FILE12 imax,jmax,np :", imax, jmax, np);

    CdhTree tree;
    tree.imax = imax;
    tree.jmax = jmax;
    tree.np = np;
    tree.unit_no = t.unit_no;
    tree.unit_node = std::move(unit_node);
    // Only the original slot of each item is kept, not its copies, so a shared item is recorded on
    // the side of the first child. Cell 0 is skipped because slots count from 1.
    tree.item_node.assign(slot_node.begin() + 1, slot_node.begin() + 1 + jmax);
    // The node arrays keep their unused cell 0, so that a node number indexes them directly.
    tree.first.assign(first.begin(), first.begin() + np + 1);
    tree.second.assign(second.begin(), second.begin() + np + 1);
    tree.size.assign(size.begin(), size.begin() + np + 1);
    tree.code.assign(code.begin(), code.begin() + np + 1);
    out.con_free("Fin de Algbas");
    return tree;
}

}  // namespace b3
