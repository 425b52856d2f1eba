// SCPAR and VERIF: the advised partition. Classes made of a subtree of tree
// 1 and the matching subtree of tree 2, taken from the couples of CPCDH so
// as to cover the terminal classes of tree 1 from the heaviest down, then
// completed by couples of terminal classes of low frequency and checked so
// that every class has nodes in both trees.
#pragma once

#include <string_view>
#include <vector>

#include "stages/c/c1/c1.h"

namespace c1 {

// Records 1 to 8 of "C1_rcdh." as CPCDH leaves them.
struct CrossRecords {
    char s1 = '1', s2 = '1';
    int n1 = 0, n2 = 0;                 // nodes of each tree without the root
    std::vector<int> parent1, parent2;  // nodes 1..n (entry 0 unused)
    int nuce = 0, ncmax = 0;
    std::vector<int> w1, w2;  // weights of nodes 1..n
    struct Couple {
        int a, b, count;
    };
    std::vector<Couple> couples;  // in file order
};

// Reads records 1 to 8 from the unit's start; `name` names the file in the
// stop of a malformed record.
CrossRecords read_cross_records(int unit, std::string_view name);

struct Advice {
    bool advised = false;         // false: no partition of 2 to 20 classes, or one class or none after VERIF
    int mk = 0;                   // classes
    int nmax = 0;                 // the larger of n1 and n2
    std::vector<int> icl1, icl2;  // class of every node 0..80 of each tree, 0 = none
};

// The search of SCPAR and VERIF on the records. Lines go to the console,
// the screen and the listing "C1_cpcdh." of `out`. Stops on at most one
// couple reaching ncmax ("### C1: Pas de partition possible !"), on a couple
// node outside the trees ("### C1: SCPAR: Erreur / valeur n1") and when
// VERIF leaves the two trees with different numbers of classes ("### C1:
// partition impossible"). Without an advised partition the listing is closed
// and `advised` is false: the caller stops.
Advice advise(const CrossRecords& in, const Out& out);

// SCPAR: the advised partition from "C1_rcdh." (open, records 1 to 8),
// written back as its two recoding records; the listing "C1_cpcdh." and
// "C1_rcdh." are closed. Without an advised partition "C1_rcdh." is deleted
// and the stage stops ("### C1: Pas de partition conseillée !").
// `trials`: what the settings tried on the classifications give (CPCDH),
// said in brackets after the stop for want of a partition.
struct Trials;
void SCPAR(const Trials& trials);
void SCPAR();

}  // namespace c1
