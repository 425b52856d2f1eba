// TRI32: the column sort of the short work files of the repeated segments.
#include <algorithm>
#include <string>

#include <sys/stat.h>

#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/units.h"
#include "stages/d/d2/common.h"
#include "stages/d/d2/sorts.h"

namespace d2 {

namespace {

[[noreturn]] void stop(tvr::TextArg message) { tvr::S_ARRET(message, tvr::names::kSharedFailed); }

}  // namespace

// Both segment keys name the same file, suffixed with c12, and differ only in the first sorted
// column, 9 or 6. An unlisted key gives nullopt, on which TRI32 stops.
std::optional<Tri32Target> tri32_target(std::string_view key, std::string_view c12) {
    if (key == keys::kCpl0) return Tri32Target{std::string(names::kCpl0), 1, 10};
    if (key == keys::kSccr) return Tri32Target{std::string(names::kSccr) + std::string(c12), 9, 32};
    if (key == keys::kSccr2) return Tri32Target{std::string(names::kSccr) + std::string(c12), 6, 32};
    return std::nullopt;
}

// S_TRI hands back line positions counted from 0, in sorted order, so the input stays as it is and
// the result is a copy.
std::vector<std::string> sort_decreasing(const std::vector<std::string>& lines, int first, int last) {
    const std::vector<int> order = tvr::S_TRI(std::span(lines), first, last, false);
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (int i : order) out.push_back(lines[static_cast<std::size_t>(i)]);
    return out;
}

// The unit must already be open. The records are joined without line ends, so a line can only be
// found again by its fixed width: both routes have to deliver exactly `width` characters per
// record.
FixedLines read_fixed_lines(int unit, std::size_t width) {
    FixedLines lines;
    lines.width = width;
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (u != nullptr && u->plain_text()) {
        // A plain file's records taken straight from its buffer, into room
        // for as many bytes as the file has: its lines of `width` columns
        // and their ends take more.
        struct stat st {};
        // The size only serves to reserve room: if stat fails or gives 0, the text grows as it is
        // filled.
        if (::stat(u->path().c_str(), &st) == 0 && st.st_size > 0)
            lines.text.reserve(static_cast<std::size_t>(st.st_size));
        std::string_view rec;
        while (u->next_record(rec) == io::Rd::Ok) {
            // With a width of 32, a record of 10 characters gets 22 blanks and one of 40 loses its
            // last 8.
            const std::size_t n = std::min(rec.size(), width);
            lines.text.append(rec.data(), n);
            lines.text.append(width - n, ' ');
        }
        return lines;
    }
    io::Text line(width);
    while (io::read_more(unit, "(a)", line)) lines.text += line.str();
    return lines;
}

// The result holds positions in `lines`, not text, so it is of use only while `lines` keeps its
// order.
std::vector<int> decreasing_order(const FixedLines& lines, int first, int last) {
    return tvr::S_TRI(
        static_cast<int>(lines.count()), [&lines](int i) { return lines.line(static_cast<std::size_t>(i)); },
        first, last, false);
}

void TRI32() {
    const C1Line c1 = read_c1();
    if (c1.c12.empty()) return;
    const std::string key = read_file19_key();

    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "* Chaque chaîne doit être inférieure à 32 caractères *");
    io::write(io::Console, "(a)", "");

    const std::optional<Tri32Target> target = tri32_target(key, c1.c12);
    // stop does not return, so target holds a value from here on.
    if (!target) stop(io::format("(a,a)", "### D2: Clé de tri inconnue dans file_19 : ", key));
    const std::string path = c1.analysis_folder() + target->file;
    io::write_list(io::Console, "Fichier à trier : ", path);
    io::write_list(io::Console, "Tri de la colonne ", target->first, " à ", target->last);
    if (!io::exists(path)) stop(io::missing_message(path));

    io::open(units::kSort, path, io::Status::Old);
    // The whole file has to be in memory before the unit is reopened below on the same path with
    // Replace. What lies beyond kTri32Width columns is lost in the rewritten file.
    const FixedLines lines = read_fixed_lines(units::kSort, kTri32Width);
    io::close(units::kSort);
    io::write_list(io::Console, " Nombre de lignes :", static_cast<int>(lines.count()));

    // The lines written in their order from where they lie: no sorted copy.
    const std::vector<int> order = decreasing_order(lines, target->first, target->last);

    io::open(units::kSort, path, io::Status::Replace);
    io::write_list(io::Console, " fin du tri");
    for (int i : order) io::write(units::kSort, "(a)", lines.line(static_cast<std::size_t>(i)));
    io::endfile(units::kSort);
    io::close(units::kSort);
}

}  // namespace d2
