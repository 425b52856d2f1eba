// TRI64: the sort of the repeated-segment files by decreasing number of
// occurrences, with the class headers in the class mode.
#include <cstring>
#include <string>

#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/d/d2/common.h"
#include "stages/d/d2/sorts.h"

namespace d2 {

namespace {

[[noreturn]] void stop(tvr::TextArg message) { tvr::S_ARRET(message, tvr::names::kSharedFailed); }

constexpr int kReportSegments = 20;   // segments of a class put into the report
constexpr int kClassComplement = 99;  // the class is sorted as 99 minus it: class 0 first

// Columns 3-4 of a line of 64 columns hold a class c; the sort needs 99 - c
// there (and the same turns it back).
void complement_class(char* line) {
    int c = 0;
    if (io::try_read_internal(std::string_view(line + 2, 2), "(i2)", c) != io::Rd::Ok || c < 0 ||
        c > kClassComplement)
        stop("### D2: Classe illisible dans le fichier à trier");
    const std::string field = io::format("(i2)", kClassComplement - c);
    std::memcpy(line + 2, field.data(), 2);
}

}  // namespace

void TRI64() {
    const C1Line c1 = read_c1();
    if (c1.c12.empty()) return;
    const std::string key = read_file19_key();
    const bool class_mode = key == keys::kSccr2;
    std::string path = c1.analysis_folder();
    if (class_mode) {
        path += std::string(names::kSrClass) + c1.c12;
        io::write_list(io::Console, "TRI64 : D2_sccr2");
        io::open(units::kFile19, std::string(names::kFile19), io::Status::Old);
        io::close(units::kFile19, true);
    } else {
        path += std::string(names::kSr);
        write_file19(keys::kSccr2);
        io::write_list(io::Console, "TRI64 : D2_sccr");
    }
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, " Les chaînes sont tronquées à 64 caractères  ");
    io::write(io::Console, "(a)", "");
    tvr::NOM_DOS("D2");
    if (!io::exists(path)) stop(io::missing_message(path));

    io::open(units::kSort, path, io::Status::Old);
    FixedLines lines = read_fixed_lines(units::kSort, kTri64Width);
    if (class_mode)
        for (std::size_t i = 0; i < lines.count(); ++i) complement_class(lines.data(i));
    io::close(units::kSort);
    io::write_list(io::Console, " nombre de lignes :", static_cast<int>(lines.count()));

    // The lines taken in their order from where they lie: no sorted copy.
    const std::vector<int> order = decreasing_order(lines, 3, 7);

    const int report = tvr::units::kReport;
    io::open(units::kSort, path, io::Status::Replace);
    io::write_list(io::Console, " fin du tri");
    int in_report = 0;
    if (class_mode) {
        io::write_list(units::kSort, "* Calcul des segments répétés par classe *");
        io::write_list(units::kSort, " ");
        io::write_list(units::kSort, "**** SR des uce non classées ****");
        io::write_list(units::kSort, " ");
        // The u.c.e. without class stay out of the report.
        in_report = kReportSegments;
    } else {
        io::write_list(report, "Seuls les 20 SR les plus fréquents sont retenus ici :");
        io::write_list(report, "  ");
    }

    int current_class = 0;
    int written = 0;
    std::string previous(kTri64Width, ' ');
    std::string l;  // one line at a time, in one buffer
    for (int i : order) {
        l.assign(lines.line(static_cast<std::size_t>(i)));
        if (class_mode) {
            complement_class(l.data());
            const int c = std::stoi(l.substr(2, 2));
            if (c != current_class) {
                io::write_list(units::kSort, " ");
                io::write(units::kSort, "(a,i3,a)", " **** classe n°", c, " ****");
                io::write_list(units::kSort, " ");
                io::write_list(report, " ");
                io::write(report, "(a,i3,a)", " *** classe n°", c, " (20 SR maximum) *** ");
                io::write_list(report, " ");
                in_report = 0;
                current_class = c;
            }
        }
        if (l != previous) {
            io::write(units::kSort, "(a)", l);
            if (in_report < kReportSegments) io::write(report, "(a)", l);
            ++in_report;
            ++written;
        }
        previous = l;
    }
    io::write_list(io::Console, " Nombre de lignes :", written);
    io::endfile(units::kSort);
    io::close(units::kSort);
    io::endfile(report);
    io::close(report);
}

}  // namespace d2
