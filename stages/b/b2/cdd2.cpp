/*
 * Groups successive u.c.e. into u.c. holding at least a planned number of analysed words, and
 * writes one "B2_donn" and one "B2_nuce" table for each positive length of the plan. CDD2 has
 * read_inputs load the files of Tvr_B1 once and compare them with "B1_dim", then calls build_table
 * for each length on the same UceTable. UcBuilder carries the u.c. under way and writes each
 * finished one straight to units::kTable, so that unit must be open, with its head written, before
 * build_table runs. A table with too many u.c. sends the loop back with longer units.
 */
#include "stages/b/b2/cdd2.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>

#include "stages/b/b1/records.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"

namespace b2 {

namespace {

// Highest item number that read_uce accepts. It is used directly as an index, so line_of_form
// needs kMaxItem + 1 entries.
constexpr int kMaxItem = 50001;
// Line numbers are stored as 16-bit values in UceTable; this limit keeps them well inside that
// range.
constexpr int kMaxLine = 6000;

void blank() { io::write_list(io::Console, " "); }

// A ratio printed for the reader: 0 when there is nothing to divide by.
float ratio(double a, double b) { return b == 0 ? 0.0f : static_cast<float>(a / b); }

// Gives one character, so k must lie between 0 and 9; it forms the suffix of the table files.
char digit(int k) { return static_cast<char>('0' + k); }

// The u.c. being assembled.
class UcBuilder {
public:
    // The counts are held by reference and filled as the u.c.e. arrive, so `out` must outlive the
    // builder. marks_ is the work array lent to RETRACT, allocated once at the limit passed in
    // each call.
    explicit UcBuilder(TableCounts& out) : out_(out) { marks_.assign(tvr::kRetractLimit, 0); }

    // The pending u.c. ends: written when it holds two distinct analysed
    // lines or more, eliminated otherwise. `sign` tells how it ended.
    void end(const char* sign, int ordinal, int last_uce) {
        // add keeps w_ equal to the size of list_, repeats included, so two words are needed
        // before RETRACT is worth calling. It then brings the list down to its m distinct lines:
        // 7, 9, 7 leaves two and is written, 7, 7 leaves one and is eliminated.
        if (w_ >= 2 && list_.size() >= 2) {
            int m = static_cast<int>(list_.size());
            tvr::RETRACT(tvr::kRetractLimit, list_, marks_, m);
            list_.resize(static_cast<std::size_t>(m));
            if (m >= 2) {
                write(ordinal, m);
                return;
            }
        }
        eliminate(sign, ordinal, last_uce);
    }

    // The end of the input: a pending u.c. without analysed word takes no
    // number.
    void end_of_input(int ordinal, int last_uce) {
        // c_ is the number of the next u.c., so every path here takes one off to turn it into the
        // count. After three written u.c. it is 4: with nothing pending it becomes 3; with a last
        // valid u.c. it rises to 5 and ends at 4.
        if (w_ < 1 || list_.empty()) {
            drop_pending();
            --c_;
            return;
        }
        int m = static_cast<int>(list_.size());
        tvr::RETRACT(tvr::kRetractLimit, list_, marks_, m);
        list_.resize(static_cast<std::size_t>(m));
        if (m < 2) {
            eliminate("=> U.C.", ordinal, last_uce);
            --c_;
            return;
        }
        write(ordinal, m);
        --c_;  // the number the next u.c. would have taken
    }

    // Gives the u.c.e. the number of the u.c. under way before it is known whether that u.c. will
    // be kept. pending_ remembers which entries to set back to 0 if it is not. The caller must
    // have kept e within the table.
    void add(int e, std::span<const std::uint16_t> lines, int ordinal, int r) {
        out_.uc_of_uce[static_cast<std::size_t>(e)] = c_;
        pending_.push_back(e);
        // Tested before the insertion and on all occurrences, since repeated lines are removed
        // only when the u.c. ends.
        if (list_.size() + lines.size() > static_cast<std::size_t>(kMaxEntries)) {
            io::write_list(io::Console, " nuci=", ordinal, " nuce=", e);
            io::write_list(io::Console, ordinal, e, r);
            tvr::stop("### B2: U.C. de plus de 3000 mots!");
        }
        list_.insert(list_.end(), lines.begin(), lines.end());
        w_ += static_cast<int>(lines.size());
    }

