/*
 * Writes the text of classified u.c.e. to a result file, in one of two ways that work chooses by
 * the cumul mode. B_E2 takes the units and their classes from D1_UCE, finds their segment ranges
 * in B1_tuce and the text in A0_STC, and filters by class and chi2. D5b instead follows the unit
 * list in TVR_cumul and fetches the text through the index base. Both load their lookup tables in
 * full before opening the output, and both pass lines through HeldOutput.
 */
#include "stages/d/d4/marked_units.h"

#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/uce_records.h"
#include "stages/d/d4/concord.h"
#include "stages/d/d4/index_base.h"

#include <algorithm>
#include <map>
#include <optional>

namespace d5 {

namespace {

// One unit serves the input files in turn, so each must be closed before the next is opened.
constexpr int kIn = 41;
constexpr int kOut = 45;

// Stops carry the stage's own failure marker, which the frame adds.
using tvr::stop;

std::string trimmed(std::string s) {
    // For a string of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A text output that holds back a header (or a text line of "TVR_cumul")
// until a line of u.c.e. text follows it; a later header replaces it and one
// left at the end is dropped.
class HeldOutput {
public:
    explicit HeldOutput(int unit) : unit_(unit) {}
    void hold(std::string line) { held_ = std::move(line); }
    void text(const std::string& line) {
        if (held_) io::write(unit_, "(a)", *held_);
        held_.reset();
        io::write(unit_, "(a)", line);
    }

private:
    int unit_;
    std::optional<std::string> held_;
};

struct Segments {
    std::vector<std::string> text;    // by segment number, from column 6
    std::vector<std::string> header;  // by segment number: the starred line before it, from column 7
};

// Stores segments under their own numbers: a line with 12 in columns 1 to 5 fills text[12], and
// the latest starred line goes to header[12]. Both vectors grow together, numbers that do not
// occur stay empty strings, and a repeated number overwrites the earlier entry.
Segments read_segments(const std::string& path) {
    Segments s;
    s.text.emplace_back();
    s.header.emplace_back();
    io::open(kIn, path, io::Status::Old);
    std::string line, header;
    int number = 0;
    while (io::try_read(kIn, "(a)", line) == io::Rd::Ok) {
        if (line.compare(0, 6, "**** *") == 0) {
            header = trimmed(line.substr(6));
            continue;
        }
        if (trimmed(line).empty()) continue;
        if (io::try_read_internal(line, "(i5)", number) != io::Rd::Ok || number < 1)
            stop("D5 : Erreur dans la lecture de A0_STC ");
        if (number >= static_cast<int>(s.text.size())) {
            s.text.resize(static_cast<std::size_t>(number) + 1);
            s.header.resize(static_cast<std::size_t>(number) + 1);
        }
        s.text[number] = trimmed(line.size() > 5 ? line.substr(5, kSegmentLength) : std::string());
        s.header[number] = header;
    }
    io::close(kIn);
    return s;
}

}  // namespace

// Keeps the units in file order. A line without a readable number is dropped, but one whose other
// fields fail to parse stays in with readable false, so B_E2 still checks its segments and header.
std::vector<MarkedUnit> read_marked_units(const std::string& path) {
    std::vector<MarkedUnit> units;
    io::open(kIn, path, io::Status::Old);
    tvr::UceRecord record;
    while (tvr::read_uce_record(kIn, tvr::UceLayout::Corpus, record) == io::Rd::Ok) {
        if (record.is_header()) continue;
        MarkedUnit u;
        tvr::UceLine fields;
        if (io::try_read_internal(record.line, "(i4)", u.uce) != io::Rd::Ok) continue;
        u.readable = tvr::parse_uce_line(record.line, tvr::UceLayout::Corpus, fields);
        u.cls = fields.cls;
        u.chi2 = fields.score;
        units.push_back(u);
    }
    io::close(kIn);
    return units;
}

void B_E2(tvr::StageContext& ctx) {
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "-------------------------------------");
    io::write_list(io::Console, "* B_E2 : Sortie des uce accentuées  *");
    io::write_list(io::Console, "-------------------------------------");
    const tvr::ParLine c1 = ctx.par("C1");
    const std::string suffix = trimmed(c1.line.substr(9, 30));
    const tvr::ParLine d5line = ctx.par("D5");
    int selector = 0, threshold = 0;
    io::read_internal(d5line.line, "(2x,2i4)", selector, threshold);
    io::write_list(io::Console, selector, threshold);
    // The sign has to be taken before abs removes it: 3 writes class 3 as plain text, -3 writes
    // class 3 with the unit number before each segment, and 0 writes the units of all classes with
    // class markers.
    const bool numbered = selector < 0;
    selector = std::abs(selector);
    // This bound also protects the lookup in kClassCodes when the output name is built.
    if (selector > kMaxClass) stop("### D5: Le numéro de classe demandé dépasse 62 !");
    if (selector > 0)
        io::write_list(io::Console, "Sélection des uce de la classe", selector);
    else
        io::write_list(io::Console, "Sortie des indicateurs de classe dans le texte");
    const std::string analysis = c1.analysis_folder();
    io::write_list(io::Console, "Seuil du chi2 pour la sélection des uce", threshold);
    io::write_list(io::Console, "Suffixe (SUF) :", suffix);
    io::write_list(io::Console, "Fichier traité: ", analysis + "D5_filtre." + suffix);

