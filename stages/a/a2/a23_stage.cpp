#include "stages/a/a2/a23_stage.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "stages/a/a2/a2_files.h"
#include "stages/a/a2/a2_record.h"
#include "stages/common/stage.h"
#include "platform/files.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/units.h"
#include "stages/common/stage.h"

namespace a23 {

using a2::pad;

namespace {

constexpr int kDic3 = 1, kSu = 2, kDico = 3, kDic4 = 4;

int read_type(const std::string& line) {
    int type = 0;
    io::read_internal(line, "(2x,i4)", type);
    return type;
}

}  // namespace

char recoded_type(char type, char key) {
    if (type == ' ' || type == 'a' || type == 'r' || type == 's' || type == 'z') return type;
    if (key >= '0' && key <= '9') return 'r';
    if (key == 'Z') return 'z';
    return ' ';
}

void read_block(int unit, const std::string& path, LineBlock& into) {
    into.clear();
    io::open(unit, path, io::Status::Old);
    io::detail::Unit& u = io::detail::unit(unit);
    std::string_view rec;
    while (u.next_record(rec) == io::Rd::Ok) into.push_back(rec);
    io::close(unit);
}

LineBlock read_block(int unit, const std::string& path) {
    LineBlock lines;
    read_block(unit, path, lines);
    return lines;
}

void write_block(int unit, const std::string& path, const LineBlock& lines) {
    io::open(unit, path, io::Status::Replace);
    io::detail::Unit& u = io::detail::unit(unit);
    for (size_t i = 0; i < lines.size(); ++i) u.put_record(lines[i]);
    io::endfile(unit);
    io::close(unit);
}

namespace {

// Records of the dictionary files that one run of the routines keeps in
// memory. The file written last is kept with its records, and the routine
// after reads them from here instead of reading the file back: a record
// holds no line end, and one ending with a CR reads back whole, so the two
// are the same. Blocks no longer needed are kept for reuse: the pages of a
// fresh block of megabytes each cost a fault, far more than filling them.
class Blocks {
public:
    LineBlock spare() {
        if (spares_.empty()) return {};
        LineBlock b = std::move(spares_.back());
        spares_.pop_back();
        return b;
    }
    void recycle(LineBlock&& b) {
        if (b.room() == 0) return;
        b.clear();
        spares_.push_back(std::move(b));
    }
    // Writes the records to the file and keeps them as its contents.
    void write(int unit, const std::string& path, LineBlock&& lines) {
        write_block(unit, path, lines);
        recycle(std::move(last_));
        last_ = std::move(lines);
        last_path_ = path;
    }
    // The records of the file: the ones kept when it was written last,
    // else read.
    LineBlock read(int unit, const std::string& path) {
        if (path == last_path_) {
            last_path_.clear();
            return std::move(last_);
        }
        LineBlock b = spare();
        read_block(unit, path, b);
        return b;
    }

private:
    std::string last_path_;
    LineBlock last_;
    std::vector<LineBlock> spares_;
};

// The blocks of the run of `work` under way; routines called on their own
// read and write their files.
Blocks* g_blocks = nullptr;

LineBlock read_dictionary(int unit, const std::string& path) {
    return g_blocks ? g_blocks->read(unit, path) : read_block(unit, path);
}

void write_dictionary(int unit, const std::string& path, LineBlock&& lines) {
    if (g_blocks)
        g_blocks->write(unit, path, std::move(lines));
    else
        write_block(unit, path, lines);
}

LineBlock spare_block() { return g_blocks ? g_blocks->spare() : LineBlock{}; }

void recycle(LineBlock&& b) {
    if (g_blocks) g_blocks->recycle(std::move(b));
}

// Reads the records of a unit open on a file, one at a time.
class UnitSource final : public LineSource {
public:
    explicit UnitSource(int unit) : unit_(io::detail::unit(unit)) {}
    bool next(std::string_view& line) override { return unit_.next_record(line) == io::Rd::Ok; }

private:
    io::detail::Unit& unit_;
};

}  // namespace

namespace {

// Byte i (1-based) of a record, a blank beyond its end.
char col(std::string_view line, size_t i) { return i <= line.size() ? line[i - 1] : ' '; }

// Columns a..b (1-based) of a record copied to `to`, blank-padded.
void copy_cols(char* to, std::string_view line, size_t a, size_t b) {
    size_t n = 0;
    if (a <= line.size()) n = line.copy(to, std::min(line.size(), b) - a + 1, a - 1);
    std::fill(to + n, to + (b - a + 1), ' ');
}

// The sort weights of the bytes, as the shared sort ranks them.
struct Weights {
    unsigned char of[256];
    Weights() {
        for (int c = 0; c < 256; ++c) of[c] = static_cast<unsigned char>(tvr::collating_weight(c, true));
    }
};

}  // namespace

void sort_dictionary(const LineBlock& lines, const SortOptions& options, long& marked, LineBlock& out) {
    static const Weights weights;
    // Each line's key, columns 11 to 36 as weights of 7 bits (at most 84),
    // packed 9 to a word from the first column on: comparing the words in
    // turn, then the line's place, orders as the stable sort on the weights.
    struct Entry {
        std::uint64_t key[3];
        std::uint32_t index;
        char type;
    };
    BigVector<Entry> entries;
    entries.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (a2::is_blank(line)) continue;
        if (entries.size() >= static_cast<size_t>(kMaxDico)) tvr::stop("### A2: TRIDICO : DICO TROP GRAND!");
        Entry e{};
        e.index = static_cast<std::uint32_t>(i);
        e.type = col(line, 11);
        if (options.recode) e.type = recoded_type(e.type, col(line, 15));
        for (size_t p = 11; p <= 36; ++p) {
            const unsigned char c = static_cast<unsigned char>(p == 11 ? e.type : col(line, p));
            std::uint64_t& word = e.key[(p - 11) / 9];
            word = (word << 7) | weights.of[c];
        }
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.key[0] != b.key[0]) return a.key[0] < b.key[0];
        if (a.key[1] != b.key[1]) return a.key[1] < b.key[1];
        if (a.key[2] != b.key[2]) return a.key[2] < b.key[2];
        return a.index < b.index;
    });
    out.clear();
    out.reserve(entries.size(), entries.size() * 67);
    char head[36], raw[30];
    for (const Entry& e : entries) {
        const std::string_view line = lines[e.index];
        copy_cols(head, line, 1, 36);
        copy_cols(raw, line, 37, 66);
        head[10] = e.type;
        long frequency = 0;
        if (!a2::read_int(std::string_view(head + 5, 5), frequency))
            tvr::stop("### A2: TRIDICO : erreur de lecture dans A2_DICO");
        if (options.marking && head[10] == 'a' && frequency > options.mean && frequency > options.threshold) {
            ++marked;
            head[14] = 'X';
            std::copy_n(raw, 20, head + 16);
        }
        const size_t word = static_cast<size_t>(a2::word_length(std::string_view(raw, 30)));
        char* to = out.add(36 + word + 1);
        std::copy_n(head, 36, to);
        std::copy_n(raw, word, to + 36);
        to[36 + word] = ' ';
    }
}

