/*
 * Turns the stage's parameter lines and the records of "B1_donn.0" into values for its routines,
 * and opens and closes files around them. The C1 line gives the identifier, whose part before the
 * first blank ends the file names; the C2 line gives the threshold and the option. A missing input
 * ends in a stop that names the file, so a routine that gets past an opening helper need not test
 * for it. The records must be read in sequence, since one may run over several lines.
 */
#include "stages/c/c2/plan.h"

#include <array>
#include <span>

#include "stages/c/shared/int_records.h"
#include "stages/common/recio.h"

namespace c2 {

// The inverse of class_code: the position in kClassCodes plus one, so 'A' gives 1, 'a' gives 27
// and '9' gives 62.
int class_of_code(char c) {
    const std::size_t p = kClassCodes.find(c);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

C1Line read_c1_line(const std::string& line, int id_length) {
    C1Line c1;
    io::Text id(static_cast<std::size_t>(id_length));
    io::read_internal(line, "(2x,i4,3x,a)", c1.c11, id);
    c1.c12 = id.str();
    return c1;
}

C2Line read_c2_line(const std::string& line) {
    C2Line c2;
    io::read_internal(line, "(2x,f4.1,2i4)", c2.c21, c2.c22, c2.option_read);
    c2.option = c2.option_read == 1 || c2.option_read == 2 ? c2.option_read : 3;
    return c2;
}

std::string suffix_of(std::string_view c12) {
    const std::size_t p = c12.find(' ');
    return std::string(c12.substr(0, p == std::string_view::npos ? c12.size() : p));
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool is_double_classification(std::string_view c12) {
    if (c12.empty()) return false;
    const char s1 = c12[0];
    char s2 = c12.size() > 1 ? c12[1] : ' ';
    // "12" compares '1' with '2' and is double; "1 " and "1A" fall back to '1' and are simple.
    if (s2 < '1' || s2 > '9') s2 = s1;
    return s1 != s2;
}

bool par_has_c1_line() {
    const int unit = units::kTraceScan;
    if (!io::try_open(unit, std::string(tvr::names::kPar), {io::Status::Old}))
        stop("###C2: TVR_PAR est introuvable!");
    io::Text line(tvr::kLineLength);
    bool found = false;
    while (io::try_read(unit, "(a)", line) == io::Rd::Ok) {
        io::write(io::Console, "(a)", io::trim_right(line.view()));
        if (line.cols(1, 2) == "C1") {
            io::write(io::Console, "(a,a)", "suff =", line.cols(10, 10));
            found = true;
            break;
        }
    }
    io::close(unit);
    return found;
}

namespace {
// The records of "B1_donn.0", read twice (PROFIL, TCL) straight from the
// unit's buffer.
constexpr tvr::int_records::IntLayout kDonn0Layout{"(20I4)", 4};
}  // namespace

io::Rd read_donn0_record(int unit, Donn0Record& record, int limit) {
    std::array<int, 20> v{};
    if (io::Rd rd = tvr::int_records::try_read_i4(unit, kDonn0Layout, v); rd != io::Rd::Ok) return rd;
    record.ordinal = v[0];
    record.uce = v[1];
    record.m = v[2];
    record.forms.clear();
    // Returned as Ok with forms empty, so a caller must compare m with its limit before it uses
    // the forms.
    if (record.m > limit) return io::Rd::Ok;
    // The first line has room for 17 forms after its three leading values: with m = 20, 17 come
    // from here and 3 from the next line.
    for (int p = 3; p < 20 && static_cast<int>(record.forms.size()) < record.m; ++p)
        record.forms.push_back(v[static_cast<std::size_t>(p)]);
    while (static_cast<int>(record.forms.size()) < record.m) {
        // An end of file inside a record also becomes Bad, which sets a cut record apart from the
        // plain end between two records.
        if (io::Rd rd = tvr::int_records::try_read_i4(unit, kDonn0Layout, v); rd != io::Rd::Ok)
            return io::Rd::Bad;
        for (int p = 0; p < 20 && static_cast<int>(record.forms.size()) < record.m; ++p)
            record.forms.push_back(v[static_cast<std::size_t>(p)]);
    }
    return io::Rd::Ok;
}

void open_input(int unit, const std::string& folder, std::string_view name) {
    const std::string path = folder + std::string(name);
    if (!io::exists(path)) stop("###C2: " + std::string(name) + " est introuvable!");
    io::open(unit, path, io::Status::Old);
}

std::string folder_with_donn0(const tvr::ParLine& par) {
    const std::string folder = par.analysis_folder();
    if (!io::exists(folder + std::string(names::kDonn0))) {
        io::write_list(io::Console, "kng=", par.analysis_len, " Nom du fichier  ",
                       folder + std::string(names::kDonn0));
        stop("###C2: B1_donn.0 est introuvable!");
    }
    return folder;
}

void open_trace_for_append() { tvr::S_VAL(" ", std::string_view("$"), 0); }

void close_trace() {
    io::endfile(tvr::units::kTrace);
    io::close(tvr::units::kTrace);
}

}  // namespace c2
