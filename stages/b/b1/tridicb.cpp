#include "stages/b/b1/tridicb.h"

#include <algorithm>
#include <string_view>

#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/b/b1/tables.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/stage.h"

namespace b1 {

namespace {

constexpr std::string_view kLevels = " 0123456789";

// Column 11 complemented, so that an ascending sort gives "9" first and a
// blank last; the complement is its own inverse.
char complement(char c) {
    const std::size_t p = kLevels.find(c);
    return p == std::string_view::npos ? c : kLevels[kLevels.size() - 1 - p];
}

// The reduced dictionary as Tvr_A3 writes it: lines numbered from 1 to
// their count, each number once, a frequency of 0 to 9999 (0 for forms of
// an initial dictionary that the corpus lacks) and a type letter
// after it; as many lines as Tvr_A3 told the trace. Anything else was not
// written by this analysis, and would change the forms the stage keeps.
// The highest line of the reduced dictionary that "A3_is" gives a form
// ("(20I5)": the count of forms, then the line of each); -1 when the file
// does not read so (the selection names it as it reads it).
long highest_indexed_line(const std::string& path) {
    const fsx::FileRead read = fsx::read_file(path);
    if (!read.ok()) return -1;
    long forms = -1, seen = 0, highest = 0;
    std::size_t from = 0;
    const std::string& bytes = read.bytes;
    while (from < bytes.size()) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (std::size_t at = 0; at + 5 <= line.size() && (forms < 0 || seen < forms); at += 5) {
            int value = 0;
            if (io::try_read_internal(line.substr(at, 5), "(i5)", value) != io::Rd::Ok) return -1;
            if (forms < 0) {
                forms = value;
            } else {
                ++seen;
                highest = std::max<long>(highest, value);
            }
        }
        from = end + 1;
    }
    return forms >= 0 && seen == forms ? highest : -1;
}

void check_reduced_dictionary(const tvr::StageContext& ctx, const std::vector<std::string>& lines,
                              const std::string& path) {
    const long count = static_cast<long>(lines.size());
    if (count > max_reduced_lines)
        io::stop_damaged(path, std::to_string(count) + " lignes, où Tvr_A3 en écrit " +
                                   std::to_string(max_reduced_lines) + " au plus");
    std::vector<long> line_of_number(lines.size() + 1, 0);
    for (long i = 1; i <= count; ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i - 1)];
        int number = 0, frequency = 0;
        io::read_internal(line, "(2I4)", number, frequency);  // read already
        const char type = line.size() > 8 ? line[8] : ' ';
        const std::string at = "ligne " + std::to_string(i) + " : ";
        if (number < 1 || number > count)
            io::stop_damaged(path, at + "numéro " + std::to_string(number) + " hors de 1 à " + std::to_string(count));
        if (frequency < 0 || frequency > 9999)
            io::stop_damaged(path, at + "fréquence " + std::to_string(frequency) + " hors de 0 à 9999");
        if ((type >= '0' && type <= '9') || type == '-' || type == '*')
            io::stop_damaged(path, at + "la fréquence déborde sur le type");
        long& first = line_of_number[static_cast<std::size_t>(number)];
        if (first != 0)
            io::stop_damaged(path, at + "numéro " + std::to_string(number) + " déjà à la ligne " +
                                       std::to_string(first));
        first = i;
    }
    // Every line holds a form of "A3_is": its highest line is the count of
    // lines that Tvr_A3 wrote. The two files are compared rather than the
    // count of the trace, which a run of another plan of this corpus folder
    // leaves behind the files; the trace speaks only without "A3_is".
    const std::string index = path.substr(0, path.size() - 4) + "is";
    if (io::exists(index)) {
        const long highest = highest_indexed_line(index);
        if (highest >= 0 && highest != count)
            io::stop_disagreeing(path, std::to_string(count) + " lignes", fsx::resolve(index),
                                 "des formes à la ligne " + std::to_string(highest));
        return;
    }
    const long traced = ctx.traced("$A35");
    if (traced >= 0 && traced != count)
        io::stop_disagreeing(path, std::to_string(count) + " lignes", ctx.trace_path(),
                             "Tvr_A3 y a écrit " + std::to_string(traced) + " lignes");
}

}  // namespace