std::vector<std::string> sort_dictionary(const std::vector<std::string>& lines, const SortOptions& options,
                                         long& marked) {
    LineBlock out;
    sort_dictionary(LineBlock::from(lines), options, marked, out);
    return out.strings();
}

void contract(const LineBlock& dic4, LineBlock& out) {
    if (dic4.empty()) {
        io::write(io::Console, "(a)", "Erreur de lecture sur le fichier nl 3 :");
        tvr::stop("### A2: Erreur lecture sur le fichier nl 3");
    }
    out.clear();
    out.reserve(dic4.size(), dic4.size() * 67);
    char before[20], reduced[20], next[20], tail[31];
    std::fill_n(before, 20, ' ');
    for (size_t i = 0; i < dic4.size(); ++i) {
        const std::string_view line = dic4[i];
        copy_cols(reduced, line, 17, 36);
        copy_cols(tail, line, 37, 67);
        bool lone = !std::equal(reduced, reduced + 20, before);
        if (lone && i + 1 < dic4.size()) {
            copy_cols(next, dic4[i + 1], 17, 36);
            lone = !std::equal(reduced, reduced + 20, next);
        }
        if (col(line, 11) == 'a' && lone) std::copy_n(tail, 20, reduced);
        const size_t word = static_cast<size_t>(a2::word_length(std::string_view(tail, 31)));
        char* to = out.add(16 + 20 + word + 1);
        copy_cols(to, line, 1, 16);
        std::copy_n(reduced, 20, to + 16);
        std::copy_n(tail, word, to + 36);
        to[36 + word] = ' ';
        std::copy_n(reduced, 20, before);
    }
}

