/*
 * Reads the plan, finds the line of this stage and chooses between two routes. A classification
 * identifier leads through CPCDH, SCPAR and CLASSE, which pass their results on through files and
 * must run in that order; another identifier goes to CLAS_TC. The small helpers split the plan
 * line and delete files.
 */
#include "stages/c/c1/c1.h"

#include "stages/c/c1/cross_sort.h"
#include "stages/c/c1/crossing.h"
#include "stages/c/c1/partition.h"
#include "stages/c/c1/stable.h"
#include "stages/common/class_results.h"

namespace c1 {

std::string file_suffix(std::string_view identifier) {
    return std::string(identifier.substr(0, io::len_before_blanks(identifier)));
}

PlanC1 read_plan_c1(std::string_view line) {
    PlanC1 p;
    std::string text;
    io::read_internal(line, "(2x,i4,3x,a30)", p.c11, text);
    p.identifier = tvr::padded(text, 30);
    p.suffix = file_suffix(p.identifier);
    p.s1 = p.identifier[0];
    const char second = p.identifier[1];
    // A second character outside 1 to 9 means a single classification: "12" gives trees 1 and 2,
    // while "1" gives tree 1 twice.
    p.s2 = second >= '1' && second <= '9' ? second : p.s1;
    return p;
}

void remove_file(const std::string& path) {
    if (!io::exists(path)) return;
    io::open(units::kWork, path, io::Status::Old);
    io::close(units::kWork, true);
}

void work(tvr::StageContext&) {
    // The plan line "C1", the lines before it shown on the console; a plan
    // without one asks for nothing.
    io::open(units::kPar, std::string(tvr::names::kPar), io::Status::Old);
    io::Text line(tvr::kLineLength);
    bool found = false;
    while (io::try_read(units::kPar, "(a)", line) == io::Rd::Ok) {
        io::write(io::Console, "(a)", line);
        if (line.cols(1, 2) == "C1") {
            found = true;
            break;
        }
    }
    io::close(units::kPar);
    if (!found) return;
    // The same columns that read_plan_c1 takes as the identifier.
    const std::string identifier(line.cols(10, 39));
    io::write_list(io::Console, "suff =", identifier.substr(0, 1));

    if (tvr::is_classification_id(identifier)) {
        const Trials trials = CPCDH();
        // Stops the stage when no partition is advised, so CLASSE can count on its recoding
        // records.
        SCPAR(trials);
        io::write_list(io::Console, " ");
        CLASSE();
    } else {
        CLAS_TC();
    }
}

}  // namespace c1
