// SORTCDH: the results of one classification from "file12".
#include <span>

#include "stages/b/b3/stage.h"
#include "stages/b/b3/tree.h"
#include "stages/common/recio.h"

namespace b3 {

namespace {

void write_tree(const std::vector<std::string>& lines) {
    io::write_list(io::Console, "*** appel BAOBAB  nfi=", units::kArbre);
    for (const std::string& l : lines) io::write(units::kArbre, "(a)", l);
}

}  // namespace

// Reads "file12" strictly in sequence, so the order and sizes of the reads must match what was
// written there. The tree is then converted to ascending notation, the classes and both drawings
// go to the tree listing, and the unit classes go to "B3_rcdh.".
void SORTCDH(const tvr::ParLine& par) {
    io::write_list(io::Console, "* subroutine SORTCDH *");
    io::open_unformatted(units::kFile12, std::string(kFile12), io::Status::Old);
    int k = 0;
    char suffix = ' ';
    // These two values come before the other files are opened because the suffix completes their
    // names.
    io::read_bin(units::kFile12, k);
    io::read_bin(units::kFile12, suffix);
    io::write_list(io::Console, " jjj=", k, " lsuf=", std::string(1, suffix));
    io::write(io::Console, "(a,i1)", "  C.D.H. du tableau DONN.", k);

    const std::string analysis = par.analysis_folder();
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Nom du dossier traité:", analysis);

    io::open(units::kArbre, analysis + "B3_arbre." + suffix, io::Status::Old);
    io::open(units::kRcdh, analysis + "B3_rcdh." + suffix, io::Status::Replace);
    std::string skipped;
    // Reading through to the end and stepping back once places the output after the lines already
    // in the listing.
    while (io::try_read(units::kArbre, "(a)", skipped) == io::Rd::Ok) {}
    io::backspace(units::kArbre);
    io::write_list(units::kArbre, "* Sortie des classes (notation descendante) *");
    io::write_list(units::kArbre, "  ");

    // These two blocks are read to bring the file to the sizes that follow; nothing below uses
    // their contents.
    std::vector<int> unit_numbers(max_unit_records), item_map(max_word + 1);
    io::read_bin(units::kFile12, unit_numbers);
    io::read_bin(units::kFile12, item_map);
    CdhTree tree;
    io::read_bin(units::kFile12, tree.imax, tree.jmax, tree.np);
    const int np = tree.np;
    tree.unit_no.resize(tree.imax);
    tree.unit_node.resize(tree.imax);
    tree.item_node.resize(tree.jmax);
    // Nodes are numbered from 1, so the arrays have a spare entry 0 and the reads skip it with
    // subspan(1).
    tree.first.assign(np + 1, 0);
    tree.second.assign(np + 1, 0);
    tree.size.assign(np + 1, 0);
    tree.code.assign(np + 1, 0);
    io::read_bin(units::kFile12, tree.unit_no);
    io::read_bin(units::kFile12, tree.unit_node);
    io::read_bin(units::kFile12, tree.item_node);
    io::read_bin(units::kFile12, std::span(tree.first).subspan(1), std::span(tree.second).subspan(1),
                 std::span(tree.size).subspan(1));
    io::read_bin(units::kFile12, std::span(tree.code).subspan(1));
    io::write_list(io::Console, "imax =", tree.imax, " jmax =", tree.jmax, " np =", np);
    io::write_list(units::kArbre, "imax =", tree.imax, " jmax =", tree.jmax, " np =", np);
    io::write_list(io::Console, "FILE12 imax,jmax,np :", tree.imax, tree.jmax, np);

    const AscendingTree a = ascending_notation(tree);
    // a.order gives the node number of each terminal class, the same numbering as unit_node, so
    // comparing the two collects the class's units. A class without units gets its heading alone.
    for (int r = 1; r <= a.nt; ++r) {
        const int x = a.order[r];
        io::write(units::kArbre, "(/,1X,10('*'),' La classe n0',I4,' est terminale')", x);
        std::vector<int> members;
        for (int u = 0; u < tree.imax; ++u)
            if (tree.unit_node[u] == x) members.push_back(tree.unit_no[u]);
        if (!members.empty())
            io::write(units::kArbre, "(/,' Nombre d unites de contexte :',I4,/,16(I5))",
                      static_cast<int>(members.size()), members);
    }

    std::vector<int> rows;
    // This first drawing labels the terminal classes with their node numbers from the division;
    // the second passes labels equal to their own index, so it shows the ascending numbering.
    write_tree(BAOBAB(a.first, a.second, a.order, a.key, a.nt, np, rows));
    constexpr std::string_view ascending_title =
        "(/,/,' description de la hierarchie des classes d unites',' (notation ascendante )',/)";
    io::write(io::Console, ascending_title);
    io::write(units::kArbre, ascending_title);
    std::vector<int> labels(np + 1);
    for (int p = 0; p <= np; ++p) labels[p] = p;
    write_tree(BAOBAB(a.first, a.second, labels, a.key, a.nt, np, rows));

    // Each unit number is followed directly by its class. At 20 values a line, ten units fit on
    // one: 25 units make 50 values on three lines.
    std::vector<int> pairs;
    pairs.reserve(2 * tree.imax);
    for (int u = 0; u < tree.imax; ++u) {
        pairs.push_back(tree.unit_no[u]);
        pairs.push_back(a.unit_class[u]);
    }
    io::write(units::kRcdh, "(3I4,' RCDH ',/,(20I4))", tree.imax, tree.jmax, a.nt, pairs);
    // np shares the first line with the parents, which are written from node 1 on, leaving out the
    // spare entry 0.
    io::write(units::kRcdh, "(40I2)", np, std::span(a.parent).subspan(1));
    io::write(units::kRcdh, "('******')");
    io::endfile(units::kRcdh);
    io::close(units::kRcdh);
    io::close(units::kFile12, true);
    io::endfile(units::kArbre);
    io::close(units::kArbre);
}

}  // namespace b3
