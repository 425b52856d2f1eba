#include "stages/d/d4/index_base.h"

#include "platform/cp1252.h"
#include "platform/file_read.h"
#include "platform/files.h"
#include "stages/common/class_results.h"
#include "stages/common/recio.h"
#include "stages/common/seal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

namespace ind {

namespace {

constexpr int kIn = 41;
constexpr int kIn2 = 42;
constexpr int kOut = 43;
constexpr int kOut2 = 44;

// Table limits of the builders.
constexpr int kMaxReducedForms = 3000;
constexpr int kMaxForms = 50000;
constexpr int kMaxUnits = 10000;
constexpr int kMaxClasses = 99;

// Stops carry the stage's own failure marker, which the frame adds.
using tvr::stop;
// A message of the stage's own text followed by a path (bytes as they are).
[[noreturn]] void stop_naming(std::string_view text, const std::string& path) {
    tvr::stop(cp1252::from_source(text) + path);
}

void banner(tvr::TextArg title) {
    io::write(io::Console, "(a)", "-----------------------------------------");
    io::write(io::Console, "(a)", title);
    io::write(io::Console, "(a)", "-----------------------------------------");
}

std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// ---------------------------------------------------------------- fingerprints

// Whether a file of the base that this run did not write differs from its seal.
bool unsealed(const std::string& path) { return io::seal::wants_check(path) && io::seal::fault_of(path); }

// A stopped build must never pass for a whole one, and a base built from
// other inputs (another run of stage B, another analysis folder) must not be
// taken as current: each index file is written under a temporary name,
// renamed when whole, and recorded with a fingerprint of its inputs.
std::string fingerprint(const IndexPlace& at, const std::vector<std::string>& inputs) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::string_view bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    mix(at.analysis);
    mix(at.suffix);
    for (const std::string& path : inputs) {
        mix(path);
        std::ifstream in(fsx::resolve(path), std::ios::binary);
        char buffer[1 << 16];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            mix(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

void write_fingerprints(const IndexPlace& at, const std::map<std::string, std::string>& prints) {
    const std::string tmp = at.base + kFingerprints + ".tmp";
    io::open(kIn2, tmp, io::Status::Replace);
    for (const auto& [file, value] : prints) io::write(kIn2, "(a,1x,a)", file, value);
    io::close(kIn2);
    if (!io::rename(tmp, at.base + kFingerprints))
        stop_naming("### INDEX: Impossible d'enregistrer ", at.base + kFingerprints);
}

// The record is rewritten after each index file and sealed only when the
// stage ends well: one left by a build that was stopped or killed differs
// from its seal, and a stage read would stop on it, as on every later run.
// Its lines are taken as they are all the same: a print counts only when it
// equals the print of the inputs now and its index file is as its seal
// records it (up_to_date), so the lines of the other treatments' files,
// which that build carried over, stay. A line of a file that is not in the
// base says nothing and goes. Such a record is written again at once, as
// this run's.
std::map<std::string, std::string> read_fingerprints(const IndexPlace& at) {
    std::map<std::string, std::string> prints;
    const std::string path = at.base + kFingerprints;
    if (!io::exists(path)) return prints;
    const fsx::FileRead read = fsx::read_file(path);
    std::string_view text = read.ok() ? std::string_view(read.bytes) : std::string_view();
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::string file(line.substr(0, blank));
        if (io::exists(at.base + file)) prints[file] = trimmed(std::string(line.substr(blank + 1)));
    }
    if (unsealed(path)) write_fingerprints(at, prints);
    return prints;
}

void record_fingerprint(const IndexPlace& at, const std::string& name, const std::string& print) {
    auto prints = read_fingerprints(at);
    prints[name] = print;
    write_fingerprints(at, prints);
}

// True when `name` exists in the base, was built from these inputs and is
// as its seal records it (a file renamed into place by a build killed before
// its end is not sealed: it is built again).
bool up_to_date(const IndexPlace& at, const std::string& name, const std::string& print) {
    if (!io::exists(at.base + name) || unsealed(at.base + name)) return false;
    const auto prints = read_fingerprints(at);
    const auto it = prints.find(name);
    return it != prints.end() && it->second == print;
}

std::string temporary(const std::string& path) { return path + ".tmp"; }

void put_in_place(const IndexPlace& at, const std::string& name, const std::string& print) {
    if (!io::rename(temporary(at.base + name), at.base + name))
        stop_naming("### INDEX: Impossible de renommer le fichier ", at.base + name);
    record_fingerprint(at, name, print);
}

void require(const std::string& path, tvr::TextArg console, tvr::TextArg message) {
    if (io::exists(path)) return;
    io::write_list(io::Console, console, path);
    stop(message);
}

// ---------------------------------------------------------------- inputs

// "(20Iw)" records of "B1_donn" / "B1_donn.0": u.c.i., u.c.e., count, then
// that many numbers across continuation lines.
struct DonnRecord {
    int uci = 0, uce = 0;
    std::vector<int> values;
};

struct Donn {
    std::array<int, 3> head{};
    std::vector<DonnRecord> records;
};

Donn read_donn(const std::string& path, int width) {
    Donn d;
    const std::string w = std::to_string(width);
    io::open(kIn, path, io::Status::Old);
    io::read(kIn, "(3i" + w + ")", d.head[0], d.head[1], d.head[2]);
    const std::string layout = "(20i" + w + ")";
    std::array<int, 20> v{};
    for (;;) {
        v.fill(0);
        if (io::try_read(kIn, layout, std::span(v)) != io::Rd::Ok) break;
        DonnRecord rec{v[0], v[1], {}};
        int left = v[2];
        if (left < 0 || left > 5000) stop_naming("### INDEX: Erreur dans la lecture de ", path);
        for (int p = 3; p < 20 && left > 0; ++p, --left) rec.values.push_back(v[p]);
        bool whole = true;
        while (left > 0) {
            v.fill(0);
            if (io::try_read(kIn, layout, std::span(v)) != io::Rd::Ok) {
                whole = false;
                break;
            }
            for (int p = 0; p < 20 && left > 0; ++p, --left) rec.values.push_back(v[p]);
        }
        if (!whole) break;
        d.records.push_back(std::move(rec));
    }
    io::close(kIn);
    return d;
}

int units_of_dim(const std::string& analysis) {
    std::array<int, 7> dim{};
    io::open(kIn, analysis + "B1_dim", io::Status::Old);
    io::read(kIn, "(7I6)", std::span(dim));
    io::close(kIn);
    if (dim[5] < 0 || dim[5] > kMaxUnits) stop("### INDEX: Plus de 10000 uce dans B1_dim");
    return dim[5];
}

struct TuceRow {
    int uce = 0, uci = 0, ordinal = 0, first = 0, last = 0;
};

std::vector<TuceRow> read_b1_tuce(const std::string& path) {
    std::vector<TuceRow> rows;
    io::open(kIn, path, io::Status::Old);
    TuceRow r;
    while (io::try_read(kIn, "(2i5,i8,2i5)", r.uce, r.ordinal, r.uci, r.first, r.last) == io::Rd::Ok) {
        if (r.uce <= 0) break;
        rows.push_back(r);
    }
    io::close(kIn);
    return rows;
}

struct Classification {
    tvr::TuceHead head;
    std::vector<tvr::TuceRecord> records;
};

Classification read_c2_tuce(const std::string& path) {
    Classification c;
    io::open(kIn, path, io::Status::Old);
    if (tvr::read_tuce_head(kIn, c.head) != io::Rd::Ok) stop("### INDEX: Erreur de lecture dans C2_TUCE.suf");
    tvr::TuceRecord rec;
    while (static_cast<int>(c.records.size()) < c.head.units &&
           tvr::read_tuce_record(kIn, c.head, rec) == io::Rd::Ok)
        c.records.push_back(rec);
    io::close(kIn);
    return c;
}

// The class of a u.c.e. in the index: its class when the reclassification
// confirms it, else none.
int confirmed_class(const tvr::TuceRecord& r) { return r.origin_class == r.new_class ? r.origin_class : 0; }

}  // namespace

IndexPlace index_place(tvr::StageContext& ctx) {
    const tvr::ParLine par = ctx.par("C1");
    IndexPlace at;
    at.analysis = par.analysis_folder();
    at.corpus = par.corpus_folder();
    at.base = at.corpus + "&&_base/";
    at.suffix = trimmed(par.line.substr(9, 30));
    return at;
}

void IND_FR(const IndexPlace& at) {
    banner("* ind_fr : indexage des formes de dicb  *");
    const std::string donn = at.analysis + "B1_donn.0";
    require(donn, "**** Pas de fichier ", "### INDEX:Le fichier B1_donn.0 est introuvable!");
    io::write_list(io::Console, " IND_FR :", donn);
    const std::string print = fingerprint(at, {donn});
    if (up_to_date(at, kFr, print)) return;

    const Donn d = read_donn(donn, 4);
    const int nfo = d.head[2];
    if (nfo < 0 || nfo > kMaxReducedForms) stop("### INDEX: Plus de 3000 formes réduites dans B1_donn.0");
    io::write_list(io::Console, " Nombre de formes retenues : ", nfo);
    ListBuilder lists(nfo);
    std::size_t occurrences = 0;
    for (const DonnRecord& r : d.records) occurrences += r.values.size();
    lists.reserve(occurrences);
    int last_uce = 0;
    for (const DonnRecord& r : d.records) {
        for (int f : r.values)
            if (f > 0 && f <= nfo) lists.add(f, r.uce);
        last_uce = r.uce;
    }
    const ListRecords records = lists.finish();
    write_list_file(temporary(at.base + kFr), records, 4, 8);
    io::write_list(io::Console, "Nombre d'enregistrements :", static_cast<int>(records.size()) - 1);
    io::write_list(io::Console, "Nombre d'uce :", last_uce);
    put_in_place(at, kFr, print);
}

void Ind_is(const IndexPlace& at) {
    banner("* Ind_is : indexage des formes FO/FR  *");
    const std::string is = at.analysis + "B1_is";
    const std::string donn = at.analysis + "B1_donn";
    require(is, "*** Pas de fichier ", "### INDEX: Le fichier B1_is est introuvable!");
    require(donn, "*** Pas de fichier ", "### INDEX:Le fichier B1_donn est introuvable!");
    const std::string print = fingerprint(at, {is, donn});
    if (up_to_date(at, kIs, print)) return;

    io::open(kIn, is, io::Status::Old);
    std::vector<int> reduced;
    int n = 0;
    std::array<int, 20> v{};
    if (io::try_read(kIn, "(20I5)", std::span(v)) != io::Rd::Ok)
        stop("### INDEX: Erreur de lecture dans B1_is");
    n = v[0];
    if (n < 0 || n > kMaxForms) stop("### INDEX: Plus de 50000 formes dans B1_is");
    for (int p = 1; p < 20 && static_cast<int>(reduced.size()) < n; ++p) reduced.push_back(v[p]);
    while (static_cast<int>(reduced.size()) < n) {
        v.fill(0);
        if (io::try_read(kIn, "(20I5)", std::span(v)) != io::Rd::Ok)
            stop("### INDEX: Erreur de lecture dans B1_is");
        for (int p = 0; p < 20 && static_cast<int>(reduced.size()) < n; ++p) reduced.push_back(v[p]);
    }
    io::close(kIn);
    io::write_list(io::Console, "Lecture de IS : ", n);

    std::array<int, 3> head{};
    io::open(kIn, donn, io::Status::Old);
    io::read(kIn, "(3i5)", std::span(head));
    io::close(kIn);
    const int nfo = head[2];
    if (nfo < 0 || nfo > kMaxReducedForms) stop("### INDEX: Plus de 3000 formes réduites dans B1_donn");
    io::write_list(io::Console, " Nombre de formes retenues : ", nfo);

    ListBuilder lists(nfo);
    for (int i = 1; i <= n; ++i) {
        const int r = reduced[i - 1];
        if (r > 0 && r <= nfo) lists.add(r, i);
    }
    const ListRecords records = lists.finish();
    write_list_file(temporary(at.base + kIs), records, 5, 5);
    io::write_list(io::Console, "Nombre d'enregistrements :", static_cast<int>(records.size()) - 1);
    io::write_list(io::Console, "Nombre de formes marquées :", n);
    put_in_place(at, kIs, print);
}

namespace {

// The per-u.c.e. lists of "B_uce" (forms of "B1_donn") and "B_uce2" (reduced
// forms of "B1_donn.0").
void build_unit_lists(const IndexPlace& at, const char* name, const std::string& donn, int width,
                      int head_width, bool list_skipped) {
    const std::string dim = at.analysis + "B1_dim";
    const std::string print = fingerprint(at, {donn, dim});
    if (up_to_date(at, name, print)) return;
    const int n = units_of_dim(at.analysis);
    const Donn d = read_donn(donn, width);
    if (list_skipped) {
        io::write_list(io::Console, "Liste des uce éliminées de DONN.0 :");
        io::write_list(io::Console, " ");
    }
    UnitListBuilder lists(n);
    std::size_t occurrences = 0;
    for (const DonnRecord& r : d.records) occurrences += r.values.size() + 1;
    lists.reserve(occurrences);
    int expected = 0;
    int previous_uci = 0;
    std::vector<int> elements;
    for (const DonnRecord& r : d.records) {
        ++expected;
        if (r.uce != expected) io::write_list(io::Console, "*** nuce .ne. nuce2", r.uce, expected);
        if (r.uce < expected || r.uce <= 0 || r.uce > n) stop("### INDEX:nuce > nuce2");
        // A u.c.e. left out of the table still gets a head, whose list ends at once.
        for (; expected < r.uce; ++expected) {
            if (list_skipped) io::write_list(io::Console, expected);
            lists.add_empty(expected, previous_uci);
        }
        elements.clear();
        for (int f : r.values)
            if (f > 0) elements.push_back(f);
        lists.add(r.uce, r.uci, elements);
        previous_uci = r.uci;
    }
    for (++expected; expected <= n; ++expected) lists.add_empty(expected, previous_uci);
    const ListRecords records = lists.finish();
    write_list_file(temporary(at.base + name), records, head_width, 8);
    io::write_list(io::Console, "Nombre d'enregistrements :", static_cast<int>(records.size()) - 1);
    io::write_list(io::Console, "Nombre d'uce :", n);
    put_in_place(at, name, print);
}

}  // namespace

void ind_uce(const IndexPlace& at) {
    banner("* ind_uce : indexage des uce du corpus   *");
    const std::string donn = at.analysis + "B1_donn";
    require(donn, "CCFS : Pas de fichier ", "### INDEX:Le fichier B1_donn est introuvable!");
    build_unit_lists(at, kUce, donn, 5, 5, false);
}

void ind_uce2(const IndexPlace& at) {
    banner("* ind_uce2 : indexage des uce en f.r. *");
    const std::string donn = at.analysis + "B1_donn.0";
    require(donn, "CCFS : Pas de fichier ", "### INDEX: B1_donn.0 est introuvable!");
    build_unit_lists(at, kUce2, donn, 4, 4, true);
}

void ind_cdh(const IndexPlace& at) {
    banner("* ind_cdh : indexage des classes d'une C.D.H. *");
    io::write_list(io::Console, " 1 : classes stabilisées ");
    io::write_list(io::Console, " 2 : classes élargies");
    io::write_list(io::Console, " 3 : classes élargies avec lissage ");
    const std::string tuce = at.analysis + "B1_tuce";
    const std::string c2 = at.analysis + "C2_TUCE." + at.suffix;
    require(tuce, "*** Pas de fichier ", "### INDEX: Le fichier B1_tuce est introuvable!");
    require(c2, "*** Pas de fichier ", "### INDEX: C2_TUCE est introuvable!");
    io::write_list(io::Console, "Fichier traité : ", at.analysis);
    io::write_list(io::Console, "Suffixe : ", at.suffix);
    const std::string name = kCdh + at.suffix;
    const std::string dim = at.analysis + "B1_dim";
    const std::string print = fingerprint(at, {dim, tuce, c2});
    // "B_dim" describes the classification of the last "B_cdh." built; it
    // is rebuilt with it whenever it describes another one.
    if (up_to_date(at, name, print) && up_to_date(at, kDim, print)) return;

    std::array<int, 7> dims{};
    io::open(kIn, dim, io::Status::Old);
    io::read(kIn, "(7I6)", std::span(dims));
    io::close(kIn);
    const Classification c = read_c2_tuce(c2);
    const int nc = c.head.keys;
    if (nc > kMaxClasses) stop("### INDEX: Plus de 99 classes");
    io::write_list(io::Console, "Nombre de classes :", nc);
    io::write_list(io::Console, "Nombre d'uce      :", c.head.units);

    const int n = std::max(dims[5], 0);
    std::vector<int> cls(static_cast<std::size_t>(std::max(n, 1)) + 1, 0);
    std::vector<int> count(static_cast<std::size_t>(nc) + 1, 0);
    int last = 0, nbuci = 0, unclassified = 0;
    for (const tvr::TuceRecord& r : c.records) {
        // The u.c.i. in the order of the corpus: their ordinals, not their
        // keys, which numbered starred lines give in the user's order.
        if (r.uci_ordinal < nbuci) stop("### INDEX (cdh) : erreur 0");
        nbuci = r.uci_ordinal;
        if (r.uce < 1 || r.uce > kMaxUnits) stop("### INDEX: Plus de 10000 uce dans C2_TUCE");
        if (r.uce >= static_cast<int>(cls.size())) cls.resize(r.uce + 1, 0);
        const int k = confirmed_class(r);
        cls[r.uce] = k >= 0 && k <= nc ? k : 0;
        last = std::max(last, r.uce);
    }
    for (int u = 1; u <= last; ++u) {
        ++count[cls[u]];
        if (cls[u] == 0) ++unclassified;
    }
    const double share = last > 0 ? 100.0 * (last - unclassified) / last : 0.0;
    io::write(io::Console, "(1x,a,F8.2,a)", "CDH : ", share, " % des uce sont classees ");
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "nbuci =", nbuci);
    io::write_list(io::Console, "nuce =", last);

