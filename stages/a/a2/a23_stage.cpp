#include "stages/a/a2/a23_stage.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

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

namespace {

// One pass of the sort over the lines of "A2_DICO": lines in the order of
// columns 11 to 36, the raw form ending each line with one blank. With
// `marking`, an "a" line more frequent than the mean and the threshold gets
// the key "X" and its raw form as reduced form.
struct SortOptions {
    bool recode = false;
    bool marking = false;
    long mean = 0;
    long threshold = 0;
};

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

// Room for one record as the sort writes it: 36 columns, a raw form of at
// most 30 and a blank.
using LineBuffer = std::array<char, 67>;

// The dictionary in the order of the sort, with the records as the sort
// writes them. It holds only each record's place in the records read and
// builds a record when asked: the sorted copies of a large dictionary would
// take megabytes of fresh memory, each page of it a fault.
class SortedDictionary {
public:
    // Sorts the non-blank records of `lines`; stops on too many of them or
    // on a frequency that is not a number.
    SortedDictionary(LineBlock lines, const SortOptions& options) : lines_(std::move(lines)), options_(options) {
        entries_.reserve(std::min(lines_.size(), static_cast<size_t>(kMaxDico)));
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (a2::is_blank(lines_[i])) continue;
            if (entries_.size() >= static_cast<size_t>(kMaxDico)) tvr::stop_for_size("A23");
            Entry e{};
            e.index = static_cast<std::uint32_t>(i);
            entries_.push_back(e);
        }
        char head[36];
        for (Entry& e : entries_) {
            const std::string_view line = lines_[e.index];
            copy_cols(head, line, 1, 36);
            if (options_.recode) head[10] = recoded_type(head[10], head[14]);
            long frequency = 0;
            if (!a2::read_int(std::string_view(head + 5, 5), frequency))
                tvr::stop("### A2: TRIDICO : erreur de lecture dans A2_DICO");
            e.marked = options_.marking && head[10] == 'a' && frequency > options_.mean &&
                       frequency > options_.threshold;
            if (e.marked) ++marked_;
            set_key(e, head);
            e.place = e.index;
        }
        sort();
    }

    size_t size() const { return entries_.size(); }
    long marked() const { return marked_; }

    // Record i as the sort writes it: columns 1 to 36 with the recoded
    // type, and for a marked one the key "X" and the raw form as reduced
    // form; then the raw form up to its first blank, and one blank.
    std::string_view line(size_t i, LineBuffer& buffer) const {
        const Entry& e = entries_[i];
        const std::string_view line = lines_[e.index];
        char* head = buffer.data();
        char raw[30];
        copy_cols(head, line, 1, 36);
        copy_cols(raw, line, 37, 66);
        if (options_.recode) head[10] = recoded_type(head[10], head[14]);
        if (e.marked) {
            head[14] = 'X';
            std::copy_n(raw, 20, head + 16);
        }
        const size_t word = static_cast<size_t>(a2::word_length(std::string_view(raw, 30)));
        std::copy_n(raw, word, head + 36);
        head[36 + word] = ' ';
        return std::string_view(head, 36 + word + 1);
    }

    // The sort once more over the records as written, equal ones keeping
    // their present order: the frequency was read already and nothing is
    // marked again. A record written blank (no columns 1 to 36 and no raw
    // form) is passed over, as any blank record.
    void sort_again() {
        LineBuffer buffer;
        size_t kept = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (a2::is_blank(line(i, buffer))) continue;
            Entry& e = entries_[kept];
            e = entries_[i];
            set_key(e, buffer.data());
            e.place = static_cast<std::uint32_t>(kept++);
        }
        entries_.resize(kept);
        sort();
    }

