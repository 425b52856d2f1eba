#include "stages/d/d2/segments.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "stages/c/shared/int_records.h"
#include "stages/common/recio.h"
#include "stages/common/units.h"
#include "stages/d/d2/common.h"
#include "stages/d/d2/couples.h"

namespace d2 {

namespace {

void remove_if_exists(const std::string& path) {
    if (!io::exists(path)) return;
    io::open(units::kSort, path, io::Status::Old);
    io::close(units::kSort, true);
}

// The line of a run: the leading integer fields, each (value, width) laid
// out as the layout's I descriptors lay them, a blank and the text; false
// when a value does not fit its columns (the layout writes it then).
bool segment_line(std::string& line, std::initializer_list<std::pair<int, std::size_t>> fields,
                  std::string_view text) {
    std::size_t width = 0;
    for (const auto& f : fields) width += f.second;
    line.assign(width + 1, ' ');
    std::size_t at = 0;
    for (const auto& [value, columns] : fields) {
        if (!tvr::int_records::put_field(line.data() + at, columns, value)) return false;
        at += columns;
    }
    line += text;
    return true;
}

// A line of "D2_sccr." or "D2_sccrm.": its columns 1 (Z1), 2-5 (I4), 6-8
// (Z3) and 9-32 (A24), taken straight from the buffer of a plain file,
// the runs being as many lines as the corpus has segments. True when
// taken; false when the caller reads the line through its layout (no
// plain file, the end of the file, or a field out of the ordinary, the
// line being given back).
bool take_run_line(int unit, int& k, int& uce, int& uce_class, io::Text& field) {
    io::detail::Unit* u = io::detail::find_unit(unit);
    if (u == nullptr || !u->plain_text()) return false;
    std::string_view rec;
    if (u->next_record(rec) != io::Rd::Ok) {
        u->backspace();
        return false;
    }
    int k_read = 0, uce_read = 0, class_read = 0;
    if (!hex_field(rec, 0, 1, k_read) || !tvr::int_records::read_field(rec, 1, 4, uce_read) ||
        !hex_field(rec, 5, 3, class_read)) {
        u->backspace();
        return false;
    }
    k = k_read;
    uce = uce_read;
    uce_class = class_read;
    constexpr std::size_t kFieldColumn = 8;
    field.assign(rec.size() > kFieldColumn ? rec.substr(kFieldColumn, field.size()) : std::string_view());
    return true;
}

}  // namespace

std::string ECRIT_SR(std::string_view word_field, int n, const std::vector<std::string>& words) {
    int m = 0;
    const std::string text = segment_text(word_field, words, m);
    // A count too wide for its columns would print as asterisks, which the
    // sort key and the readers cannot take.
    const int count = std::min(n, kMaxSrCount);
    std::string line;
    if (segment_line(line, {{m, 2}, {count, 4}}, text)) return line;
    return io::format("(i2,i4,1x,a)", m, count, text);
}

std::string ECRIT_SR2(std::string_view word_field, int uce_class, int n,
                      const std::vector<std::string>& words) {
    int m = 0;
    const std::string text = segment_text(word_field, words, m);
    const int count = std::min(n, kMaxSrClassCount);
    std::string line;
    if (segment_line(line, {{m, 2}, {uce_class, 2}, {count, 3}}, text)) return line;
    return io::format("(i2,i2,i3,1x,a)", m, uce_class, count, text);
}

std::string ECRIT_SCM(std::string_view word_field, int uce_class, int uce,
                      const std::vector<std::string>& words) {
    int m = 0;
    const std::string text = segment_text(word_field, words, m);
    std::string line;
    if (segment_line(line, {{uce, 4}, {uce_class, 2}}, text)) return line;
    return io::format("(i4,i2,1x,a)", uce, uce_class, text);
}

void SSR(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "* SSR : sortie des segments les plus fréquents * ");
    io::write(io::Console, "(a)", "");
    const C1Line c1 = read_c1();
    if (c1.c12.empty()) return;
    read_d21();
    ctx.report("$D2: Calcul des \"segments répétés\"", "$");
    write_sample_rate(ctx);

    const std::string folder = c1.analysis_folder();
    const std::string sccr = folder + std::string(names::kSccr) + c1.c12;
    if (!io::exists(sccr)) tvr::S_ARRET("### D22: Le fichier D2_sccr est introuvable", "D22#");
    io::open(units::kDicb, folder + std::string(names::kB1Dicb), io::Status::Old);
    io::open(units::kSccr, sccr, io::Status::Old);
    io::open(units::kSr, folder + std::string(names::kSr), io::Status::Replace);

    const std::vector<std::string> words =
        read_word_texts(units::kDicb, "### D22: Plus de 2000 mots", "D22#");
    io::write_list(io::Console, "Nombre de mots dans DICB", static_cast<int>(words.size()) - 1);
    io::close(units::kDicb);

    // The runs come sorted by their words: identical runs are adjacent.
    int k = 0;
    io::Text field(kWordField);
    std::string group;
    int n = 0;
    int written = 0;
    auto write_group = [&] {
        if (n == 0) return;
        io::write(units::kSr, "(a)", ECRIT_SR(group, n, words));
        ++written;
    };
    int unread = 0;
    while (take_run_line(units::kSccr, k, unread, unread, field) ||
           io::read_more(units::kSccr, "(Z1,7x,A24)", k, field)) {
        if (n > 0 && field.str() != group) {
            write_group();
            n = 0;
        }
        if (n == 0) group = field.str();
        ++n;
    }
    write_group();