std::vector<std::string> contract(const std::vector<std::string>& dic4) {
    LineBlock out;
    contract(LineBlock::from(dic4), out);
    return out.strings();
}

ReducTables load_suffix_list(const std::string& path) {
    ReducTables r;
    LEC_SU(a2::read_lines(kSu, path), r);
    return r;
}

void REDUC(tvr::StageContext& ctx) {
    const tvr::ParLine& par = ctx.par();
    if (par.corpus_len < 1) ctx.stop("### A2: Erreur / nom du Dossier");
    const std::string folder = par.corpus_folder();
    if (io::exists(folder + "DICIN")) return;
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "--->  Réduction des formes non reconnues ");
    io::write(io::Console, "(a)", " ");
    const int type = read_type(par.line);
    io::write_list(io::Console, "* Type de réduction : ", type);
    if (type <= 2) return;
    io::write(io::Console, "(a)", " ");
    const std::string dic3 = folder + "A2_dic3";
    if (!io::exists(dic3)) {
        io::write(io::Console, "(a)", "Le fichier est introuvable!");
        io::write(io::Console, "(a)", dic3);
        ctx.stop("### A2: A2_dic3 est introuvable!");
    }
    io::write(io::Console, "(a)", "*** Nom du dictionnaire traité ?");
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", pad(dic3, 120));
    io::write(io::Console, "(a)", "* REDUC : réduction des formes à leur racine       *");
    io::write(io::Console, "(a)", "*         ( DICO -> DICO1 )                        *");
    io::write(io::Console, "(a)", " ");
    // The records are taken one at a time as the reduction goes; the
    // reduced dictionary is written once whole.
    io::open(kDic3, dic3, io::Status::Old);
    std::string su = folder + "TVR_SU";
    if (io::exists(su)) {
        io::write(io::Console, "(a,a)", "A1 : lecture de ", su);
    } else {
        su = a2::set_path("TVR_SU");
        io::write(io::Console, "(a,a)", "A1 : lecture de ", su);
        if (!io::exists(su)) ctx.stop("### A2: Fichier TVR_SU introuvable!");
    }
    ReducTables tables = load_suffix_list(su);
    io::write(io::Console, "(a)", "Fin de la lecture des suffixes!");
    LineBlock reduced = spare_block();
    // Room for as many bytes as the file holds, about what the reduction
    // writes, so that the block does not grow by copies.
    std::error_code size_error;
    const auto bytes = std::filesystem::file_size(fsx::resolve(dic3), size_error);
    if (!size_error) reduced.reserve(static_cast<size_t>(bytes) / 64, static_cast<size_t>(bytes));
    UnitSource records(kDic3);
    reduce_dictionary(records, tables, reduced);
    io::close(kDic3);
    write_dictionary(kDico, folder + "A2_DICO", std::move(reduced));
}

