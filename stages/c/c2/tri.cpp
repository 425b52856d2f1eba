/*
 * Sorts a class dictionary in place, so that its lines follow class, then level from high to low,
 * then categorical key, then word. TRI first settles the identifier and its class count, then
 * loads the whole file into memory with columns 10-13 swapped for a sortable form. S_TRI returns
 * an order of line indices, and the file is rewritten in that order with the original columns put
 * back. Nothing is replaced until reading has ended, so a stop leaves the dictionary as it was.
 */
#include "stages/c/c2/tri.h"

#include <algorithm>
#include <vector>

#include "stages/common/recio.h"
#include "stages/common/routines.h"

namespace c2 {

// Turns columns 10-13 into text that sorts in ascending order: "A4 N" becomes "A5N+". The filler
// '+' and the mark '=' must come after digits and letters, which is S_TRI's order and not that of
// the character codes.
std::string sort_key_columns(char type, std::string_view key) {
    const std::string k = tvr::padded(key, 4);
    std::string cols;
    if (type == 'r') {
        // The leading '=' groups these lines behind the classes; the level is dropped, so "B0 A"
        // gives "=A+B".
        cols = {'=', k[3], k[2], k[0]};
    } else if (type == 's') {
        cols = "====";
    } else {
        char level = k[1];
        if (level >= '0' && level <= '9') level = static_cast<char>('9' - (level - '0'));
        cols = {k[0], level, k[3], k[2]};
    }
    std::replace(cols.begin(), cols.end(), ' ', '+');
    return cols;
}

namespace {

// Compares the identifier over its full width, so "12" does not match a line for "121".
bool names_identifier(std::string_view line, const std::string& wanted) {
    return line.compare(0, 4, "$C1x") == 0 &&
           tvr::padded(line.size() > 4 ? line.substr(4) : std::string_view(), kIdLength) == wanted;
}

int class_count_of(const std::string& line) {
    io::write(io::Console, "(a)", line);
    int n = 0;
    // An unreadable count becomes 0, which TRI refuses.
    if (io::try_read_internal(line, "(36x,i4)", n) != io::Rd::Ok) n = 0;
    return n;
}

}  // namespace

int fetch_class_count(tvr::StageContext& ctx, std::string_view c12) {
    const std::string wanted = tvr::padded(c12, kIdLength);
    const std::string record =
        ctx.analysis_folder() + std::string(tvr::protocol::results::kHandedC1) + suffix_of(c12);
    // A handed record takes precedence: if it names another identifier the result is 0, and the
    // trace is not searched.
    if (io::optional_input_present(record)) {
        const std::string line = ctx.handed(record, "$C1x");
        return names_identifier(line, wanted) ? class_count_of(line) : 0;
    }
    // The trace holds a line for each identifier the plan classified.
    const int unit = units::kTraceScan;
    if (!io::try_open(unit, tvr::trace_file_name(ctx.plan_name()), {io::Status::Old})) return 0;
    std::string line;
    int n = 0;
    while (io::try_read(unit, "(a)", line) == io::Rd::Ok) {
        if (!names_identifier(line, wanted)) continue;
        n = class_count_of(line);
        break;
    }
    io::close(unit);
    return n;
}

void TRI(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "");
    io::write(io::Console, "(a)", "*** TRI des clés de D'UN C2_DICB... ***");
    io::write(io::Console, "(a)", "");
    C1Line c1 = read_c1_line(ctx.par("C1").line);
    int n = 0;
    if (!is_blank(c1.c12)) {
        n = fetch_class_count(ctx, c1.c12);
    } else {
        // "TVR=nvar" holds the identifier in columns 1-32 and the count in
        // columns 33-36.
        const std::string nvar(names::kNvar);
        if (!io::exists(nvar)) stop("###C2: TVR=nvar est introuvable!");
        io::Text id(kIdLength);
        io::open(units::kNvar, nvar, io::Status::Old);
        if (io::try_read(units::kNvar, "(a,2x,i4)", id, n) != io::Rd::Ok) n = 0;
        io::close(units::kNvar);
        c1.c12 = id.str();
    }
    const std::string suffix = suffix_of(c1.c12);
    io::write_list(io::Console, "Nombre de classes de DICB.", c1.c12, ":", n);
    // Also catches the 0 of a failed lookup, and guarantees n <= kMaxClasses for the clamp below.
    if (n < 2 || n > kMaxClasses) stop("###C2: Nombre de classes incorrect...");

    const std::string folder = ctx.analysis_folder();
    const std::string name = std::string(names::kC2Dicb) + suffix;
    io::write_list(io::Console, "Nom du DICB à trier :", folder, name);
    open_input(units::kC2Dicb, folder, name);

    // The counts that a line carries: n, or more when the dictionary was
    // written with more classes (a class without a stable u.c.e. below the
    // highest), so that no column is lost.
    int ncounts = n;
    std::vector<std::string> texts, keys;
    std::vector<int> counts;
    std::string raw;
    io::Text text(34);
    std::vector<int> row;
    bool first = true;
    while (io::try_read(units::kC2Dicb, "(a)", raw) == io::Rd::Ok) {
        if (is_blank(std::string_view(raw).substr(0, std::min<std::size_t>(raw.size(), 34)))) continue;
        if (first) {
            const std::size_t len = io::trim_right(raw).size();
            // Adding 4 rounds up to whole five-character columns: a first line of 49 characters
            // gives (49-34+4)/5 = 3 counts, even if n is 2.
            if (len > 34) ncounts = std::clamp(static_cast<int>((len - 34 + 4) / 5), n, kMaxClasses);
            first = false;
        }
        row.assign(static_cast<std::size_t>(ncounts), 0);
        if (io::try_read_internal(raw, "(a,62I5)", text, row) != io::Rd::Ok) break;
        if (static_cast<int>(texts.size()) == kMaxSortLines) stop("###C2: Plus de 4000 mots dans DICB...");
        std::string t = text.str();
        // The original key is kept because the sortable form cannot be reversed for type 'r',
        // whose level is lost.
        keys.push_back(t.substr(9, 4));
        t.replace(9, 4, sort_key_columns(t[8], t.substr(9, 4)));
        texts.push_back(std::move(t));
        // The counts lie end to end, so line i starts at i * ncounts; each row must have exactly
        // that length.
        counts.insert(counts.end(), row.begin(), row.end());
    }
    io::close(units::kC2Dicb);

    io::write_list(io::Console, "Nombre de lignes à trier :", static_cast<int>(texts.size()));
    const std::vector<int> order = tvr::S_TRI(texts, 10, 34, true);
    io::write_list(io::Console, "Fin du tri...");

    io::open(units::kC2Dicb, folder + name, io::Status::Replace);
    const std::size_t nc = static_cast<std::size_t>(ncounts);
    for (int i : order) {
        const std::size_t li = static_cast<std::size_t>(i);
        std::string t = texts[li];
        t.replace(9, 4, keys[li]);
        io::write(units::kC2Dicb, "(A,62I5)", t, std::span(counts).subspan(li * nc, nc));
    }
    io::endfile(units::kC2Dicb);
    io::close(units::kC2Dicb);
}

}  // namespace c2