    bool empty() const { return list_.empty(); }
    int w() const { return w_; }
    // The number the next u.c. will take while u.c.e. are being added; the count of u.c. written
    // once end_of_input has run.
    int c() const { return c_; }
    // u.c.e. read since the last u.c. that hold no analysed word: with the
    // u.c.i. that ends they belong to no u.c.
    void drop_pending() {
        // 0 marks a u.c.e. that belongs to no u.c.
        for (int e : pending_) out_.uc_of_uce[static_cast<std::size_t>(e)] = 0;
        pending_.clear();
    }

private:
    void write(int ordinal, int m) {
        // A record holds the u.c.i., the number of the u.c., the count of distinct lines and then
        // those lines; list_ must already be cut to m entries.
        std::vector<int> record{ordinal, c_, m};
        record.insert(record.end(), list_.begin(), list_.end());
        b1::write_ints(units::kTable, 4, record);
        // The number advances only when a record is written, so an eliminated u.c. leaves no gap:
        // the next one takes its number.
        ++c_;
        out_.sum += m;
        // Cleared without resetting uc_of_uce: these u.c.e. now keep the number they were given.
        pending_.clear();
        list_.clear();
        w_ = 0;
    }
    void eliminate(const char* sign, int ordinal, int last_uce) {
        // Printed before anything is cleared, because the message gives the number, the list size
        // and the word count of the lost u.c.
        io::write(io::Console, "(1X,A,5I5,A)", std::string_view(sign), ordinal, last_uce, c_,
                  static_cast<int>(list_.size()), w_, " éliminée!");
        drop_pending();
        list_.clear();
        w_ = 0;
    }