    io::write_list(io::Console, "Nombre de SR :", written);
    ctx.put("D26", written, " Nombre de Segments Répétés :");
    io::endfile(units::kSr);
    io::close(units::kSr);
    io::close(units::kSccr);
}

std::vector<std::string> headers_before(const std::vector<LetLine>& lets, std::size_t& next, int uce) {
    // Every u.c.i. passed gets its header, also one whose u.c.e. have no
    // run, so that each run comes under the starred line of its own u.c.i.
    std::vector<std::string> headers;
    while (next < lets.size() && uce >= lets[next].first_uce) {
        std::string h = "****" + lets[next].text;
        if (lets[next].text.size() < kLetWidth) h.append(kLetWidth - lets[next].text.size(), ' ');
        headers.push_back(std::move(h));
        ++next;
    }
    return headers;
}

void SSR2(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "");
    io::write_list(io::Console, "* SSR2 : sortie des segments par classe *");
    io::write(io::Console, "(a)", "");
    const C1Line c1 = read_c1();
    if (c1.c12.empty()) return;
    int fmin = read_d21();
    ctx.report("D2: Calcul des \"segments répétés\" par classe", "$");
    write_sample_rate(ctx);

    const std::string folder = c1.analysis_folder();
    const std::string sccr = folder + std::string(names::kSccr) + c1.c12;
    const std::string sccrm = folder + std::string(names::kSccrm) + c1.c12;
    if (!io::exists(sccr)) tvr::S_ARRET("### D24: D2_sccr est introuvable ", "D24#");
    io::open(units::kDicb, folder + std::string(names::kB1Dicb), io::Status::Old);
    io::open(units::kSccr, sccr, io::Status::Old);
    io::open(units::kSccrm, sccrm, io::Status::Old);
    io::open(units::kScm, folder + std::string(names::kScm) + c1.c12, io::Status::Replace);
    io::open(units::kSr, folder + std::string(names::kSrClass) + c1.c12, io::Status::Replace);

    const std::string let = folder + std::string(names::kLet) + c1.c12;
    if (!io::exists(let)) tvr::S_ARRET("### D24: D1_let.suf est introuvable ", "D24#");
    io::open(units::kLet, let, io::Status::Old);

    const std::vector<std::string> words =
        read_word_texts(units::kDicb, "### D24: Plus de 2000 mots ", "D24#");
    io::write_list(io::Console, "Nombre de mots dans DICB", static_cast<int>(words.size()) - 1);
    io::close(units::kDicb);
    if (fmin < 1) fmin = 1;

    // Segments by u.c.e., under the starred line of their u.c.i.
    std::vector<LetLine> lets;
    LetLine l;
    io::Text text(kLetWidth);
    while (io::read_more(units::kLet, "(i4,a)", l.first_uce, text)) {
        // Without the blanks that pad it: a line per u.c.i. of the corpus.
        lets.push_back({l.first_uce, std::string(io::trim_right(text.view()))});
    }
    io::close(units::kLet);
    if (lets.empty()) tvr::S_ARRET("### D24: D1_let.suf est vide ", "D24#");
    std::size_t next = 0;
    int k = 0, uce = 0, uce_class = 0;
    io::Text field(kWordField);
    int runs = 0;
    while (take_run_line(units::kSccrm, k, uce, uce_class, field) ||
           io::read_more(units::kSccrm, "(Z1,i4,z3,A24)", k, uce, uce_class, field)) {
        ++runs;
        for (const std::string& h : headers_before(lets, next, uce)) io::write(units::kScm, "(a)", h);
        io::write(units::kScm, "(a)", ECRIT_SCM(field, uce_class, uce, words));
    }
    // Both files hold the segments that Tvr_D21 counted in the trace, one a
    // line: fewer or more are files of another run, or cut.
    const long counted = ctx.traced("$D23");
    const auto check_count = [&](int unit, int lines) {
        if (counted >= 0 && lines != counted)
            io::stop_disagreeing(io::path_of(unit), std::to_string(lines) + " segments", ctx.trace_path(),
                                 "Tvr_D21 y a compté " + std::to_string(counted) + " segments");
    };
    check_count(units::kSccrm, runs);

    // Segments by class: the runs come sorted by class and words.
    std::string group;
    int group_class = 0;
    int n = 0;
    int total = 0;
    int lines_read = 0;
    int written = 0;
    auto write_group = [&] {
        if (n == 0) return;
        total += n;
        if (n >= fmin) {
            io::write(units::kSr, "(a)", ECRIT_SR2(group, group_class, n, words));
            ++written;
        }
    };
    int unread = 0;
    while (take_run_line(units::kSccr, k, unread, uce_class, field) ||
           io::read_more(units::kSccr, "(Z1,4x,Z3,A24)", k, uce_class, field)) {
        ++lines_read;
        if (n > 0 && (uce_class != group_class || field.str() != group)) {
            write_group();
            n = 0;
        }
        if (n == 0) {
            group = field.str();
            group_class = uce_class;
        }
        ++n;
    }
    check_count(units::kSccr, lines_read);
    write_group();
    if (lines_read > 0) io::write_list(io::Console, "nombre de segments répertoriés :", total, lines_read);
    io::write_list(io::Console, "Nombre de SR :", written);
    ctx.put("D27", written, " Nombre de Segments classés :");

    io::endfile(units::kSr);
    io::close(units::kSr);
    io::close(units::kSccr, true);
    io::close(units::kSccrm, true);
    io::endfile(units::kScm);
    io::close(units::kScm);
    remove_if_exists(folder + std::string(names::kCpl0));
    remove_if_exists(folder + std::string(names::kCple));
}

}  // namespace d2