private:
    // A record's key, columns 11 to 36 as weights of 7 bits (at most 84)
    // packed 9 to a word from the first column on, and its place: comparing
    // the words in turn, then the places, orders as the stable sort on the
    // weights.
    struct Entry {
        std::uint64_t key[3];
        std::uint32_t index : 31;  // in the records read
        std::uint32_t marked : 1;
        std::uint32_t place;
    };

    static void set_key(Entry& e, const char* head) {
        static const Weights weights;
        e.key[0] = e.key[1] = e.key[2] = 0;
        for (size_t p = 10; p < 36; ++p) {
            std::uint64_t& word = e.key[(p - 10) / 9];
            word = (word << 7) | weights.of[static_cast<unsigned char>(head[p])];
        }
    }

    void sort() {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.key[0] != b.key[0]) return a.key[0] < b.key[0];
            if (a.key[1] != b.key[1]) return a.key[1] < b.key[1];
            if (a.key[2] != b.key[2]) return a.key[2] < b.key[2];
            return a.place < b.place;
        });
    }

    LineBlock lines_;
    SortOptions options_;
    tvr::TableVector<Entry> entries_;
    long marked_ = 0;
};

// Writes records to a file open on `unit`.
template <class Records>
void put_records(int unit, const Records& records) {
    io::detail::Unit& u = io::detail::unit(unit);
    LineBuffer buffer;
    for (size_t i = 0; i < records.size(); ++i) u.put_record(records.line(i, buffer));
}

// A block of records seen as the sorted dictionary is.
struct BlockRecords {
    const LineBlock& lines;
    size_t size() const { return lines.size(); }
    std::string_view line(size_t i, LineBuffer&) const { return lines[i]; }
};

// Contracts the records, handing each result to `emit`: an "a" line whose
// reduced form neither neighbour shares gets its raw form back.
template <class Records, class Emit>
void contract_records(const Records& dic4, Emit&& emit) {
    if (dic4.size() == 0) {
        io::write(io::Console, "(a)", "Erreur de lecture sur le fichier nl 3 :");
        tvr::stop("### A2: Erreur lecture sur le fichier nl 3");
    }
    // Each record is built once: the current one in one buffer, the one
    // after it in the other.
    LineBuffer buffers[2];
    char before[20], reduced[20], next[20], tail[31], out[16 + 20 + 31 + 1];
    std::fill_n(before, 20, ' ');
    std::string_view next_line = dic4.line(0, buffers[0]);
    for (size_t i = 0; i < dic4.size(); ++i) {
        const std::string_view line = next_line;
        copy_cols(reduced, line, 17, 36);
        copy_cols(tail, line, 37, 67);
        copy_cols(out, line, 1, 16);
        const bool last = i + 1 == dic4.size();
        if (!last) {
            next_line = dic4.line(i + 1, buffers[(i + 1) % 2]);
            copy_cols(next, next_line, 17, 36);
        }
        const bool lone =
            !std::equal(reduced, reduced + 20, before) && (last || !std::equal(reduced, reduced + 20, next));
        if (out[10] == 'a' && lone) std::copy_n(tail, 20, reduced);
        const size_t word = static_cast<size_t>(a2::word_length(std::string_view(tail, 31)));
        std::copy_n(reduced, 20, out + 16);
        std::copy_n(tail, word, out + 36);
        out[36 + word] = ' ';
        emit(std::string_view(out, 36 + word + 1));
        std::copy_n(reduced, 20, before);
    }
}

// What one run of the routines keeps in memory of the files it wrote last,
// for the routine after to take instead of reading them back: a record
// holds no line end, and one ending with a CR reads back whole, so the two
// are the same.
struct Kept {
    std::string reduced_path;  // the reduction's dictionary, for the sort
    LineBlock reduced;
    std::string sorted_path;  // the second sort's, for the contraction
    std::optional<SortedDictionary> sorted;
};

// The run of `work` under way; routines called on their own read their files.
Kept* g_kept = nullptr;

// Reads the records of a unit open on a file, one at a time.
class UnitSource final : public LineSource {
public:
    explicit UnitSource(int unit) : unit_(io::detail::unit(unit)) {}
    bool next(std::string_view& line) override { return unit_.next_record(line) == io::Rd::Ok; }

private:
    io::detail::Unit& unit_;
};

}  // namespace