    TableCounts& out_;
    // list_ holds the dictionary lines of the u.c. under way, pending_ the u.c.e. whose number is
    // not yet final.
    std::vector<int> list_, marks_, pending_;
    int w_ = 0;
    int c_ = 1;
};

}  // namespace

// Reads the number in columns 1 to 4 and the type in column 9, and records in `place` the rank of
// each number among the counted lines. Types a, a, r, s, t give 5 lines, 1 supplementary and 2
// starred, hence ntot = 3 and na = 2.
DicbCounts count_dicb(int unit) {
    DicbCounts d;
    int number = 0;
    char type = ' ';
    while (io::read_more(unit, "(I4,4X,A)", number, type)) {
        // The first line of type "w" or "z" ends the count, even if others follow.
        if (type == 'w' || type == 'z') break;
        if (number == 0) continue;
        ++d.lines;
        // A number outside the table still counts as a line but gets no place.
        if (number > 0 && number < static_cast<int>(d.place.size()))
            d.place[static_cast<std::size_t>(number)] = d.lines;
        if (type == 'r') ++d.supplementary;
        if (type == 's' || type == 't') ++d.starred;
    }
    d.ntot = d.lines - d.starred;
    d.na = d.ntot - d.supplementary;
    return d;
}

// Flattens the u.c.e. into one array of analysed lines: those of u.c.e. i run from first[i] up to,
// but not including, first[i + 1]. The head record of the unit must have been read already, and
// `counts` must be complete, since it decides which lines are kept.
UceTable read_uce(int unit, const std::vector<int>& line_of_form, const DicbCounts& counts) {
    UceTable t;
    // Room for the most the file can hold, from its size (a value takes 5
    // columns; there are at most kMaxUce u.c.e.), reserved once: only what
    // is filled is touched, and nothing is copied as the file is read.
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(io::path_of(unit), ec);
    if (!ec) {
        // A u.c.e. takes at least its three head values, 15 columns, so bytes / 15 bounds their
        // number. If the size cannot be had, the vectors simply grow as they fill.
        const auto uce = static_cast<std::size_t>(std::min<std::uintmax_t>(bytes / 15, kMaxUce));
        t.lines.reserve(static_cast<std::size_t>(bytes / 5));
        t.ordinal.reserve(uce);
        t.number.reserve(uce);
        t.items.reserve(uce);
        t.first.reserve(uce + 1);
    }
    b1::IntFields in(unit, 5);
    int head[3];
    std::vector<int> items;
    int uci_occ = 0, uci = 0;
    // The leading 0 gives `first` one entry more than there are u.c.e., so the last one needs no
    // special case.
    t.first.push_back(0);
    for (;;) {
        // The file may end only here, before a head; an end among the items of a u.c.e. stops the
        // stage.
        const io::Rd rh = in.read(3, head);
        if (rh == io::Rd::End) break;
        if (rh == io::Rd::Bad) in.bad();
        // A negative item count is taken as 0, which keeps the resize below valid.
        const int ordinal = head[0], e = head[1], r = std::max(head[2], 0);
        items.resize(static_cast<std::size_t>(r));
        for (int& item : items) {
            const io::Rd rd = in.get(item);
            if (rd != io::Rd::Ok) io::stop_on(unit, rd);
        }
        // Checked here because e later indexes uc_of_uce.
        if (e > kMaxUce || e < 0) tvr::stop("### B2: Erreur  + de 10000 UCE dans DONN !");
        int occ = 0;
        for (int item : items) {
            if (item > kMaxItem) tvr::stop("### B2: ix(l)>50000");
            // Negative items have no line, and entry 0 of line_of_form is 0, so neither reaches
            // the analysed lines.
            const int line = item >= 0 ? line_of_form[static_cast<std::size_t>(item)] : 0;
            if (line > kMaxLine) tvr::stop("### B2: iy(ll)>6000");
            if (line > 0 && counts.analysed(line)) {
                t.lines.push_back(static_cast<std::uint16_t>(line));
                ++occ;
            }
        }
        t.ordinal.push_back(ordinal);
        t.number.push_back(e);
        t.first.push_back(static_cast<int>(t.lines.size()));
        t.items.push_back(r);
        t.last_number = e;
        // Adds up the analysed words of consecutive u.c.e. with the same ordinal: two of 4 and 6
        // words make a u.c.i. of 10. CDD2 uses the largest sum to tell when lengthening the units
        // can no longer help.
        if (ordinal != uci) uci_occ = 0;
        uci = ordinal;
        uci_occ += occ;
        t.max_uci_occurrences = std::max(t.max_uci_occurrences, uci_occ);
    }
    return t;
}

// Adds whole u.c.e. until the u.c. reaches `length` words, so a u.c. can exceed it. With length 10
// and u.c.e. of 4, 5 and 6 words the sums are 4, 9 and 15, and the u.c. ends at 15.
TableCounts build_table(const UceTable& uce, int length) {
    TableCounts out;
    UcBuilder uc(out);
    int ordinal = 0, last = 0;
    for (std::size_t i = 0; i < uce.size(); ++i) {
        const int o = uce.ordinal[i], e = uce.number[i];
        // Also true for a first u.c.i. numbered 1, when the builder is still empty and dropping
        // the pending u.c.e. does nothing.
        if (o != ordinal) {
            // No u.c. spans two u.c.i.
            if (!uc.empty())
                uc.end("-> U.C.", ordinal, last);
            else
                uc.drop_pending();
        }
        ordinal = o;
        const std::span<const std::uint16_t> lines(uce.lines.data() + uce.first[i],
                                                   uce.lines.data() + uce.first[i + 1]);
        uc.add(e, lines, o, uce.items[i]);
        last = e;
        // Reaching the length does not guarantee a record: with length 1, a u.c.e. of a single
        // analysed word ends here and is eliminated.
        if (uc.w() >= length) uc.end("=> U.C.", o, e);
    }
    uc.end_of_input(ordinal, last);
    // Taken after end_of_input, which turns the next number into the count.
    out.uc = uc.c();
    return out;
}

namespace {

struct Inputs {
    DicbCounts counts;
    UceTable uce;
};

// The totals that Tvr_B1 writes in "B1_dim" ("(7i6)"), which its other
// files repeat: a file that disagrees with them is of another analysis.
struct Dimensions {
    int forms = 0, na = 0, ntot = 0, lines = 0, stc = 0, uce = 0, uci = 0;
};

Dimensions read_dimensions(const std::string& path) {
    Dimensions d;
    io::open(units::kDim, path, io::Status::Old);
    // A file that ends early is refused like one that does not read, so the seven totals are all
    // set on return.
    const io::Rd r = io::try_read(units::kDim, "(7i6)", d.forms, d.na, d.ntot, d.lines, d.stc, d.uce, d.uci);
    if (r != io::Rd::Ok) io::stop_on(units::kDim, r);
    io::close(units::kDim);
    return d;
}

std::string words(int na, int ntot, int lines) {
    return std::to_string(na) + " mots analysés, " + std::to_string(ntot) + " mots en tout, " +
           std::to_string(lines) + " lignes du dictionnaire";
}

// "B1_donn" as Tvr_B1 writes it: the u.c.e. numbered 1, 2, 3 ... (a record
// twice, or blank lines, break the run), their u.c.i. numbered 1, 2, 3 ...
// in order, as many of each as "B1_dim" counts.
void check_units(const UceTable& t, const std::string& donn, const std::string& dim_path, const Dimensions& dim) {
    // CDD2 takes the last number as the count of u.c.e. and copies uc_of_uce from 1 up to it; both
    // hold only if the numbers run without a gap. Ordinals 1, 1, 2, 4 stop at the 4.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int e = t.number[i], expected = static_cast<int>(i) + 1;
        if (e != expected) {
            const bool twice = i > 0 && e == t.number[i - 1];
            io::stop_damaged(donn, "u.c.e. n° " + std::to_string(e) + " à la place de la n° " +
                                       std::to_string(expected) +
                                       (twice ? " : un enregistrement en double" : e == 0 ? " : des lignes vides" : ""));
        }
        const int o = t.ordinal[i], before = i == 0 ? 0 : t.ordinal[i - 1];
        if (o != before && o != before + 1)
            io::stop_damaged(donn, "u.c.e. n° " + std::to_string(e) + " de l'u.c.i. n° " + std::to_string(o) +
                                       " après l'u.c.i. n° " + std::to_string(before));
    }
    // With both runs verified, the size and the last ordinal serve as the two counts.
    const int uce = static_cast<int>(t.size()), uci = t.size() == 0 ? 0 : t.ordinal.back();
    if (uce != dim.uce || uci != dim.uci)
        io::stop_disagreeing(donn, std::to_string(uce) + " u.c.e. de " + std::to_string(uci) + " u.c.i.", dim_path,
                             std::to_string(dim.uce) + " u.c.e. de " + std::to_string(dim.uci) + " u.c.i.");
}

// The order matters: "B1_dim" first, as the measure for the rest, then the form table and the
// dictionary counts, which read_uce needs to filter the u.c.e.
Inputs read_inputs(const std::string& folder) {
    Inputs in;
    const std::string dim_path = folder + "B1_dim";
    const Dimensions dim = read_dimensions(dim_path);
    io::open(units::kDonn, folder + "B1_donn", io::Status::Old);
    io::open(units::kDicb, folder + "B1_DICB", io::Status::Old);
    std::vector<int> line_of_form(kMaxItem + 1, 0);
    io::open(units::kIs, folder + "B1_is", io::Status::Old);
    std::vector<int> lines;
    int kis = 0;
    const io::Rd r = b1::read_counted_table(units::kIs, 5, 50000, lines, kis);
    if (r != io::Rd::Ok) io::stop_on(units::kIs, r);
    // Kept before the close, for the message that may follow it.
    const std::string is_path = io::path_of(units::kIs);
    io::close(units::kIs);
    if (kis != dim.forms)
        io::stop_disagreeing(is_path, std::to_string(kis) + " formes", dim_path, std::to_string(dim.forms) + " formes");
    // Shifted by one so that form numbers, which start at 1, index it directly; entry 0 stays 0.
    std::copy(lines.begin(), lines.end(), line_of_form.begin() + 1);

    in.counts = count_dicb(units::kDicb);
    if (in.counts.na != dim.na || in.counts.ntot != dim.ntot || in.counts.lines != dim.lines)
        io::stop_disagreeing(io::path_of(units::kDicb), words(in.counts.na, in.counts.ntot, in.counts.lines),
                             dim_path, words(dim.na, dim.ntot, dim.lines));
    blank();
    io::write_list(io::Console, "Nombre de mots analysés     :", in.counts.na);
    io::write_list(io::Console, "Nombre de mots sup type \"r\" :", in.counts.supplementary);
    io::write_list(io::Console, "Nombre de mots sup type \"s\" :", in.counts.starred);
    io::write_list(io::Console, "Nombre total d'indicateurs:", in.counts.lines);

    // Its head repeats na, na + nr and nl.
    int na = 0, ntot = 0, nl = 0;
    // Must be read before read_uce, which would otherwise take these three totals for the head of
    // a u.c.e.
    const io::Rd rh = io::try_read(units::kDonn, "(3i5)", na, ntot, nl);
    if (rh != io::Rd::Ok) io::stop_on(units::kDonn, rh);
    const std::string donn = io::path_of(units::kDonn);
    if (na != dim.na || ntot != dim.ntot || nl != dim.lines)
        io::stop_disagreeing(donn, words(na, ntot, nl), dim_path, words(dim.na, dim.ntot, dim.lines));
    in.uce = read_uce(units::kDonn, line_of_form, in.counts);
    check_units(in.uce, donn, dim_path, dim);
    return in;
}

}  // namespace

