#include <vector>

#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/uce_records.h"
#include "stages/d/d1/report.h"

namespace d1 {

namespace {

// The record as the report gets it: up to its last non-blank character,
// 5000 characters a line. A line of the full width is always followed by
// a continuation line (a blank one when the record ends there), so that a
// reader of the report knows a record's end from the length of its lines.
void write_ranked(std::string_view record) {
    const std::string_view text = io::trim_right(record);
    const std::size_t width = tvr::kUceTextPerLine;
    for (std::size_t at = 0; at < text.size(); at += width)
        io::write(tvr::units::kReport, "(a)", text.substr(at, width));
    if (!text.empty() && text.size() % width == 0) io::write(tvr::units::kReport, "(a)", " ");
}

}  // namespace

void TRIUCE(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "->TRIUCE");
    const C1Line c1 = read_c1_line(ctx.par("C1"));
    io::write_list(io::Console, "->", c1.number, c1.suffix);
    if (c1.blank()) return;

    ctx.report("$D1: Tri des uce par classe", "$");
    io::write(io::Console, "(a)", "--------------- ");
    io::write(io::Console, "(a)", "* D1 : TRIUCE *");
    io::write(io::Console, "(a)", "--------------- ");

    const std::string folder = ctx.analysis_folder();
    for (int n = 1; n <= kMaxClasses; ++n) {
        const std::string path = folder + class_file_name(n, c1.name());
        if (!io::exists(path)) continue;
        io::open(units::kSorted, path, io::Status::Old);
        io::write_list(io::Console, "ouverture de ", path);
        io::write_list(tvr::units::kReport, " ");

        tvr::UceRecord record;
        for (int skip = 0; skip < 3; ++skip) {
            const io::Rd rd = tvr::read_uce_record(units::kSorted, tvr::UceLayout::Class, record);
            if (rd == io::Rd::End) stop("### D1: Erreur dans le fichier UCE");
            if (rd != io::Rd::Ok) io::stop_on(units::kSorted, rd);
        }
        // The records after the first three lines, u.c.i. headers passed
        // over; each u.c.e. with its continuation lines is one record. A
        // class may hold any number of them: all are sorted, 20 are kept.
        std::vector<std::string> records, keys;
        for (;;) {
            const io::Rd rd = tvr::read_uce_record(units::kSorted, tvr::UceLayout::Class, record);
            if (rd == io::Rd::End) break;
            if (rd != io::Rd::Ok) io::stop_on(units::kSorted, rd);
            if (record.is_header()) continue;
            keys.push_back(tvr::padded(record.line, 8));
            records.push_back(std::move(record.line));
        }
        io::close(units::kSorted);
        io::write_list(io::Console, " nombre de lignes :", static_cast<int>(records.size()));
        if (records.size() < 2) continue;

        // Descending on the score columns 5-8; equal scores keep the file order.
        const std::vector<int> order = tvr::S_TRI(keys, 5, 8, false);
        io::write(io::Console, "(a)", "Fin du tri");
        const std::size_t kept = std::min<std::size_t>(order.size(), kRankedLines);
        for (std::size_t i = 0; i < kept; ++i) {
            const std::string& line = records[static_cast<std::size_t>(order[i])];
            if (io::trim_right(line).size() >= 8) write_ranked(line);
        }
    }
    io::endfile(tvr::units::kReport);
    io::close(tvr::units::kReport);
}

}  // namespace d1