// The language set's suffix list, or the user's copy: written by hand.
ReducTables load_suffix_list(const std::string& path) {
    ReducTables r;
    const std::vector<std::string> lines = a2::read_lines(kSu, path, true);
    try {
        LEC_SU(lines, r);
    } catch (const StageStop& stop) {
        io::stop_in_hand_file(stop, path, static_cast<long>(su_stop_line()));
    }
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
    LineBlock reduced;
    // Room for as many bytes as the file holds, about what the reduction
    // writes, so that the block does not grow by copies.
    std::error_code size_error;
    const auto bytes = std::filesystem::file_size(fsx::resolve(dic3), size_error);
    if (!size_error) reduced.reserve(static_cast<size_t>(bytes) / 64, static_cast<size_t>(bytes));
    UnitSource records(kDic3);
    reduce_dictionary(records, tables, reduced);
    io::close(kDic3);
    const std::string dico = folder + "A2_DICO";
    write_block(kDico, dico, reduced);
    if (g_kept) {
        g_kept->reduced_path = dico;
        g_kept->reduced = std::move(reduced);
    }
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

    LineBlock lines;
    if (g_kept && g_kept->reduced_path == dico) {
        g_kept->reduced_path.clear();
        lines = std::move(g_kept->reduced);
    } else {
        read_block(kDico, dico, lines);
    }
    io::write_list(io::Console, " Premier tri ; Nombre de mots :", static_cast<int>(lines.size()));
    SortedDictionary sorted(std::move(lines), first);
    const long marked = sorted.marked();
    io::write(io::Console, "(a)", "Fin du premier tri");
    io::write(io::Console, "(a)", " ");
    io::open(kDico, dico, io::Status::Replace);
    put_records(kDico, sorted);
    io::endfile(kDico);
    io::close(kDico);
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
    io::write_list(io::Console, "Deuxieme Tri : nombre de mots :", static_cast<int>(sorted.size()));
    sorted.sort_again();
    io::write(io::Console, "(a)", "Fin du deuxième tri");
    io::open(kDic4, result, io::Status::Replace);
    put_records(kDic4, sorted);
    io::endfile(kDic4);
    io::close(kDic4);
    if (g_kept) {
        g_kept->sorted_path = result;
        g_kept->sorted.emplace(std::move(sorted));
    }
    io::write(io::Console, "(a)", "FIN de TRIDICO");
}

void CONTRAC(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", "* APPEL DE CONTRAC *");
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    if (io::exists(folder + "DICIN") || read_type(par.line) != 3) return;
    const std::string dic4 = folder + "A2_dic4";
    const std::string dico = folder + "A2_DICO";
    // The contracted records go to the file as they come: the only stop,
    // on an empty dictionary, comes before the file is opened.
    auto write = [&](const auto& records) {
        bool open = false;
        io::detail::Unit* u = nullptr;
        contract_records(records, [&](std::string_view line) {
            if (!open) {
                io::open(kDico, dico, io::Status::Replace);
                u = &io::detail::unit(kDico);
                open = true;
            }
            u->put_record(line);
        });
        io::endfile(kDico);
        io::close(kDico);
    };
    const bool exists = io::optional_input_present(dic4);
    if (exists && g_kept && g_kept->sorted_path == dic4 && g_kept->sorted) {
        write(*g_kept->sorted);
    } else {
        LineBlock lines;
        if (exists) read_block(kDic4, dic4, lines);
        write(BlockRecords{lines});
    }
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
    Kept kept;
    struct Scope {
        explicit Scope(Kept* k) { g_kept = k; }
        ~Scope() { g_kept = nullptr; }
    } scope(&kept);
    REDUC(ctx);
    TRIDICO(ctx);
    CONTRAC(ctx);
    DEL_DIC(ctx);
}

}  // namespace a23
