// DENDRO_CS: how the stable classes sit in one of the two descending trees
// they come from. A binary tree is rebuilt whose leaves are the stable
// classes and whose internal nodes are the tree nodes where the paths of two
// classes meet; BAOBAB2 draws it on the console, into the report and into
// "C_Dendro.".
#pragma once

#include <vector>

#include "stages/c/c1/c1.h"
#include "stages/c/shared/baobab2.h"

namespace c1 {

// The label of stable class c: "Cl." + c + " (" + u.c.e. + "uce)".
std::string class_label(int c, int uce);

// Rebuilds the tree of the k stable classes into `table` (leaf weights and
// labels given): icl is the class of each node 1..40 of the tree, parent
// its node table (nodes 1..np). Console lines through `out`. False when
// more than two branches meet at one node, or when the classes do not all
// meet under one root: no tree can be drawn. Stops on a path of more than
// 29 nodes ("### C1: Erreur: kn >29").
bool rebuild_tree(stage_c::DendroTable& table, int k, const std::vector<int>& icl,
                  const std::vector<int>& parent, int np, const Out& out);

// DENDRO_CS for the tree of suffix character s: the titles on the console,
// the report (open) and "C_Dendro." (open on units::kDendro), the rebuilt
// tree and its three drawings, all made from the same weights.
void DENDRO_CS(char s, stage_c::DendroTable& table, int k, const std::vector<int>& icl,
               const std::vector<int>& parent, int np);

}  // namespace c1
