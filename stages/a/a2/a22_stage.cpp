#include "stages/a/a2/a22_stage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "stages/a/a2/a2_files.h"
#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/stage.h"
#include "stages/common/units.h"

namespace a22 {

using a2::pad;

namespace {

constexpr int kDic1 = 1, kTable = 2, kTable2 = 3, kOut = 4, kSfx = 55;
constexpr size_t kDic1Width = 40;  // the columns of "A2_dic1" that the stage reads

void say(std::string_view cp1252_text) { io::write(io::Console, "(a)", std::string(cp1252_text)); }

// Columns a..b (1-based) of a line, as much of them as it holds.
std::string_view columns(std::string_view line, size_t a, size_t b) {
    return a - 1 < line.size() ? line.substr(a - 1, b - a + 1) : std::string_view();
}

void fill(std::span<char> field, std::string_view text) {
    size_t n = std::min(text.size(), field.size());
    std::memcpy(field.data(), text.data(), n);
    std::memset(field.data() + n, ' ', field.size() - n);
}

// The record as the next pass reads it back: the raw form keeps 30 columns.
void settle(WorkRecord& r) { std::memset(r.raw.data() + 30, ' ', 2); }

void set_reduced(WorkRecord& r, const FormBuf& form) { std::memcpy(r.reduced.data(), form.data(), 20); }

// An "I5" field: right-aligned digits, the general output for what does
// not fit (a sign, more than 5 digits).
void put_i5(char* out, std::int32_t v) {
    if (v < 0 || v > 99999) {
        std::string field;
        a2::put_int(field, v, 5);
        std::memcpy(out, field.data(), 5);
        return;
    }
    int i = 5;
    do {
        out[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    std::memset(out, ' ', i);
}

// Written as "(2I5,A1,3X,A1,1X,A20,A30)".
void write_records(const std::string& path, std::span<const WorkRecord> records) {
    io::open(kOut, path, io::Status::Replace);
    io::detail::Unit& u = io::detail::unit(kOut);
    char line[66];
    std::memset(line, ' ', sizeof line);
    for (const WorkRecord& r : records) {
        put_i5(line, r.number);
        put_i5(line + 5, r.frequency);
        line[10] = r.type;
        line[14] = r.key;
        std::memcpy(line + 16, r.reduced.data(), 20);
        std::memcpy(line + 36, r.raw.data(), 30);
        u.put_record(std::string_view(line, sizeof line));
    }
    io::endfile(kOut);
    io::close(kOut);
}

// Read as "(2I5,A1,3X,A1,1X,A20,A30)"; a malformed number stops the stage.
WorkRecords read_records(int unit, const std::string& path) {
    WorkRecords records;
    records.reserve(kMaxDic1 + 1);  // as many as the sort takes: one block, never moved
    io::open(unit, path, io::Status::Old);
    io::detail::Unit& u = io::detail::unit(unit);
    std::string_view line;
    while (u.next_record(line) == io::Rd::Ok) {
        WorkRecord& r = records.emplace_back();
        long number = 0, frequency = 0;
        // Blanks are skipped in a number: the columns a short line lacks change nothing.
        if (!a2::read_int(columns(line, 1, 5), number) || !a2::read_int(columns(line, 6, 10), frequency))
            tvr::stop(tvr::TextArg(cp1252::from_source("### A2: Erreur de lecture dans " + path)));
        r.number = static_cast<std::int32_t>(number);
        r.frequency = static_cast<std::int32_t>(frequency);
        r.type = a2::at(line, 11);
        r.key = a2::at(line, 15);
        fill(r.reduced, columns(line, 17, 36));
        fill(r.raw, columns(line, 37, 66));
        settle(r);
    }
    io::close(unit);
    return records;
}

// A record of "A2_dic1" under sort: its first 40 columns (the sort reads
// columns 9-40, the rewritten record keeps columns 1-40) and its place.
struct Dic1Line {
    std::array<char, kDic1Width> text;
    int index;
};

void add_line(tvr::TableVector<Dic1Line>& lines, std::string_view record) {
    Dic1Line& l = lines.emplace_back();
    fill(l.text, record);
    l.index = static_cast<int>(lines.size()) - 1;
}

// The order of the stages' collating weights over columns 9-40, then the
// place in the file: equal keys keep their order, as in the stable bucket
// sort of the stages.
void sort_lines(tvr::TableVector<Dic1Line>& lines) {
    std::array<unsigned char, 256> weight;
    for (int c = 0; c < 256; ++c) weight[c] = static_cast<unsigned char>(tvr::collating_weight(c, true));
    std::sort(lines.begin(), lines.end(), [&weight](const Dic1Line& a, const Dic1Line& b) {
        // Eight columns at a time; only where bytes differ do their weights
        // count (bytes outside the alphabet all weigh the same).
        for (size_t col = 8; col < kDic1Width; col += 8) {
            if (std::memcmp(a.text.data() + col, b.text.data() + col, 8) == 0) continue;
            for (size_t k = col; k < col + 8; ++k) {
                unsigned char p = static_cast<unsigned char>(a.text[k]),
                              q = static_cast<unsigned char>(b.text[k]);
                if (weight[p] != weight[q]) return weight[p] < weight[q];
            }
        }
        return a.index < b.index;
    });
}

// A sorted record rewritten: its first 40 columns, then blanks to 80.
void sorted_line(const Dic1Line& l, std::string& line) {
    line.assign(l.text.data(), l.text.size());
    line.resize(80, ' ');
}

// Type and key of one form by its first character and "TVR_MO".
void classify(WorkRecord& r, int type, const Selection& sel, const LookupTable* mo,
              const SuffixClasses& sfx) {
    FormBuf form = r.raw;
    char key = ' ';
    if (r.number <= 9) {
        r.type = 'z';
    } else {
        r.type = 'a';
        int c = static_cast<unsigned char>(form[0]);
        if (c > 96) {
            if (type >= 1 && mo != nullptr) {
                CHERCH_MOT(form, key, *mo, sfx);
                if (key == 'r') {
                    r.type = 'r';
                    key = ' ';
                } else if (key == 'y') {
                    r.type = ' ';
                    key = ' ';
                } else if (key != ' ') {
                    r.type = 'o';
                }
            }
        } else if (c == '*') {
            r.type = 's';
        } else {
            r.type = 'r';
            key = c >= 65 ? 'M' : 'K';
        }
    }
    if (key == 'z') {
        r.type = 'w';
        key = 'Z';
    }
    if (r.frequency > 99999) r.frequency = 99999;
    set_reduced(r, type == 1 ? r.raw : form);
    r.key = key;
    if (sel.on && r.frequency >= sel.threshold && r.type != 'z' && r.type != 'w' && r.raw[0] != '*' &&
        r.key == ' ') {
        r.type = 'r';
        r.key = 'X';
        set_reduced(r, r.raw);
    }
    settle(r);
}

}  // namespace

bool Dic1::add(std::string_view line) {
    long number = 0, frequency = 0;
    // Blanks are skipped in a number: the columns a short line lacks change nothing.
    if (!a2::read_hex(columns(line, 1, 4), number) || !a2::read_hex(columns(line, 5, 8), frequency)) {
        malformed_at = records.size();
        return false;
    }
    ++lines;
    if (frequency == 0) return true;
    WorkRecord& r = records.emplace_back();
    r.number = static_cast<std::int32_t>(number);
    r.frequency = static_cast<std::int32_t>(frequency);
    r.raw = to_form(columns(line, 9, 40));
    return true;
}

void tool_word_pass(Dic1& d, int type, const Selection& sel, const LookupTable* mo,
                    const SuffixClasses& sfx) {
    for (size_t i = 0; i < d.records.size(); ++i) {
        if (i == d.malformed_at) break;
        classify(d.records[i], type, sel, mo, sfx);
    }
    if (d.malformed_at != std::string::npos) tvr::stop("### A2: Erreur de lecture dans A2_dic1");
}

void usual_form_pass(std::span<WorkRecord> records, int type, const LookupTable& fo,
                     const SuffixClasses& sfx) {
    for (WorkRecord& r : records) {
        if (r.type == 'a') {
            r.key = ' ';
            FormBuf form = r.raw;
            CHERCH_MOT(form, r.key, fo, sfx);
            set_reduced(r, form);
            if (r.key == 'r') {
                r.type = 'r';
                r.key = ' ';
            } else if (r.key != ' ') {
                r.type = 'm';
            }
        }
        if (type == 1) set_reduced(r, r.raw);
        settle(r);
    }
}

namespace {

// A verb pass: the forms still "a" looked up by `lookup`, those found
// becoming "v" with the infinitive as their reduced form.
template <class Lookup>
void verb_pass(std::span<WorkRecord> records, int type, Lookup lookup) {
    for (WorkRecord& r : records) {
        if (r.type == 'a') {
            FormBuf form = r.raw;
            lookup(form, r.key);
            if (r.key != ' ') r.type = 'v';
            set_reduced(r, form);
        }
        if (type == 1) set_reduced(r, r.raw);
        settle(r);
    }
}

}  // namespace

void irregular_pass(std::span<WorkRecord> records, int type, const IrregularTables& vi) {
    verb_pass(records, type, [&vi](FormBuf& form, char& key) { CHERCH_VI(form, key, vi); });
}

void regular_pass(std::span<WorkRecord> records, int type, const RegularTables& vr) {
    verb_pass(records, type, [&vr](FormBuf& form, char& key) { CHERCH_VR(form, key, vr); });
}

// The tables are loaded as their lines are read; each file is opened
// before the loading starts, as a whole read would. They are the language
// set's files (or the user's copies in the corpus folder), written by hand:
// a last line may lack its line end.

// A stop raised while such a file is taken in names it, and the line that
// was read last when the loading reads it line by line.
namespace {

// The feed of a unit that tells, in `reading`, which unit it read last.
a2::LineFeed noting_feed(int unit, int& reading) {
    a2::LineFeed feed = a2::unit_feed(unit);
    return [feed = std::move(feed), unit, &reading](std::string_view& line) {
        reading = unit;
        return feed(line);
    };
}

long lines_read(int unit) { return io::is_open(unit) ? io::detail::unit(unit).records_before() : 0; }

}  // namespace

LookupTable load_lookup(const std::string& path, bool fo) {
    LookupTable t;
    io::open(kTable, path, io::kWordsByHand);
    const size_t lines = a2::count_records(kTable);
    try {
        IN_MO(a2::unit_feed(kTable), fo, t, lines);
    } catch (const StageStop& stop) {
        io::stop_in_hand_file(stop, path, lines_read(kTable));
    }
    io::close(kTable);
    return t;
}

SuffixClasses load_suffixes(const std::string& path) {
    SuffixClasses s;
    std::vector<std::string> lines = a2::read_lines(kSfx, path, true);
    try {
        CHERCH0(lines, s);
    } catch (const StageStop& stop) {
        io::stop_in_hand_file(stop, path, 0);
    }
    return s;
}

IrregularTables load_irregular(const std::string& vi_path, const std::string& fvi_path) {
    IrregularTables t;
    io::open(kTable, vi_path, io::kWordsByHand);
    io::open(kTable2, fvi_path, io::kWordsByHand);
    const size_t fvi_lines = a2::count_records(kTable2);
    int reading = kTable;
    try {
        IN_VI(noting_feed(kTable, reading), noting_feed(kTable2, reading), t, fvi_lines);
    } catch (const StageStop& stop) {
        io::stop_in_hand_file(stop, reading == kTable ? vi_path : fvi_path, lines_read(reading));
    }
    io::close(kTable);
    io::close(kTable2);
    return t;
}

RegularTables load_regular(const std::string& svr_path, const std::string& vr_path) {
    RegularTables t;
    std::vector<std::string> svr = a2::read_lines(kSfx, svr_path, true);
    io::open(kTable, vr_path, io::kWordsByHand);
    const size_t vr_lines = a2::count_records(kTable);
    int reading = 0;
    try {
        IN_VR(svr, noting_feed(kTable, reading), t, vr_lines);
    } catch (const StageStop& stop) {
        // Before the first line of "TVR_VR", the suffixes of "TVR_SVR".
        if (reading == kTable)
            io::stop_in_hand_file(stop, vr_path, lines_read(kTable));
        io::stop_in_hand_file(stop, svr_path, 0);
    }
    io::close(kTable);
    return t;
}

void TRIDIC1(tvr::StageContext& ctx) {
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "* Tri (07/93) *");
    io::write(io::Console, "(a)", " ");
    const std::string folder = ctx.par().corpus_folder();
    if (io::exists(folder + "DICIN")) return;
    const std::string path = folder + "A2_dic1";
    if (!io::exists(path)) ctx.stop("### A2: fichier introuvable!");
    io::write(io::Console, "(a,a)", "Nom du fichier trié :", pad(path, 120));
    // Room for the largest dictionary at once: growing would copy the
    // records and touch fresh memory each time. A table of its own, given
    // back whole after the sort.
    tvr::TableVector<Dic1Line> lines;
    lines.reserve(kMaxDic1 + 1);
    a2::read_records(kDic1, path, [&lines](std::string_view rec) { add_line(lines, rec); });
    if (lines.size() > static_cast<size_t>(kMaxDic1)) {
        io::write_list(io::Console, "plus de", kMaxDic1 + 1, " lignes ");
        tvr::stop_for_size("A22");
    }
    io::write_list(io::Console, " nombre de lignes :", static_cast<int>(lines.size()));
    sort_lines(lines);
    io::write(io::Console, "(a)", " fin du tri");
    io::open(kDic1, path, io::Status::Replace);
    io::detail::Unit& u = io::detail::unit(kDic1);
    std::string line;
    for (const Dic1Line& l : lines) {
        sorted_line(l, line);
        u.put_record(line);
    }
    io::endfile(kDic1);
    io::close(kDic1);
}

void RED_SEL(tvr::StageContext& ctx, std::optional<WorkRecords>* dic2) {
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    if (io::exists(folder + "DICIN")) return;
    int type = 0, a22 = 0;
    io::read_internal(par.line, "(2x,2i4)", type, a22);
    io::write(io::Console, "(a)", " ");
    io::write_list(io::Console, "* A22 : Réduction et Sélection des formes :", type, a22);
    io::write(io::Console, "(a)", " ");
    int cls = 0;
    if (a22 > 0) {
        cls = 10 - a22;
        if (cls < 1) ctx.stop("### A2: Erreur dans le paramètre A22 !");
        io::write(io::Console, "(a)", "* Pourcentage d'occurrences retenues : ");
        io::write(io::Console, "(a)", " ");
        io::write_list(io::Console, cls * 10, " %");
        io::write(io::Console, "(a)", " ");
    }
    Selection sel;
    if (a22 > 0 && (type == 0 || type == 1)) {
        std::string key = io::format("(4h$A24,i1)", cls);
        std::string line = ctx.fetch(key);
        if (a2::is_blank(line)) {
            // Without its frequency class the threshold would be 0 and every
            // form would take the key "X".
            io::write(io::Console, "(a,a,a)", "*** A22 : pas de ligne ", key,
                      " dans le fichier trace : pas de sélection des formes");
        } else {
            int threshold = 0;
            if (io::try_read_internal(line, "(6X,I6)", threshold) != io::Rd::Ok)
                ctx.stop(tvr::TextArg(
                    cp1252::from_source("### A2: Erreur dans la ligne " + key + " du fichier trace")));
            sel.on = true;
            sel.threshold = threshold;
            io::write(io::Console, "(a)", " ");
            io::write_list(io::Console, "A22 : Clé \"X\" pour les mots de fréquence > :", threshold);
            io::write(io::Console, "(a)", " ");
        }
    }
    io::write(io::Console, "(a)", " ");
    const std::string dic1 = folder + "A2_dic1";
    if (!io::exists(dic1)) {
        io::write(io::Console, "(a)", "Le fichier est introuvable!");
        io::write(io::Console, "(a)", dic1);
        // The message names "A1_dic1": kept as users know it.
        ctx.stop("### A2: Le fichier A1_dic1 est introuvable!");
    }
    io::write(io::Console, "(a)", "*** Nom du dictionnaire traité ?");
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", pad(dic1, 120));
    Dic1 d;
    d.records.reserve(kMaxDic1 + 1);  // as many as the sort takes: one block, never moved
    io::open(kDic1, dic1, io::Status::Old);
    {
        io::detail::Unit& in = io::detail::unit(kDic1);
        std::string_view rec;
        while (in.next_record(rec) == io::Rd::Ok)
            if (!d.add(rec)) break;
    }
    io::close(kDic1);
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "---> Recherche des Mots - Outils");
    io::write(io::Console, "(a)", " ");
    LookupTable mo;
    if (type >= 1) {
        std::string path = a2::table_path(folder, "TVR_MO");
        if (path.empty()) ctx.stop("### A2: TVR_MO introuvable !");
        io::write(io::Console, "(a,a)", "A1 : lecture de ", path);
        mo = load_lookup(path, false);
        io::write(io::Console, "(a)", "* Fin de IN_MO");
    }
    io::write(io::Console, "(a)", "appel de CHERCH0");
    io::write(io::Console, "(a,a)", "A1 : lecture de ", a2::set_path("TVR_SFX"));
    if (!io::exists(a2::set_path("TVR_SFX"))) ctx.stop("### A2: TVR_SFX introuvable!");
    SuffixClasses sfx = load_suffixes(a2::set_path("TVR_SFX"));