std::vector<std::string> sort_dictionary(const std::vector<std::string>& lines) {
    if (lines.size() > static_cast<std::size_t>(max_dictionary_lines)) {
        io::write_list(io::Console, "plus de", max_dictionary_lines, " lignes -> STOP");
        tvr::S_ARRET("### TRIDICB: fichier à trier trop grand!", tvr::names::kSharedFailed);
    }
    std::vector<std::string> keys;
    keys.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string k = tvr::padded(line, sort_width);
        k[10] = complement(k[10]);
        if (k[9] == ' ') k[9] = '*';
        keys.push_back(std::move(k));
    }
    io::write_list(io::Console, " nombre de lignes :", static_cast<int>(keys.size()));
    const std::vector<int> order = tvr::S_TRI(std::span<const std::string>(keys), 9, 34, true);
    std::vector<std::string> sorted;
    sorted.reserve(keys.size());
    for (int i : order) {
        std::string k = keys[static_cast<std::size_t>(i)];
        k[10] = complement(k[10]);
        if (k[9] == '*') k[9] = ' ';
        const int n = tvr::S_LONG(k, sort_width);
        if (n > 0) sorted.push_back(k.substr(0, static_cast<std::size_t>(n)));
    }
    return sorted;
}

std::string dictionary_path(const std::string& corpus_folder, const std::string& b1_line) {
    char c = ' ';
    io::Text s(3);
    io::read_internal(b1_line, "(41x,a,1x,a)", c, s);
    if (s.blank()) return corpus_folder + "A3_DICB";
    return corpus_folder + "&&_" + std::string(1, c) + "/C2_DICB." + s.str();
}

std::vector<std::string> Tridicb(tvr::StageContext& ctx) {
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "* Tridicb (11/93) *");
    io::write_list(io::Console, " ");
    const tvr::ParLine& par = ctx.par();
    const std::string corpus = par.corpus_folder();
    const std::string path = dictionary_path(corpus, par.line);
    const bool own = path == corpus + "A3_DICB";
    // Named by its file name, so that the step that writes it is the one
    // to run again.
    if (!io::exists(path))
        tvr::S_ARRET("### TRIDICB: " + fsx::file_name(path) + " est introuvable !", tvr::names::kSharedFailed);
    io::open(units::kDic, path, io::Status::Old);
    io::write_list(io::Console, "Nom du fichier trié :", path);

    std::vector<std::string> lines;
    std::string line;
    while (io::read_more(units::kDic, "(a)", line)) {
        // A line whose figures do not read is no line of the dictionary: the
        // file is named before the sort could write it back.
        int number = 0, frequency = 0;
        if (io::try_read_internal(line, "(2I4)", number, frequency) != io::Rd::Ok)
            io::stop_on(units::kDic, io::Rd::Bad);
        if (lines.size() == static_cast<std::size_t>(max_dictionary_lines)) {
            io::close(units::kDic);
            lines.push_back(line);
            sort_dictionary(lines);  // stops
        }
        lines.push_back(line.substr(0, 256));
    }
    io::close(units::kDic);
    if (own) check_reduced_dictionary(ctx, lines, path);

    std::vector<std::string> sorted = sort_dictionary(lines);
    io::write_list(io::Console, " fin du tri");
    if (own) {
        const std::string temp = path + ".tmp";
        io::open(units::kDic, temp, io::Status::Replace);
        for (const std::string& l : sorted) io::write(units::kDic, "(a)", l);
        io::endfile(units::kDic);
        io::close(units::kDic);
        if (!io::rename(temp, path))
            tvr::S_ARRET("### TRIDICB: A3_DICB ne peut pas être remplacé !", tvr::names::kSharedFailed);
    }
    io::write_list(io::Console, " nombre de lignes :", static_cast<int>(sorted.size()));
    return sorted;
}

}  // namespace b1
