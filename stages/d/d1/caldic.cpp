#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "stages/common/recio.h"
#include "stages/common/units.h"
#include "stages/common/routines.h"
#include "stages/d/d1/report.h"

namespace d1 {

namespace {

constexpr std::size_t kVocLineLength = 40;

// The lines of the listing go to the report and to "D1_Prof.".
struct ProfOutput {
    void line(std::string_view text) const {
        io::write(tvr::units::kReport, "(a)", text);
        io::write(units::kProf, "(a)", text);
    }
    template <class... T>
    void list(const T&... items) const {
        io::write_list(tvr::units::kReport, items...);
        io::write_list(units::kProf, items...);
    }
};

// " form(3)," from a line of "D1_voc." and its count: columns 8 to the last
// non-blank one, runs of blanks closed up.
std::string entry_of(std::string_view voc_line, int count) {
    const std::string_view form = io::trim_right(voc_line.substr(7));
    std::string entry;
    for (char c : form)
        if (c != ' ' || entry.empty() || entry.back() != ' ') entry += c;
    return entry + "(" + std::to_string(count) + "),";
}

// A line of "D1_voc." cut or padded with blanks to its 40 columns.
using VocLine = std::array<char, kVocLineLength>;

// The next line of "D1_voc." (false at its end), as
// io::read_more(units::kVoc, "(a)", text) reads it; a plain file's record
// is taken straight from its buffer (there is one line per marked
// occurrence of the corpus).
bool next_voc_line(VocLine& line) {
    std::string_view rec;
    std::string text;
    io::detail::Unit* u = io::detail::find_unit(units::kVoc);
    if (u != nullptr && u->plain_text()) {
        if (u->next_record(rec) != io::Rd::Ok) return false;
    } else {
        if (!io::read_more(units::kVoc, "(a)", text)) return false;
        rec = text;
    }
    const std::size_t n = std::min(rec.size(), line.size());
    std::memcpy(line.data(), rec.data(), n);
    std::memset(line.data() + n, ' ', line.size() - n);
    return true;
}

// The index of the distinct lines (at most kDistinctLines): an open
// addressing table of line numbers, twice as large as it may get full.
class DistinctLines {
public:
    DistinctLines() : slots_(kSlots, -1) {}
    // The number of the line equal to `line` among `lines`, -1 for none.
    int find(const VocLine& line, const std::vector<std::string>& lines) const {
        for (std::size_t s = hash(line);; s = (s + 1) & (kSlots - 1)) {
            const int i = slots_[s];
            if (i < 0) return -1;
            if (std::memcmp(lines[static_cast<std::size_t>(i)].data(), line.data(), line.size()) == 0)
                return i;
        }
    }
    // Records line number i, which find() did not find.
    void add(const VocLine& line, int i) {
        std::size_t s = hash(line);
        while (slots_[s] >= 0) s = (s + 1) & (kSlots - 1);
        slots_[s] = i;
    }

private:
    static constexpr std::size_t kSlots = 1u << 15;
    static_assert(kSlots >= 2 * static_cast<std::size_t>(kDistinctLines));
    static std::size_t hash(const VocLine& line) {
        std::uint64_t h = 0;
        for (std::size_t at = 0; at < line.size(); at += 8) {
            std::uint64_t w;
            std::memcpy(&w, line.data() + at, 8);
            h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
        }
        return static_cast<std::size_t>(h >> 49);
    }
    std::vector<int> slots_;
};

}  // namespace

void CALDIC(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "  ");
    io::write(io::Console, "(a)", "*** Calcul d'un dictionnaire  ***");
    io::write(io::Console, "(a)", " ");
    const C1Line c1 = read_c1_line(ctx.par("C1"));
    const tvr::ParLine d1 = ctx.par("D1");
    int min_key = 0;
    io::read_internal(d1.line, "(2x,8x,i4)", min_key);
    io::write_list(io::Console, "CALDIC", min_key, d1.corpus_len, d1.analysis_len,
                   io::trim_right(d1.folder_line));
    const std::string folder = d1.analysis_folder();
    const std::string voc = folder + "D1_voc." + c1.name();
    const std::string dicb = folder + "C2_DICB." + c1.name();
    require_input("D1_voc", voc);
    require_input("C2_DICB", dicb);
    io::write_list(io::Console, "Valeur de clé minimum pour la sélection :", min_key);

    // The retained reduced forms: analysed forms whose key reaches the minimum.
    io::write_list(io::Console, "Lecture de :", dicb);
    std::vector<std::string> retained(static_cast<std::size_t>(kMaxReducedForms) + 1);
    std::vector<bool> is_retained(static_cast<std::size_t>(kMaxReducedForms) + 1, false);
    int retained_count = 0;
    {
        io::open(units::kDicb, dicb, io::Status::Old);
        int number = 0, frequency = 0;
        char type = ' ', key = ' ';
        io::Text form(20);
        for (;;) {
            const io::Rd rd =
                io::try_read(units::kDicb, "(2i4,a,1x,a,3x,a)", number, frequency, type, key, form);
            if (rd == io::Rd::End) break;
            if (rd != io::Rd::Ok) io::stop_on(units::kDicb, rd);
            if (key == ' ' || key - '0' < min_key || number == 0) continue;
            if (type == 'r' || type == 's') break;
            if (number < 0 || number > kMaxReducedForms) stop("### D1: CALDIC : numéro de racine > 3000");
            retained[static_cast<std::size_t>(number)] = form.str();
            is_retained[static_cast<std::size_t>(number)] = true;
            ++retained_count;
        }
        io::close(units::kDicb);
    }
    io::write_list(io::Console, "Nombre de mots retenus dans DICB ", retained_count);
    if (retained_count == 0) stop("### D1: Aucun mot trouvé / DICB");