    ListBuilder lists(nc);
    for (int u = 1; u <= last; ++u)
        if (cls[u] > 0) lists.add(cls[u], u);
    const ListRecords records = lists.finish();
    write_list_file(temporary(at.base + name), records, 4, 5);
    io::write_list(io::Console, "Nombre d'enregistrements :", static_cast<int>(records.size()) - 1);
    io::write_list(io::Console, "Nombre d'uce :", last);

    io::open(kOut, temporary(at.base + kDim), io::Status::Replace);
    io::write(kOut, "(7I6)", std::span<const int>(dims));
    io::write(kOut, "(i5,a)", nc, tvr::padded(at.suffix, 30));
    std::vector<int> listed(cls.begin() + 1, cls.begin() + 1 + std::min<std::size_t>(n, cls.size() - 1));
    listed.resize(n, 0);
    io::write(kOut, "(I4,/,(20I4))", n, listed);
    std::vector<int> sizes(count.begin() + 1, count.end());
    io::write(kOut, "(I4,/,(20I4))", nc, sizes);
    io::close(kOut);

    io::write(io::Console, "(/,' CDH.',A,' Nombre de classes :',I5,/)", at.suffix, nc);
    for (int k = 0; k <= nc; ++k) io::write(io::Console, "(' Classe',I3,I5,' uce')", k, count[k]);
    io::write(io::Console, "(1x,a,F8.2,a)", "CDH : ", share, " % des uce sont classees ");
    put_in_place(at, name, print);
    put_in_place(at, kDim, print);
}

void ind_stc(const IndexPlace& at) {
    banner("* ind_stc : indexage des stc accentués   *");
    const std::string tuce = at.analysis + "B1_tuce";
    require(tuce, "CCFS : Pas de fichier ", "### INDEX: B1_TUCE est introuvable!");
    const std::string c2 = at.analysis + "C2_TUCE." + at.suffix;
    const std::string stc = at.corpus + "A0_STC";
    const std::string dim = at.base + kDim;
    const std::string name = kStc + at.suffix;
    const std::string units_name = kTuce + at.suffix;
    const std::string print = fingerprint(at, {stc, tuce, c2, dim});
    if (up_to_date(at, name, print) && up_to_date(at, units_name, print) && up_to_date(at, kLet, print))
        return;

    // The class of every u.c.e. as "B_dim" lists it.
    std::vector<int> listed;
    {
        std::array<int, 7> dims{};
        int nc = 0, n = 0;
        std::string suffix;
        io::open(kIn, dim, io::Status::Old);
        io::read(kIn, "(7I6)", std::span(dims));
        io::read(kIn, "(i5,a)", nc, suffix);
        io::read(kIn, "(I4)", n);
        if (n < 0 || n > kMaxUnits) stop("### INDEX: Plus de 10000 uce dans B_dim");
        listed.assign(n, 0);
        if (n > 0) io::read(kIn, "(20I4)", listed);
        io::close(kIn);
    }

    // Text segments and starred lines of the corpus.
    io::open(kIn, stc, io::Status::Old);
    // Written in record order, so sequential lines of the record length are
    // the direct-access records.
    io::open(kOut, temporary(at.base + name), io::Status::Replace);
    io::open(kOut2, temporary(at.base + kLet), io::Status::Replace);
    std::string line;
    int segments = 0, ucis = 0;
    while (io::try_read(kIn, "(a)", line) == io::Rd::Ok) {
        const std::string text = line.size() > 6 ? line.substr(6) : std::string();
        if (trimmed(text).empty()) continue;
        // A starred line opens with "**** *"; a text segment may hold a star
        // of its own and stays a segment.
        if (line.compare(0, 4, "****") == 0) {
            ++ucis;
            io::write(kOut2, "(2i4,1x,a)", ucis, segments, trimmed(text));
        } else {
            ++segments;
            io::write(kOut, "(a)", tvr::padded(text, kStcLength));
        }
    }
    io::close(kIn);
    io::close(kOut);
    io::close(kOut2);
    io::write_list(io::Console, "Nombre de STC :", segments);
    io::write_list(io::Console, "Nombre d'uci :", ucis);

    const std::vector<TuceRow> rows = read_b1_tuce(tuce);
    Classification c;
    if (!io::exists(c2)) stop("### INDEX: Erreur de lecture dans C2_TUCE.suf");
    c = read_c2_tuce(c2);
    io::write_list(io::Console, "Nombre de classes :", c.head.keys);
    io::open(kOut, temporary(at.base + units_name), io::Status::Replace);
    std::size_t next = 0;
    int last = 0;
    for (const TuceRow& r : rows) {
        if (r.uce > kMaxUnits) stop("### INDEX: Plus de 10000 uce dans B1_tuce");
        UnitRecord out{r.ordinal, r.first, r.last, 0, 0, 0, 0};
        if (next < c.records.size()) {
            const tvr::TuceRecord& t = c.records[next];
            if (t.uce < r.uce) stop("### INDEX:stc : erreur 1");
            if (t.uce == r.uce) {
                out.cls = t.origin_class;
                out.best = t.new_class;
                out.chi2 = std::clamp(t.value, 0, 99);
                ++next;
            }
        }
        if (r.uce <= static_cast<int>(listed.size())) out.listed = listed[r.uce - 1];
        if (r.uce <= last) stop("### INDEX:stc : erreur 1");
        // Records of u.c.e. numbers that B1_tuce skips are left blank.
        for (int gap = last + 1; gap < r.uce; ++gap) io::write(kOut, "(a)", std::string(kTuceLength, ' '));
        io::write(kOut, "(3i5,4i2)", out.uci, out.first_segment, out.last_segment, out.cls, out.best,
                  out.listed, out.chi2);
        last = r.uce;
    }
    io::close(kOut);
    io::write_list(io::Console, "Nombre d'uce :", last);
    put_in_place(at, name, print);
    put_in_place(at, units_name, print);
    put_in_place(at, kLet, print);
}

bool read_unit_records(const std::string& path, std::vector<UnitRecord>& records) {
    records.assign(1, UnitRecord{});
    if (!io::try_open(kIn2, path, {.status = io::Status::Old})) return false;
    UnitRecord r;
    for (;;) {
        r = {};
        const io::Rd rd = io::try_read(kIn2, "(3i5,4i2)", r.uci, r.first_segment, r.last_segment, r.cls,
                                       r.best, r.listed, r.chi2);
        if (rd == io::Rd::End) break;
        if (rd == io::Rd::Bad) r = {};
        records.push_back(r);
    }
    io::close(kIn2);
    return true;
}

void work(tvr::StageContext& ctx) {
    const IndexPlace at = index_place(ctx);
    if (at.suffix.empty() || !io::exists(at.analysis + "C2_TUCE." + at.suffix)) {
        io::write_list(io::Console, "*** Pas de fichier ", at.analysis + "C2_TUCE." + at.suffix);
        stop("Le fichier C2_TUCE est introuvable...");
    }
    // An index folder that is a link would take the index outside the analysis.
    if (fsx::is_link(at.base.substr(0, at.base.size() - (at.base.ends_with('/') ? 1 : 0))))
        stop_naming("### INDEX: Le dossier d'analyse est un lien symbolique, remplacez-le par un dossier : ",
                    at.base);
    if (!fsx::make_directories(at.base)) stop_naming("### INDEX: Impossible de créer le dossier ", at.base);
    IND_FR(at);
    Ind_is(at);
    ind_uce(at);
    ind_uce2(at);
    ind_cdh(at);
    ind_stc(at);
    tvr::S_VAL("IND", "OK", 0);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "+++ Fin de l'indexation +++");
}

}  // namespace ind
