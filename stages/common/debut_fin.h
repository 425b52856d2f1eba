// The first and the last stage programs of a run, Tvr_Debut and Tvr_Fin,
// and the rules they share (plan dialogue, "TVR_PAR" lines, the summary).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tvr {

// Tvr_Debut: "TVR_PAR" from the plan, report header and plan listing,
// "Temps_calcul_total", write test of the analysis folder, trace file cut
// before the first operation of this run, "lancement$". Returns the exit
// status (1 after a stop, which leaves "TVR_verif" and "DEBUT#").
int run_debut();

// What keeps Tvr_Debut from writing into the corpus folder of a plan: a
// folder line (line 1, a folder ending "/") or corpus file line (line 2) that
// holds three blanks in a row or "&&_" (where the stages cut them), or a
// corpus named as a file of the analysis. The "### DEBUT: " message in
// Windows-1252, empty when the lines are sound. Blanks at the lines' ends are
// not counted.
std::string plan_path_fault(std::string_view folder_line, std::string_view corpus_line);

// Tvr_Fin: "Fin de l'analyse", "TVR_PAR" again, the closing section of the
// report, "resume", the total time, "noproblem$". A stop leaves its message
// in "TVR_verif" and the marker "Fin#" and returns 1.
int run_fin();

// The "A2" line with the sign rule: the reduction type unchanged, the second
// value negative when the type is not 0 and positive when it is 0, written
// with "(2HA2,2i4)" (60 characters).
std::string a2_line(std::string_view line);

// Step and operation flags of the plan lines "ET", "A ", "B ", "C ", "D ".
struct PlanFlags {
    std::array<int, 4> steps{};               // A, B, C, D
    std::array<std::array<int, 3>, 4> ops{};  // the first three operations of each step
    // Reads a flag line into the flags; false when the line is not one.
    bool read(std::string_view line);
};

// The first of the twelve recorded operations ($A1 ... $D3, numbered 1 to
// 12) that the run executes: its step flag and its operation flag are 1. 0
// when none.
int first_operation(const PlanFlags& flags);

// The name under which S_OPER records operation i (1 to 12): "$A1" ...
std::string_view operation_name(int i);

// Drops from the trace file the records of the operation first_op (1 to 12)
// and of every later one, with their values, and of each earlier operation
// all but its last run's, so that each value fetched is the one of the last
// run that wrote it; nothing when first_op is 0.
void cut_trace_file(const std::string& trace_file, int first_op);

// The summary "resume" drawn from the report lines (each taken as 69
// characters): the lines of the last classification heading, its first line
// with a "%", and its dendrogram blocks. Fed a line at a time, so that the
// report (a megabyte or more) is never held whole.
class SummaryLines {
public:
    void add(std::string_view report_line);
    const std::vector<std::string>& lines() const { return out_; }

private:
    std::vector<std::string> out_;
    bool collecting_ = false;
    bool dendrogram_ = false;
    int skip_ = 0;  // lines still to pass of a classification heading
};
std::vector<std::string> summary_lines(const std::vector<std::string>& report);

}  // namespace tvr
