/*
 * Turns each selected u.c.e. from a list of items into the list of dictionary lines they map to,
 * without the items that have no line and without repeats. The form-to-line table is loaded whole
 * first, because the record loop looks items up in it. The records of "B1_donn" then pass one at a
 * time through `items` and `record`, and each is written to "B1_donn.0" before the next is read. A
 * number above its limit stops the stage, while a record that does not read just ends the table.
 */
#include "stages/b/b1/cdd0.h"

#include <array>
#include <string>
#include <vector>

#include "stages/b/b1/records.h"
#include "stages/common/stage.h"
#include "stages/b/b1/tables.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/stage.h"

namespace b1 {

namespace {

constexpr int kMaxItem = 50001;
// Line and u.c.e. numbers up to these two limits fit the four columns of "B1_donn.0", where
// write_ints lays a wider value as asterisks.
constexpr int kMaxLine = 6000;
constexpr int kMaxUce = 9999;

void blank() { io::write_list(io::Console, " "); }

}  // namespace

void CDD0(tvr::StageContext& ctx) {
    const std::string dashes(52, '-');
    blank();
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* CDD0 : calcul des tableaux U.C.E. x racines      *");
    io::write(io::Console, "(a)", dashes);
    blank();

    const tvr::ParLine par = ctx.par("B2");
    const std::string folder = par.analysis_folder();
    if (!io::exists(folder + "B1_DICB")) {
        io::write_list(io::Console, "kng=", par.analysis_len, " Nom du fichier :", folder + "B1_DICB");
        ctx.stop("### B1: B1_DICB est introuvable!");
    }
    blank();
    io::write_list(io::Console, "Nom du dossier traité:", folder);
    blank();

    // Forms count from 1. Place 0 and the places past the count read keep 0, which means no line.
    std::vector<int> line_of_form(kMaxItem + 1, 0);
    {
        io::open(units::kIs, folder + "B1_is", io::Status::Old);
        std::vector<int> lines;
        int kis = 0;
        const io::Rd r = read_counted_table(units::kIs, 5, max_forms, lines, kis);
        if (r != io::Rd::Ok) io::stop_on(units::kIs, r);
        io::close(units::kIs);
        std::copy(lines.begin(), lines.end(), line_of_form.begin() + 1);
    }

    io::open(units::kDonn, folder + "B1_donn", io::Status::Old);
    io::open(units::kDonn0, folder + "B1_donn.0", io::Status::Replace);
    int na = 0, nar = 0, nl = 0;
    io::read(units::kDonn, "(3i5)", na, nar, nl);
    blank();
    io::write_list(io::Console, "Nombre de mots analysés     :", na);
    io::write_list(io::Console, "Nombre de mots retenus      :", nar);
    io::write_list(io::Console, "Nombre total d'indicateurs  :", nl);
    blank();
    write_ints(units::kDonn0, 4, std::array{na, nar, nl});

    // Built after the header is read: it starts with no line in hand, so its first value comes
    // from the next record.
    IntFields in(units::kDonn, 5);
    std::array<int, 3> head{};
    std::vector<int> items, record;
    std::vector<int> marks(tvr::kRetractLimit, 0);
    int last = 0;
    // The records up to the end of the file or the first one that does not read.
    while (in.read(3, head.data()) == io::Rd::Ok) {
        const int ordinal = head[0], n = head[1], r = head[2];
        // Every item is read before it is used (the first that does not
        // read ends the table): the buffer is not cleared first.
        items.resize(static_cast<std::size_t>(std::max(r, 0)));
        if (in.get_n(items.size(), items.data()) != io::Rd::Ok) break;
        // Set before the test for an empty u.c.e., so the final count includes one that leaves no
        // record.
        last = n;
        if (n > kMaxUce || n < 1) {
            io::write_list(io::Console, "*** Erreur  Plus de 9999 UCE dans DONN ***");
            ctx.stop("### B1: Erreur  + de 9999 UCE dans DONN !");
        }
        record.assign({ordinal, n, 0});
        for (int item : items) {
            if (item > kMaxItem) ctx.stop("### B1: ix(l)>50000");
            const int line = item >= 0 ? line_of_form[static_cast<std::size_t>(item)] : 0;
            if (line > kMaxLine) ctx.stop("### B1: iy(ll)>6000");
            if (line > 0) record.push_back(line);
        }
        int m = static_cast<int>(record.size()) - 3;
        if (m == 0) {
            io::write_list(io::Console, "=> L'UCE", n, " est vide...  UCI :", ordinal);
            continue;
        }
        tvr::RETRACT(tvr::kRetractLimit, std::span(record).subspan(3), marks, m);
        record[2] = m;
        record.resize(static_cast<std::size_t>(m) + 3);
        write_ints(units::kDonn0, 4, record);
    }
    io::write_list(io::Console, "Nombre d'u.c.e. dans Donn.0        : ", last);
    io::endfile(units::kDonn0);
    io::close(units::kDonn0);
    io::close(units::kDonn);
    // The table is whole even when it is too small to classify.
    if (last < 10) ctx.stop("### B1: CDD0: - de 10 u.c.e.!");
}

}  // namespace b1
