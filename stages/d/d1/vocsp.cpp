/*
 * Reads the dictionary once and gathers, for each class, a fixed-width line of "word(count),"
 * entries that goes to the report in up to three rounds of blocks. The first r line, the first s
 * line and the end of the file each trigger a round, which also blanks the lines for the next kind
 * of word. The result thus depends on the dictionary listing its plain words first, then r, then
 * s.
 */
#include <array>
#include <span>

#include "stages/common/recio.h"
#include "stages/d/d1/report.h"

namespace d1 {

namespace {

using ClassLines = std::array<std::string, kMaxClasses + 1>;

// Appends "word(count)," to the class line, one blank after the last entry.
void add_entry(std::string& line, std::string_view word, int count) {
    if (word.empty()) return;
    // p counts from 1 and is the second of two blanks, so one blank stays before the entry:
    // "chat(2)," fills columns 2 to 9 of an empty line, and the next entry starts at 11.
    const int p = sorlig2(line);
    if (p == 0) stop("### D1: Erreur dans sorlig2");
    if (p > kClassLineDrop) return;
    const std::string entry = std::string(word) + "(" + std::to_string(count) + "),";
    const auto at = static_cast<std::size_t>(p - 1);
    // Both lengths are cut to the room left, so the line keeps its fixed width.
    line.replace(at, std::min(entry.size(), line.size() - at), entry.substr(0, line.size() - at));
}

// One block per class whose line holds an entry; the lines are blanked.
void write_blocks(ClassLines& lines, tvr::TextArg title) {
    const int report = tvr::units::kReport;
    for (int n = 1; n <= kMaxClasses; ++n) {
        std::string& line = lines[static_cast<std::size_t>(n)];
        // The first entry starts at index 1, so a blank there means an empty line; past this test
        // the trimmed text has a last character.
        if (line[1] == ' ') continue;
        io::write_list(report, " ");
        io::write(report, "(a,i2,2h :)", title.view(), n);
        std::string text(io::trim_right(line));
        if (text.back() == ',')
            text.back() = ';';
        else
            text += ';';
        io::write(report, "(a)", text);
        line.assign(static_cast<std::size_t>(kClassLineLength), ' ');
    }
}

}  // namespace

// The pair must end before the last character of the line, since p stays below its size.
int sorlig2(std::string_view line) {
    for (std::size_t p = 2; p < line.size(); ++p)
        if (line[p - 2] == ' ' && line[p - 1] == ' ') return static_cast<int>(p);
    return 0;
}

void VOCSP(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "  ");
    io::write(io::Console, "(a)", "*** Calcul d'un dictionnaire  ***");
    io::write(io::Console, "(a)", " ");
    const C1Line c1 = read_c1_line(ctx.par("C1"));
    int min_key = 0;
    io::read_internal(ctx.par("D1").line, "(2x,12x,i4)", min_key);
    const std::string dicb = ctx.analysis_folder() + "C2_DICB." + c1.name();
    require_input("C2_DICB", dicb);
    io::open(units::kDicb, dicb, io::Status::Old);

    ctx.report("D1: Sélection de quelques mots par classe", "$");
    io::write(tvr::units::kReport, "(a,i4)", " Valeur de clé minimum pour la sélection :", min_key);
    io::write_list(io::Console, "Lecture de :", dicb);

    // Indexed by class number from 1; entry 0 is not used.
    ClassLines lines;
    for (std::string& l : lines) l.assign(static_cast<std::size_t>(kClassLineLength), ' ');
    bool seen_r = false, seen_s = false;
    int number = 0, frequency = 0, key = 0;
    char type = ' ', letter = ' ';
    io::Text word(20);
    std::array<int, kMaxClasses> counts{};
    for (;;) {
        const io::Rd rd = io::try_read(units::kDicb, "(2i4,a,a,i1,3x,a,62i5)", number, frequency, type,
                                       letter, key, word, std::span(counts));
        if (rd == io::Rd::End) break;
        if (rd != io::Rd::Ok) io::stop_on(units::kDicb, rd);
        // The blocks go out before this line's own word is added, so that it lands under the next
        // title.
        if (type == 'r' && !seen_r) {
            seen_r = true;
            write_blocks(lines, " Vocabulaire spécifique de la classe ");
        }
        if (type == 's' && !seen_s) {
            seen_s = true;
            write_blocks(lines, " Mots outils spécifiques de la classe ");
        }
        const int n = class_of_letter(letter);
        // The key is read as one digit, so a minimum above 9 selects nothing.
        if (key >= min_key && n > 0 && number != 0)
            add_entry(lines[static_cast<std::size_t>(n)], word.value(1),
                      counts[static_cast<std::size_t>(n - 1)]);
    }
    write_blocks(lines, " Mots étoilés spécifiques de la classe ");
    io::write(io::Console, "(a)", "Fin de la procédure ");
    io::close(units::kDicb);
    io::endfile(tvr::units::kReport);
    io::close(tvr::units::kReport);
}

}  // namespace d1
