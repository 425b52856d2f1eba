/*
 * Derives one advised partition from the couples of nodes that two descending trees share. SCPAR
 * loads the cross records through read_cross_records, and advise does the search on them in
 * memory, writing its progress through Out. The search gives classes to whole subtrees of both
 * trees, heaviest terminal class first, then renumbers them, adds small couples and drops classes
 * present in one tree only. On success SCPAR replaces the cross records on disk with the two
 * recoding rows; otherwise it stops, adding to the message what the tried settings would give.
 */
#include "stages/c/c1/partition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "stages/c/c1/crossing.h"
#include "stages/c/c1/inputs.h"
#include "platform/cp1252.h"

namespace c1 {

namespace {

constexpr int kNodes = kMaxTreeNodes + 1;  // node numbers 0..30 of a crossed tree
using Subtrees = std::array<std::array<bool, kNodes + 1>, kNodes + 1>;

// flags[i][q]: node q lies in the subtree of node i (q = i included).
Subtrees subtrees(const std::vector<int>& parent, int n) {
    Subtrees flags{};
    for (int q = 1; q <= kNodes; ++q) flags[q][q] = true;
    // Parents are numbered above their children, so the row of p is complete by the time it is
    // copied into its parent's. With nodes 1 and 2 under 4, and 4 under 5, row 4 already holds 1,
    // 2 and 4 when row 5 receives it. Changing the order of p would lose descendants.
    for (int p = 1; p <= n; ++p) {
        const int a = parent[p];
        for (int q = 1; q <= a; ++q)
            if (flags[p][q]) flags[a][q] = true;
    }
    return flags;
}

// Both bounds are included, so slice(v, 1, n) drops the unused entry 0.
std::vector<int> slice(const std::vector<int>& v, int first, int last) {
    return std::vector<int>(v.begin() + first, v.begin() + last + 1);
}

// A row "(A,A,20I3)", further values 20 a line under the first ones, on the
// listing and (console) on the console too.
void recoding_row(const Out& out, bool listing, bool console, std::string_view head, std::string_view tag,
                  const std::vector<int>& values) {
    const auto write = [&](std::string_view layout, const auto&... items) {
        if (listing) out.lst(layout, items...);
        if (console) out.con(layout, items...);
    };
    const std::size_t first = std::min<std::size_t>(values.size(), 20);
    write("(A,A,20I3)", head, tag, std::vector<int>(values.begin(), values.begin() + first));
    for (std::size_t i = first; i < values.size(); i += 20)
        write("(6X,20I3)",
              std::vector<int>(values.begin() + i, values.begin() + std::min(values.size(), i + 20)));
}

// Closes the listing, so nothing may be written to it after this call; the caller must return at
// once.
void no_advice(const Out& out) {
    out.con_empty();
    out.con("(a)", "*** C3 : Pas de partition conseillée *** ");
    out.lst("(a)", "*** Pas de partition conseillee ...");
    if (out.listing != kNoUnit) io::close(out.listing);
    out.con_empty();
}

}  // namespace

CrossRecords read_cross_records(int unit, std::string_view name) {
    const auto malformed = [&] { stop("### C1: Erreur dans " + std::string(name)); };
    io::rewind(unit);
    CrossRecords in;
    std::string s;
    if (io::try_read(unit, "(a)", s) != io::Rd::Ok) malformed();
    in.s1 = s.empty() ? ' ' : s[0];
    if (io::try_read(unit, "(a)", s) != io::Rd::Ok) malformed();
    in.s2 = s.empty() ? ' ' : s[0];
    std::vector<int> values;
    for (auto [n, parent] : {std::pair{&in.n1, &in.parent1}, std::pair{&in.n2, &in.parent2}}) {
        // The limit leaves room for the root, which is not counted in n but appears as parent n +
        // 1.
        if (read_counted(unit, "(20I4)", 20, kMaxTreeNodes - 1, values) != io::Rd::Ok) malformed();
        *n = static_cast<int>(values.size());
        parent->assign(1, 0);
        parent->insert(parent->end(), values.begin(), values.end());
        for (int j = 1; j <= *n; ++j)
            if ((*parent)[j] <= j || (*parent)[j] > *n + 1) malformed();
    }
    // read_values appends: without the clear, the parents of the second tree would be taken for
    // nuce and ncmax.
    values.clear();
    if (read_values(unit, "(20I4)", 20, 2, values) != io::Rd::Ok) malformed();
    in.nuce = values[0];
    in.ncmax = values[1];
    for (auto [n, w] : {std::pair{in.n1, &in.w1}, std::pair{in.n2, &in.w2}}) {
        // The filler goes in first and the weights are appended after it, so w[j] belongs to node
        // j.
        w->assign(1, 0);
        if (read_values(unit, "(20I4)", 20, n, *w) != io::Rd::Ok) malformed();
    }
    std::array<int, 20> record{};
    // The couples have no count before them: the end of the file is the normal way out, and only
    // an unreadable record stops the run.
    for (;;) {
        const io::Rd r = io::try_read(unit, "(20I4)", std::span(record));
        if (r == io::Rd::End) break;
        if (r == io::Rd::Bad) malformed();
        in.couples.push_back({record[0], record[1], record[2]});
    }
    return in;
}

Advice advise(const CrossRecords& in, const Out& out) {
    const int n1 = in.n1, n2 = in.n2;
    // The n nodes and the root make 2k - 1 nodes for k terminal classes, hence k = (n + 2) / 2: 8
    // nodes give 5 classes, numbered 1 to 5.
    const int k1 = (n1 + 2) / 2, k2 = (n2 + 2) / 2;
    // These numbers index the subtree tables below, so they are checked before any use.
    for (const auto& c : in.couples) {
        if (c.a < 1 || c.a > kMaxTreeNodes) stop("### C1: SCPAR: Erreur / valeur n1");
        if (c.b < 1 || c.b > kMaxTreeNodes) stop("### C1: SCPAR: Erreur / valeur n2");
    }
    std::vector<int> w1(kNodes + 1, 0), parent1(kNodes + 1, 0), parent2(kNodes + 1, 0);
    for (int j = 1; j <= n1; ++j) {
        w1[j] = in.w1[j];
        parent1[j] = in.parent1[j];
    }
    for (int j = 1; j <= n2; ++j) parent2[j] = in.parent2[j];

    // The terminal classes of tree 1 by decreasing weight (a selection sort
    // that exchanges, as the listing's order shows).
    float total_weight = 0.0f;
    for (int c = 1; c <= k1; ++c) total_weight += static_cast<float>(w1[c]);
    out.con_free(" poids total : ", total_weight);
    std::vector<int> order(k1 + 1), key(k1 + 1);
    for (int c = 1; c <= k1; ++c) {
        order[c] = c;
        key[c] = -w1[c];
    }
    // Ties do not keep their order: weights 5, 5, 9 come out as classes 3, 2, 1, because the first
    // exchange sends class 1 to the end. A stable sort would give 3, 1, 2 and could change the
    // partition, as classes are examined in this order.
    for (int i = 1; i < k1; ++i) {
        int j = i;
        for (int q = i + 1; q <= k1; ++q)
            if (key[q] < key[j]) j = q;
        std::swap(key[i], key[j]);
        std::swap(order[i], order[j]);
    }

    const Subtrees sub1 = subtrees(parent1, n1);
    const Subtrees sub2 = subtrees(parent2, n2);

    std::vector<CrossRecords::Couple> kept;
    for (const auto& c : in.couples)
        if (c.count >= in.ncmax) kept.push_back(c);
    out.con_free(" nombre de correspondances examinées :", static_cast<int>(kept.size()));
    // A partition needs at least two couples. SCPAR recognises this stop by the text of its
    // message, so the two strings must change together.
    if (kept.size() <= 1) {
        out.con("(a)", "*** C3 : Pas de partition possible ***");
        out.lst("(a)", "*** Pas de partition possible ***");
        stop("### C1: Pas de partition possible !");
    }

    // The search: a class formed at the k-th examination carries the number k.
    struct State {
        // Counts examinations, refused ones included, so class numbers have gaps until the
        // renumbering.
        int k = 0;
        std::vector<int> icl1 = std::vector<int>(kMaxNodeTable + 1, 0);
        std::vector<int> icl2 = std::vector<int>(kMaxNodeTable + 1, 0);
        std::vector<int> couple_of = std::vector<int>(2 * kNodes + 1, 0);  // couple (from 1) of each class
    };
    State st, saved;
    std::vector<bool> active(k1 + 1, true);
    int pass = 1, acceptances = 0, kit = 0;
    float best_coef = -1.0f;
    const auto classes_with_couple = [&](const State& s, int& weight) {
        int ncla = 0;
        weight = 0;
        for (int c = 1; c <= s.k; ++c)
            if (s.couple_of[c] != 0) {
                ++ncla;
                weight += kept[s.couple_of[c] - 1].count;
            }
        return ncla;
    };
    const auto incomplete = [&](int cl) {
        out.con("(a)", "* La partition obtenue n'est pas complète *");
        active[cl] = false;
    };
    // Each examination makes its class inactive, whether it is accepted, refused or put aside, so
    // both passes end. The first pass forms classes only on subtrees still free; the second
    // returns to the terminal classes left without one and may enlarge an existing class.
    for (;;) {
        int cl = 0;
        for (int i = 1; i <= k1 && cl == 0; ++i)
            if (active[order[i]]) cl = order[i];
        if (cl == 0) {
            if (pass == 2) break;
            pass = 2;
            for (int c = 1; c <= k1; ++c) active[c] = st.icl1[c] == 0;
            continue;
        }
        out.con_free("**** examen de la classe:", cl, " poids :", w1[cl], parent1[cl]);
        ++st.k;
        out.scr_free("boucle 11/112", static_cast<int>(kept.size()));

        int j = 0;
        // The nodes that contain cl form a chain up the tree. With couples by increasing tree-1
        // node, as cross_partitions gives them, the first match is the smallest such subtree. j
        // counts from 1 so that 0 can mean none.
        for (std::size_t i = 0; i < kept.size() && j == 0; ++i)
            if (sub1[kept[i].a][cl]) j = static_cast<int>(i) + 1;
        if (j == 0) {
            incomplete(cl);
            continue;
        }
        const CrossRecords::Couple& couple = kept[j - 1];
        int first_class = 0;
        bool classed = false, same = true;
        // Looks at the terminal classes under the couple's node: classed tells that one at least
        // is taken, same that those taken all belong to a single class.
        for (int m = 1; m <= k1; ++m)
            if (sub1[couple.a][m] && st.icl1[m] != 0) {
                if (!classed)
                    first_class = st.icl1[m];
                else if (st.icl1[m] != first_class)
                    same = false;
                classed = true;
            }
        // Part of the subtree is already taken: cl is set aside without a class, which makes the
        // second pass take it up again.
        if (pass == 1 && classed) {
            active[cl] = false;
            continue;
        }
        // Accepting would melt two classes into one, so the couple is refused.
        if (pass == 2 && !same) {
            incomplete(cl);
            continue;
        }

        out.scr_free("boucle 113/123", n1);
        for (int p = 1; p <= n1; ++p)
            if (sub1[couple.a][p]) {
                // Subtrees are either nested or disjoint, so a class met here lies wholly inside
                // the new one and loses all its tree-1 nodes. Clearing its couple keeps the rule
                // that a class has a couple exactly when it still has nodes in icl1.
                if (st.icl1[p] != 0) st.couple_of[st.icl1[p]] = 0;
                st.icl1[p] = st.k;
                if (p <= k1) active[p] = false;
            }
        for (int p = 1; p <= n2; ++p)
            if (sub2[couple.b][p]) st.icl2[p] = st.k;
        st.couple_of[st.k] = j;
        out.con_free(st.k, "ième classe : ", couple.a, couple.b, couple.count);

        int weight = 0;
        const int ncla = classes_with_couple(st, weight);
        // Grows with both the number of classes and the share of weight covered: 5 classes holding
        // 150 out of 200 give 2 x 0.75 = 1.5, and a single class gives 0. The best value and kit
        // are only printed; they do not choose the state that is kept.
        const float coef = total_weight > 0.0f ? std::sqrt(static_cast<float>(ncla - 1)) *
                                                     static_cast<float>(weight) / total_weight
                                               : 0.0f;
        ++acceptances;
        if (coef > best_coef) {
            best_coef = coef;
            kit = acceptances;
        }
        out.con_free("nbre de classes :", ncla, "poids :", weight, " coef :", coef);
        out.con_free(" valeur de k=", st.k, "  kit=", kit);
        out.con("(A,1X,30I2)", "icl1", slice(st.icl1, 1, n1));
        out.con("(A,1X,30I2)", "icl2", slice(st.icl2, 1, n2));
        // Refused examinations still advance k, so the copy also brings k back to a class that has
        // a couple.
        saved = st;
    }

    // The state after the last acceptance.
    st = saved;
    int weight = 0;
    out.con_free(" Avant boucle ncla=", classes_with_couple(st, weight));
    out.con_free(" boucle 401 : ", st.couple_of[st.k]);
    out.con("(A,1X,30I2)", " #icl1", slice(st.icl1, 1, n1));
    out.con("(A,1X,30I2)", " #icl2", slice(st.icl2, 1, n2));

    // Classes of tree 1 renumbered 1, 2, ... in increasing order.
    std::vector<int> renumber(2 * kNodes + 1, 0);
    // Marks the numbers in use, then the loop below turns the marks into ranks: classes 2 and 5
    // become 1 and 2. Entry 0 is never marked, so "no class" stays 0.
    for (int p = 1; p <= n1; ++p)
        if (st.icl1[p] > 0) renumber[st.icl1[p]] = 1;
    int count = 0;
    for (int& r : renumber)
        if (r != 0) r = ++count;
    out.con("(a)", "  ");
    out.con_free(" nbre de classes de la partition :", count);
    Advice advice;
    advice.nmax = std::max(n1, n2);
    if (count < kMinAdvised || count > kMaxAdvised) {
        no_advice(out);
        return advice;
    }
    for (int p = 1; p <= n1; ++p)
        if (st.icl1[p] != 0) st.icl1[p] = renumber[st.icl1[p]];
    // Numbers of replaced classes may linger in icl2; they have no rank and become 0 here.
    for (int p = 1; p <= n2; ++p)
        if (st.icl2[p] != 0) st.icl2[p] = renumber[st.icl2[p]];

    count = 0;
    int sum = 0;
    const auto intersection = [&](int a, int b, int n) {
        out.con("(I4,A,I3,' et ',I3,' ; nombre d''u.c.e. :',I4)", count, "ième classe : intersection ", a, b,
                n);
        out.lst("(I4,A,I3,' et ',I3,' ; nombre d''u.c.e. :',I4)", count, "ieme classe : intersection ", a, b,
                n);
    };
    // couple_of still goes by examination number. As the classes with a couple are those found in
    // icl1, counting them in increasing order gives the same numbers as the renumbering.
    for (int c = 1; c <= st.k; ++c)
        if (st.couple_of[c] != 0) {
            const CrossRecords::Couple& couple = kept[st.couple_of[c] - 1];
            ++count;
            sum += couple.count;
            intersection(couple.a, couple.b, couple.count);
        }
    out.lst("(/a/)", " Examen des couples de faible effectif : ");
    out.con_free("#1 k= ", count);

    // Couples of terminal classes of low frequency, whatever their count; the
    // last terminal class of a tree is never taken here.
    for (const auto& c : in.couples)
        if (st.icl1[c.a] == 0 && c.a < k1 && st.icl2[c.b] == 0 && c.b < k2) {
            ++count;
            st.icl1[c.a] = count;
            st.icl2[c.b] = count;
            sum += c.count;
            intersection(c.a, c.b, c.count);
        }
    out.con_empty();
    out.con_free("#2 k= ", count, " nuce =", in.nuce, "Somme classes =", sum);
    out.con_empty();

    // VERIF: every class must have nodes in both trees.
    int mk = count;
    const int nmax = advice.nmax;
    out.scr_free("mk=", mk, " nc=", nmax);
    bool any_incomplete = false;
    for (int i = 1; i <= mk; ++i) {
        // nmax covers the longer tree; in the shorter one the extra entries are 0 and match no
        // class.
        const int in1 = static_cast<int>(std::count(st.icl1.begin() + 1, st.icl1.begin() + 1 + nmax, i));
        const int in2 = static_cast<int>(std::count(st.icl2.begin() + 1, st.icl2.begin() + 1 + nmax, i));
        if (in1 != 0 && in2 != 0) continue;
        any_incomplete = true;
        out.con("(a)", "*** VERIF : La partition est incomplète ***");
        out.scr_free("nc=", nmax);
        out.scr_free(slice(st.icl1, 1, nmax));
        out.scr_free(slice(st.icl2, 1, nmax));
        std::vector<int>& only = in1 != 0 ? st.icl1 : st.icl2;
        // A class found in one tree only is erased there, so that both lists end up with the same
        // set of numbers.
        if (in1 != 0 || in2 != 0) std::replace(only.begin() + 1, only.begin() + 1 + nmax, i, 0);
    }
    if (any_incomplete) {
        int next1 = 0, next2 = 0;
        for (int i = 1; i <= mk; ++i) {
            // Closes the gaps in each list separately: classes 1, 3, 4 become 1, 2, 3. The new
            // number never exceeds i, so it cannot collide with one still to be handled. Equal
            // totals are then required, or a number could mean different classes in the two trees.
            for (auto [icl, next] : {std::pair{&st.icl1, &next1}, std::pair{&st.icl2, &next2}}) {
                auto range = std::span(*icl).subspan(1, nmax);
                if (std::find(range.begin(), range.end(), i) == range.end()) continue;
                ++*next;
                std::replace(range.begin(), range.end(), i, *next);
            }
        }
        if (next1 != next2) stop("### C1: partition impossible");
        mk = next1;
        out.con_free("Nombre de classes retenues après verification", mk);
        recoding_row(out, false, true, "RCDH", std::string(1, in.s1), slice(st.icl1, 1, nmax));
        recoding_row(out, false, true, "RCDH", std::string(1, in.s2), slice(st.icl2, 1, nmax));
    }
    // The verification may have removed classes since the earlier test on their number, so a
    // partition of one class or none is turned down here.
    if (mk <= 1) {
        no_advice(out);
        return advice;
    }

    out.lst_empty();
    out.lst("(a)", "Tableau de recodification des classes :");
    out.lst_empty();
    std::vector<int> numbers;
    for (int p = 1; p <= nmax; ++p) numbers.push_back(p);
    recoding_row(out, true, false, "    ", "  ", numbers);
    out.lst_empty();
    recoding_row(out, true, true, "RCDH", std::string(1, in.s1), slice(st.icl1, 1, n1));
    recoding_row(out, true, true, "RCDH", std::string(1, in.s2), slice(st.icl2, 1, n2));

    advice.advised = true;
    advice.mk = mk;
    advice.icl1 = st.icl1;
    advice.icl2 = st.icl2;
    return advice;
}

void SCPAR() { SCPAR(Trials{}); }

void SCPAR(const Trials& trials) {
    const tvr::ParLine par = tvr::NOM_DOS("C1");
    const PlanC1 plan = read_plan_c1(par.line);
    const std::string folder = par.analysis_folder();
    io::write(io::Console, "(a)", "");
    io::write(io::Console, "(a)", "* Choix de la partition optimale conseillée  *");
    const CrossRecords in = read_cross_records(units::kRcdh, std::string(names::kRcdh) + plan.suffix);
    const int cp = units::kCpcdh;
    io::write(cp, "(a)", "");
    io::write(cp, "(a,i4)", " Nombre minimum d'uce pour qu'un couple soit retenu :", in.ncmax);
    io::write(cp, "(a)", "");
    io::write_list(io::Console, "Nombre minimum d'uce pour qu'un couple soit retenu :", in.ncmax);
    io::write(cp, "(a)", "");
    io::write(cp, "(a)", "Partition optimale conseillée :");
    io::write(cp, "(a)", "");
    io::write_list(io::Console, " nombre de classes terminales :", (in.n1 + 2) / 2, (in.n2 + 2) / 2);

    Out out;
    out.listing = cp;
    // The stops for want of a partition say what the settings tried give.
    const std::string tried = cp1252::from_source(trials_text(trials));
    Advice advice;
    try {
        advice = advise(in, out);
    } catch (const ::StageStop& s) {
        // Any other stop passes through unchanged, as does this one when no setting was tried.
        if (tried.empty() || s.message() != cp1252::from_source("### C1: Pas de partition possible !")) throw;
        // Beside a setting that gives one, the stop speaks of the plan's
        // settings alone, so that it never says no partition can be had.
        stop(cp1252::from_source(trials.helps ? "### C1: Pas de partition possible avec les réglages du plan !"
                                              : "### C1: Pas de partition possible !") +
             tried);
    }
    // The listing was already closed by no_advice, which leaves only the cross records to close.
    if (!advice.advised) {
        io::close(units::kRcdh, true);
        stop(cp1252::from_source(trials.helps ? "### C1: Pas de partition conseillée avec les réglages du plan !"
                                              : "### C1: Pas de partition conseillée !") +
             tried);
    }
    io::close(units::kRcdh);
    // Replaces the cross records, which must therefore have been read in full before. Both rows
    // run to nmax, so they have the same length even when the trees differ in size.
    io::open(units::kRcdh, folder + std::string(names::kRcdh) + plan.suffix, io::Status::Replace);
    io::write(units::kRcdh, "(30I2)", slice(advice.icl1, 1, advice.nmax));
    io::write(units::kRcdh, "(30I2)", slice(advice.icl2, 1, advice.nmax));

    tvr::S_VAL("    ", "$C1", 0);
    io::write(tvr::units::kTrace, "(5a,i4,a)", "$C11 : CDH", std::string(1, in.s1), " X CDH",
              std::string(1, in.s2));
    io::write(tvr::units::kTrace, "(a,i4)", "$C12 Nombre de classes :", advice.mk);
    io::endfile(tvr::units::kTrace);
    io::close(tvr::units::kTrace);
    io::endfile(cp);
    io::close(cp);
    io::endfile(units::kRcdh);
    io::close(units::kRcdh);
}

}  // namespace c1