void TRIDICO(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "* Appel de TRIDICO *");
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    const std::string dico = folder + "A2_DICO";
    if (!io::exists(dico)) ctx.stop("### A2: A2_DICO est introuvable!");
    const bool dicin = io::exists(folder + "DICIN");
    int type = 0, coefficient = 0;
    io::read_internal(par.line, "(2x,2i4)", type, coefficient);
    coefficient = std::abs(coefficient);
    io::write(io::Console, "(a)", "* Type de réduction et type de sélection des formes :");
    io::write_list(io::Console, type, coefficient);
    io::write(io::Console, "(a)", " ");
    SortOptions first;
    first.recode = true;
    first.marking = coefficient > 0 && type == 3;
    if (first.marking) {
        io::write(io::Console, "(a)", "  Marquage des mots de type \"a\" trop fréquents :");
        io::write_list(io::Console, "  Coefficient multiplicatif de la moyenne = ", coefficient);
    }
    const std::string result = folder + (type == 3 && !dicin ? "A2_dic4" : "A2_DICO");
    int occurrences = 0, mean = 0;
    io::read_internal(ctx.fetch("$A20"), "(4x,I8)", occurrences);
    io::read_internal(ctx.fetch("$A22"), "(4x,I6)", mean);
    io::write(io::Console, "(a)", " ");
    io::write_list(io::Console, "* Nombre d'occurrences       :", occurrences);
    io::write_list(io::Console, "* Fréquence moyenne d'un mot :", mean);
    io::write(io::Console, "(a)", " ");
    first.mean = mean;
    first.threshold = static_cast<long>(mean) * coefficient;

    LineBlock lines = read_dictionary(kDico, dico);
    io::write_list(io::Console, " Premier tri ; Nombre de mots :", static_cast<int>(lines.size()));
    long marked = 0;
    LineBlock sorted = spare_block();
    sort_dictionary(lines, first, marked, sorted);
    recycle(std::move(lines));
    io::write(io::Console, "(a)", "Fin du premier tri");
    io::write(io::Console, "(a)", " ");
    const size_t count = sorted.size();
    write_dictionary(kDico, dico, std::move(sorted));
    if (marked > 0) io::write_list(io::Console, "Nombre de mots marqués \"X\" :", marked);
    std::string none;
    tvr::S_VAL("  ", none, 0);
    io::write(tvr::units::kTrace, "(9H$A28CLE: ,a)", std::string(marked > 0 ? "$X" : "$"));
    io::endfile(tvr::units::kTrace);
    io::close(tvr::units::kTrace);
    io::write(io::Console, "(a)", " ");
    if (type <= 2) {
        io::write(io::Console, "(a)", "Fin de TRIDICO (llt=.true.)");
        return;
    }
    io::write_list(io::Console, "ifi = ", result == dico ? 1 : 3);
    io::write_list(io::Console, "Deuxieme Tri : nombre de mots :", static_cast<int>(count));
    long none_marked = 0;
    LineBlock once = read_dictionary(kDico, dico);
    LineBlock again = spare_block();
    sort_dictionary(once, SortOptions{}, none_marked, again);
    recycle(std::move(once));
    io::write(io::Console, "(a)", "Fin du deuxième tri");
    write_dictionary(kDic4, result, std::move(again));
    io::write(io::Console, "(a)", "FIN de TRIDICO");
}

void CONTRAC(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "* APPEL DE CONTRAC *");
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    if (io::exists(folder + "DICIN") || read_type(par.line) != 3) return;
    const std::string dic4 = folder + "A2_dic4";
    LineBlock lines = io::exists(dic4) ? read_dictionary(kDic4, dic4) : LineBlock{};
    LineBlock contracted = spare_block();
    contract(lines, contracted);
    recycle(std::move(lines));
    write_dictionary(kDico, folder + "A2_DICO", std::move(contracted));
}

void DEL_DIC(tvr::StageContext& ctx) {
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    io::write(io::Console, "(a,a)", "DELETE : ", folder);
    if (par.corpus_len <= 0) ctx.stop("### ERREUR DANS LE NOM DU DOSSIER");
    for (int k = 1; k <= 4; ++k) {
        std::string name = folder + io::format("(6HA2_dic,i1)", k);
        if (io::exists(name)) fsx::remove(name);
    }
}

void work(tvr::StageContext& ctx) {
    Blocks blocks;
    struct Scope {
        explicit Scope(Blocks* b) { g_blocks = b; }
        ~Scope() { g_blocks = nullptr; }
    } scope(&blocks);
    REDUC(ctx);
    TRIDICO(ctx);
    CONTRAC(ctx);
    DEL_DIC(ctx);
}

}  // namespace a23