    tool_word_pass(d, type, sel, type >= 1 ? &mo : nullptr, sfx);
    WorkRecords& out = d.records;
    io::write(io::Console, "(a)", "Fin de la recherche des mots-outils!");
    io::write_list(io::Console, "Nombre de formes :", static_cast<int>(d.lines));
    if (type == 0) {
        write_records(folder + "A2_DICO", out);
        return;
    }
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "---> Recherche des noms, adjectifs et adverbes usuels");
    io::write(io::Console, "(a)", " ");
    std::string path = a2::table_path(folder, "TVR_FO");
    if (path.empty()) ctx.stop("### A2: TVR_FO introuvable!");
    io::write(io::Console, "(a,a)", "A1 : lecture de ", path);
    LookupTable fo = load_lookup(path, true);
    io::write(io::Console, "(a)", "* Fin de IN_MO");
    usual_form_pass(out, type, fo, sfx);
    io::write(io::Console, "(a)", "Fin de la recherche des formes usuelles!");
    write_records(folder + "A2_dic2", out);
    if (dic2 != nullptr) *dic2 = std::move(out);
}

void VERBES(tvr::StageContext& ctx, std::optional<WorkRecords>* dic2_records) {
    io::write(io::Console, "(a)", " ");
    io::write(io::Console, "(a)", "---> Recherche et réduction des verbes");
    io::write(io::Console, "(a)", " ");
    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    if (io::exists(folder + "DICIN")) return;
    io::write(io::Console, "(a)", "* Type de réduction : ");
    int type = 0;
    io::read_internal(par.line, "(2x,i4)", type);
    io::write_list(io::Console, type);
    if (type == 0) return;
    io::write(io::Console, "(a)", " ");
    const std::string dic2 = folder + "A2_dic2";
    if (!io::exists(dic2)) {
        io::write(io::Console, "(a)", "Le fichier est introuvable...");
        io::write(io::Console, "(a)", dic2);
        // The message names "A1_dic2": kept as users know it.
        ctx.stop("### A2: A1_dic2 est introuvable");
    }
    for (const char* line : {"*** Nom du dictionnaire traité ?", " "}) say(cp1252::from_source(line));
    io::write(io::Console, "(a)", pad(dic2, 120));
    for (const char* line :
         {" ", "A.   Réduction des verbes irréguliers en ", "     fonction des dictionnaires FVI et VI", " "})
        say(cp1252::from_source(line));
    // The records as just written: the same that a read gives back (numbers
    // of 4 hexadecimal columns always fit in 5 decimal ones).
    WorkRecords records = dic2_records != nullptr && dic2_records->has_value()
                                          ? std::move(**dic2_records)
                                          : read_records(kDic1, dic2);
    const std::string vi = a2::set_path("TVR_VI"), fvi = a2::set_path("TVR_FVI");
    io::write(io::Console, "(a,a)", "A1 : lecture de ", vi);
    if (!io::exists(vi)) ctx.stop("### A2: TVR_VI introuvable!");
    io::write(io::Console, "(a,a)", "A1 : lecture de ", fvi);
    if (!io::exists(fvi)) ctx.stop("### A2: TVR_FVI introuvable!");
    {
        IrregularTables irregular = load_irregular(vi, fvi);
        irregular_pass(records, type, irregular);
    }
    io::write(io::Console, "(a)", "Fin de la recherche des verbes irréguliers...");
    for (const char* line : {" ", "B.  Recherche et réduction des verbes réguliers en",
                             "    fonction du dictionnaire propre  TVR_VR  ", " "})
        say(cp1252::from_source(line));
    const std::string vr = a2::set_path("TVR_VR"), svr = a2::set_path("TVR_SVR");
    io::write(io::Console, "(a,a)", "A1 : lecture de ", vr);
    if (!io::exists(vr)) ctx.stop("### A2: TVR_VR introuvable!");
    io::write(io::Console, "(a)", "* APPEL DE IN_VR *");
    io::write(io::Console, "(a,a)", "A1 : lecture de ", svr);
    if (!io::exists(svr)) ctx.stop("### A2: TVR_SVR introuvable!");
    {
        RegularTables regular = load_regular(svr, vr);
        regular_pass(records, type, regular);
    }
    io::write(io::Console, "(a)", "Fin du traitement des verbes...");
    write_records(folder + (type == 3 ? "A2_dic3" : "A2_DICO"), records);
}

void work(tvr::StageContext& ctx) {
    std::optional<WorkRecords> dic2;
    TRIDIC1(ctx);
    RED_SEL(ctx, &dic2);
    VERBES(ctx, &dic2);
}

}  // namespace a22