    if (!io::is_open(units::kProf))
        io::open(units::kProf, folder + "D1_Prof." + c1.name(), io::Status::Replace);
    const ProfOutput out;
    ctx.report("$D1: Sélection des mots et des uce par classe", "$");
    io::write_list(units::kProf, "D1: Sélection des mots et des uce par classe ");
    io::write_list(units::kProf, " ");
    io::write_list(tvr::units::kReport, " ");
    out.list("D1 : Distribution des formes d'origine par racine");
    out.list(" ");

    // The distinct lines of "D1_voc." in the order they first come, each
    // with its count; the key digit k in column 3 becomes the digit 9 - k so
    // that an ascending sort puts the higher keys first.
    std::vector<std::string> lines;
    std::vector<int> counts;
    DistinctLines index;
    io::open(units::kVoc, voc, io::Status::Old);
    VocLine line;
    while (next_voc_line(line)) {
        const char k = line[2];
        line[2] = k >= '0' && k <= '9' ? static_cast<char>('9' - (k - '0')) : '9';
        const int found = index.find(line, lines);
        if (found >= 0) {
            ++counts[static_cast<std::size_t>(found)];
        } else if (static_cast<int>(lines.size()) < kDistinctLines) {
            index.add(line, static_cast<int>(lines.size()));
            lines.emplace_back(line.data(), line.size());
            counts.push_back(1);
        } else {
            io::write(io::Console, "(1X,A,'éliminé')", std::string_view(line.data(), line.size()));
        }
    }
    io::write(io::Console, "(a)", "Tri du dictionnaire");
    io::write_list(io::Console, " nombre de mots :", static_cast<int>(lines.size()));
    if (lines.size() < 2) {
        io::endfile(tvr::units::kReport);
        io::close(tvr::units::kReport);
        io::endfile(units::kProf);
        io::close(units::kProf);
        io::close(units::kVoc);
        return;
    }
    const std::vector<int> order = tvr::S_TRI(lines, 1, 30, true);
    io::write(io::Console, "(a)", " fin du tri");

    std::string current;  // the line in progress, empty when there is none
    std::string previous_class = "  ", previous_form = "    ";
    char class_letter = ' ';
    int listed = 0;
    auto finish = [&](bool wrapped) {
        if (current.empty()) return;
        if (current.back() == ',') current.back() = ';';
        if (wrapped) current += ' ';
        out.line(current);
        current.clear();
    };
    for (int i : order) {
        std::string line = lines[static_cast<std::size_t>(i)];
        io::write(io::Console, "(a)", io::trim_right(line));
        int r = 0;
        if (io::try_read_internal(std::string_view(line).substr(3, 4), "(i4)", r) != io::Rd::Ok || r < 0 ||
            r > kMaxReducedForms || !is_retained[static_cast<std::size_t>(r)])
            continue;
        line[2] = static_cast<char>('9' - (line[2] - '0'));
        const std::string cls = line.substr(0, 2), form = line.substr(3, 4);
        if (cls != previous_class) {
            finish(false);
            int n = 0;
            if (io::try_read_internal(cls, "(i2)", n) != io::Rd::Ok || n < 1 || n > kMaxClasses)
                stop("### D1: Erreur dans le numéro de classe...");
            out.list(" ");
            out.list("------------------------------ ");
            class_letter = kClassLetters[static_cast<std::size_t>(n - 1)];
            out.list("Formes associées au contexte ", std::string(1, class_letter));
            out.list("------------------------------ ");
            out.list(" ");
            previous_class = cls;
            previous_form = "    ";
        }
        if (form != previous_form) {
            finish(false);
            const std::string& text = retained[static_cast<std::size_t>(r)];
            current = std::string(1, class_letter);
            current += line[2];
            current += ' ';
            current += std::string_view(text).substr(0, io::len_before_blanks(text, 5));
            current += " :";
            previous_form = form;
        }
        if (!io::trim_right(std::string_view(line).substr(7)).empty()) {
            current += entry_of(line, counts[static_cast<std::size_t>(i)]);
            ++listed;
            if (static_cast<int>(current.size()) >= kProfWrapColumn) finish(true);
        }
    }
    finish(false);
    io::write_list(io::Console, " nombre de mots :", listed);
    io::endfile(tvr::units::kReport);
    io::close(tvr::units::kReport);
    io::endfile(units::kProf);
    io::close(units::kProf);
    io::close(units::kVoc, true);
}

}  // namespace d1