    const std::string d1 = analysis + "D1_UCE." + suffix;
    if (!io::exists(d1)) stop("### D5: Le fichier \"D1_UCE\" est inexistant !");
    const std::vector<MarkedUnit> marked = read_marked_units(d1);

    // Each u.c.e. is paired with its own text segments through its number,
    // even when units of the corpus were left out of the classification.
    std::map<int, std::pair<int, int>> segments_of;
    {
        io::open(kIn, analysis + "B1_tuce", io::Status::Old);
        int uce = 0, first = 0, last = 0;
        for (;;) {
            // The unit number is in columns 1 to 5, its first and last segment in columns 19 to 23
            // and 24 to 28. If a number occurs twice, the later range wins.
            const io::Rd rd = io::try_read(kIn, "(I5,5x,8x,2i5)", uce, first, last);
            if (rd == io::Rd::End) break;
            if (rd == io::Rd::Bad) stop("D5 : Erreur dans la lecture de B1_uce ");
            segments_of[uce] = {first, last};
        }
        io::close(kIn);
    }
    const Segments stc = read_segments(c1.corpus_folder() + "A0_STC");

    const std::string out_name =
        selector == 0 ? "D5_UCE." + suffix
                      : "D5_UCE_" + std::string(1, d4::kClassCodes[selector - 1]) + "." + suffix;
    io::open(kOut, analysis + out_name, io::Status::Replace);
    HeldOutput out(kOut);
    std::string current_header;
    bool any_header = false;
    for (const MarkedUnit& u : marked) {
        const auto it = segments_of.find(u.uce);
        if (it == segments_of.end()) stop("D5 : nucew _ nuce");
        const auto [first, last] = it->second;
        // Entry 0 of the segments is a placeholder, so ranges start at 1. The check makes the
        // indexing of stc.text and stc.header below valid.
        if (first < 1 || last < first || last >= static_cast<int>(stc.text.size()))
            stop(cp1252::from_source("D5 : numéro _ l"));
        // current_header starts out empty, so without any_header a first unit with an empty header
        // would look unchanged and nothing would be held for it. The first segment decides the
        // header for the whole unit.
        if (!any_header || stc.header[first] != current_header) {
            current_header = stc.header[first];
            any_header = true;
            out.hold(numbered ? "**** *" + current_header : current_header);
        }
        if (!u.readable) continue;
        // A chi2 below the threshold moves the unit to class 0. With threshold 4, a class 3 unit
        // with chi2 2 is marked -*Cl_00 when selector is 0, and is left out when class 3 is
        // selected.
        const int c = u.chi2 < threshold ? 0 : u.cls;
        if (selector == 0) {
            out.text(io::format("(a,i2.2)", "-*Cl_", c));
            for (int s = first; s <= last; ++s) out.text(stc.text[s]);
        } else if (c == selector) {
            for (int s = first; s <= last; ++s)
                out.text(numbered ? io::format("(i4,1x,a)", u.uce, stc.text[s]) : stc.text[s]);
            out.text("$");
        }
    }
    io::close(kOut);
}

void D5b(tvr::StageContext& ctx) {
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "------------------------------------");
    io::write_list(io::Console, "* D5b : Sortie des uce accentuées  *");
    io::write_list(io::Console, "------------------------------------");
    const tvr::ParLine c1 = ctx.par("C1");
    const std::string suffix = trimmed(c1.line.substr(9, 30));
    io::write_list(io::Console, "D5b : SUF = ", suffix);
    const std::string base = c1.corpus_folder() + "&&_base/";
    if (!io::exists(base + ind::kStc + suffix)) {
        io::write_list(io::Console, "CONCORD : Pas de fichier ");
        stop("### D5: Le fichier B_stc est introuvable...");
    }
    if (!io::exists("TVR_cumul")) stop("### D5: Le fichier \"TVR_cumul\" est inexistant !");
    const std::string analysis = c1.analysis_folder();
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "Fichier traité: ", analysis);

    std::vector<ind::UnitRecord> units;
    if (!ind::read_unit_records(base + ind::kTuce + suffix, units))
        stop("### D5: Le fichier B_tuce est introuvable...");
    // Entry 0 is a placeholder, so the nth record read becomes segment n, the numbering that
    // first_segment and last_segment use.
    std::vector<std::string> segments(1);
    {
        io::open(kIn, base + ind::kStc + suffix, io::Status::Old);
        std::string s;
        while (io::try_read(kIn, "(a)", s) == io::Rd::Ok) segments.push_back(tvr::padded(s, kSegmentLength));
        io::close(kIn);
    }

    // Also written by a procedure outside the system: its last line may
    // lack its line end.
    io::open(kIn, "TVR_cumul", io::kWrittenByHand);
    io::open(kOut, analysis + "D5_CUMUL", io::Status::Replace);
    HeldOutput out(kOut);
    std::vector<char> written(kMaxUnits + 1, 0);
    int count = 0;
    std::string line;
    while (io::try_read(kIn, "(a)", line) == io::Rd::Ok) {
        if (!line.empty() && line[0] == '$') break;
        // The numbers are read from the first 11 columns and text starts in column 12. Padding
        // lets a shorter line be cut in the same way.
        const std::string head = tvr::padded(line, 11).substr(0, 11);
        const std::string rest = line.size() > 11 ? trimmed(line.substr(11, kSegmentLength)) : std::string();
        int u = 0, a = 0, b = 0;
        if (io::try_read_internal(head, "(i4,2i3)", u, a, b) != io::Rd::Ok) continue;
        if (u > kMaxUnits) stop("D5b : plus de 10000 uce");
        if (u > 0) {
            // A unit listed several times is handled at its first mention; a header held before a
            // repeat stays held until new text comes or another header replaces it.
            if (written[u]) continue;
            written[u] = 1;
            if (u >= static_cast<int>(units.size())) continue;
            const ind::UnitRecord& r = units[u];
            for (int s = r.first_segment;
                 s >= 1 && s <= r.last_segment && s < static_cast<int>(segments.size()); ++s) {
                std::string text = trimmed(segments[s]);
                // The $ marks the end of the unit. A last segment that already fills
                // kSegmentLength goes out without it.
                if (s == r.last_segment && text.size() < static_cast<std::size_t>(kSegmentLength))
                    text += "$";
                io::write_list(io::Console, "### avant10 ###", text);
                out.text(text);
                ++count;
            }
        } else if (!rest.empty()) {
            io::write_list(io::Console, rest);
            out.hold(rest);
        }
    }
    io::close(kIn);
    io::close(kOut);
    io::write_list(io::Console, "Nombre de stc :", count);
}

// Uses the same mode test as work, so a run that goes to D5b carries an empty deletes list, while
// a B_E2 run keeps the one registered for D5.
tvr::StageInfo stage_for_run() {
    tvr::StageInfo info = tvr::stage_info("D5");
    if (d4::read_cumul_mode().on) info.deletes = {};
    return info;
}

void work(tvr::StageContext& ctx) {
    if (d4::read_cumul_mode().on) {
        io::write_list(io::Console, "Appel de MOD_D5b");
        D5b(ctx);
    } else {
        B_E2(ctx);
    }
}

}  // namespace d5