void CDD2(tvr::StageContext& ctx) {
    const std::string dashes(52, '-');
    blank();
    io::write(io::Console, "(a)", dashes);
    io::write(io::Console, "(a)", "* CDD2 : Calcul des tableaux U.C. x racines        *");
    io::write(io::Console, "(a)", dashes);
    blank();

    ctx.par("B1");  // the plan must hold the line of Tvr_B1 too
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.analysis_folder();
    if (!io::exists(folder + "B1_DICB")) {
        io::write_list(io::Console, "kng=", par.analysis_len, " Nom du fichier :", folder + "B1_DICB");
        ctx.stop("### B2: B1_DICB est introuvable!");
    }
    Lengths fields{};
    io::read_internal(par.line, "(2x,9i4)", std::span(fields));
    int mean = 0;
    // Columns 25 to 29 of the "$B17" line give the mean that unit_lengths combines with the nine
    // fields of the plan.
    io::read_internal(ctx.handed(folder + std::string(tvr::protocol::results::kHandedB), "$B17"), "(24x,i5)", mean);
    Lengths length = unit_lengths(fields, mean);
    blank();
    io::write_list(io::Console, "Nom du dossier traité:", folder);
    io::write(io::Console, "(1x,a4,9i5)", "B2 :", std::span(length));
    blank();

    const Inputs in = read_inputs(folder);
    const int rep = tvr::units::kReport;
    // First table not yet finished. Those before it are complete and keep their files and lengths
    // when a correction sends the loop back.
    int resume = 1;
    for (int k = resume; k <= kTables; ++k) {
        const int l = length[static_cast<std::size_t>(k - 1)];
        if (l <= 0) continue;
        if (l < 2) {
            io::write(io::Console, "(1x,a,a1)", "Calcul de DONN.", digit(k));
        } else {
            blank();
            io::write(io::Console, "(1x,a,a1,a,i4,a)", "Calcul de DONN.", digit(k), " : ", l,
                      " mots par u.c.");
        }
        const std::string suffix(1, digit(k));
        // Opened with Replace, so a table computed again after a correction overwrites the
        // rejected one.
        io::open(units::kTable, folder + "B2_donn." + suffix, io::Status::Replace);
        io::open(units::kNuce, folder + "B2_nuce." + suffix, io::Status::Replace);
        b1::write_ints(units::kTable, 4, std::array{in.counts.na, in.counts.ntot, in.counts.lines, l});
        const TableCounts t = build_table(in.uce, l);

        // check_units has shown the numbers to run from 1, so the last one is also the count.
        const int nuce = in.uce.last_number;
        io::write_list(io::Console, "Nombre d'u.c.e.      : ", nuce);
        if (nuce < 1) ctx.stop("### B2: Aucune uce à analyser!!");
        io::write_list(io::Console, "Nombre de fa par uce : ", ratio(static_cast<double>(t.sum), nuce));
        std::vector<int> nuce_record{nuce};
        // Entry 0 is skipped because u.c.e. are numbered from 1; a 0 among the copied values means
        // that the u.c.e. is in no u.c.
        nuce_record.insert(nuce_record.end(), t.uc_of_uce.begin() + 1, t.uc_of_uce.begin() + 1 + nuce);
        b1::write_ints(units::kNuce, 4, nuce_record);
        io::write_list(io::Console, "nbre d'u.c.         :", t.uc);
        if (t.uc < 1) ctx.stop("### B2: Aucune uc à analyser!!");
        io::write_list(io::Console, "Nombre de fa par uc : ", ratio(static_cast<double>(t.sum), t.uc));
        ctx.report(io::format("(a,i1)", "B2: Calcul de DONN.", k), "$");

        if (t.uc > kMaxUc) {
            // Longer units: every table from the resume index on is
            // computed again with the corrected lengths.
            float factor = static_cast<float>(t.uc) / static_cast<float>(kMaxUc);
            // Together with the 1 added below, this makes every corrected length grow by at least
            // one. A factor of 1.25 turns 10 into 13.5, cut to 13. Lengths that keep growing must
            // reach the longest u.c.i. in the end, so the retries are finite.
            if (factor < 1.1f) factor = 1.1f;
            // A table of more than 9999 u.c. that cannot be lengthened is
            // refused; its files, which no reader could take, go with it.
            auto refuse = [&](tvr::TextArg message) {
                io::close(units::kTable, true);
                io::close(units::kNuce, true);
                ctx.stop(message);
            };
            // Once a unit is as long as the longest u.c.i., lengthening it
            // changes nothing: the table would be corrected without end.
            if (l >= in.uce.max_uci_occurrences)
                refuse(
                    "### B2 : Plus de 9999 U.C. dans l'analyse : le corpus a plus de 9999 u.c.i. ; "
                    "regroupez-en ou découpez le corpus");
            // Later tables are lengthened along with this one, before they have been tried, and a
            // length of 1 or 2 among them refuses the whole correction.
            for (int f = resume; f <= kTables; ++f) {
                int& lf = length[static_cast<std::size_t>(f - 1)];
                if (lf == 1 || lf == 2)
                    refuse(
                        "### B2 : Plus de 9999 U.C. dans l'analyse : longueur d'u.c. 1 ou 2 dans le plan "
                        "(B2) ; donnez-en une plus grande");
                if (lf > 0) lf = static_cast<int>(static_cast<float>(lf) * factor + 1.0f);
            }
            for (int u : {rep, static_cast<int>(io::Console)}) {
                io::write_list(u, " ");
                io::write_list(u, "Correction automatique de B2 car plus de 9999 uc :");
                io::write(u, "(1x,a4,1x,9i5)", "B2:", std::span(length));
                io::write_list(u, " ");
            }
            // The units must be closed before the loop opens them again for the same table.
            io::endfile(rep);
            io::close(rep);
            io::close(units::kTable);
            io::endfile(units::kNuce);
            io::close(units::kNuce);
            // The increment of the loop brings k back to resume.
            k = resume - 1;
            continue;
        }
        if (t.uc < kMinUc) ctx.stop("### B2 : moins de 10 u.c. !");

        tvr::S_VAL("    ", "$B2", 0);
        // The length traced is the one used, which after a correction is larger than the plan's.
        io::write(tvr::units::kTrace, "(4a,2i5,a)", "$B2", suffix, " DONN.", suffix, l, t.uc,
                  " Nombre mots/u.c.; Nombre u.c.");
        io::endfile(tvr::units::kTrace);
        io::close(tvr::units::kTrace);
        io::write_list(rep, "Nombre de mots par unité de contexte        :", l);
        io::write_list(rep, "Nombre d'unités de contexte                 :", t.uc);
        io::endfile(rep);
        io::close(rep);
        for (int u : {units::kTable, units::kNuce}) {
            io::endfile(u);
            io::close(u);
        }
        // Moved on only once the files, the trace and the report of this table are closed, so a
        // later correction never touches it.
        resume = k + 1;
    }
    // read_inputs leaves these two units open; the tables are built from memory.
    io::close(units::kDonn);
    io::close(units::kDicb);
}

void work(tvr::StageContext& ctx) { CDD2(ctx); }

}  // namespace b2
