#include "stages/a/a2/a22_stage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "stages/a/a2/a2_files.h"
#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/routines.h"
#include "stages/common/stage.h"
#include "stages/common/units.h"

namespace a22 {

using a2::DicoRecord;
using a2::pad;

namespace {

constexpr int kDic1 = 1, kTable = 2, kTable2 = 3, kOut = 4, kSfx = 55;

void say(std::string_view cp1252_text) { io::write(io::Console, "(a)", std::string(cp1252_text)); }

// The record as the next pass reads it back: reduced form of 20 columns,
// raw form of 30 columns (and 2 blanks). In place: the strings keep their
// room from pass to pass.
void settle(DicoRecord& r) {
    r.reduced.resize(20, ' ');
    r.raw.resize(30, ' ');
    r.raw.resize(32, ' ');
}

// The first 20 columns of a form as the reduced form.
void set_reduced(DicoRecord& r, const FormBuf& form) { r.reduced.assign(form.data(), 20); }

void write_records(const std::string& path, const std::vector<DicoRecord>& records) {
    io::open(kOut, path, io::Status::Replace);
    io::detail::Unit& u = io::detail::unit(kOut);
    std::string line;
    for (const DicoRecord& r : records) {
        line.clear();
        a2::append_dico(line, r);
        u.put_record(line);
    }
    io::endfile(kOut);
    io::close(kOut);
}

std::vector<DicoRecord> read_records(int unit, const std::string& path) {
    std::vector<DicoRecord> records;
    io::open(unit, path, io::Status::Old);
    io::detail::Unit& u = io::detail::unit(unit);
    std::string_view line;
    while (u.next_record(line) == io::Rd::Ok) {
        DicoRecord& r = records.emplace_back();
        if (!a2::parse_dico(line, r))
            tvr::stop(tvr::TextArg(cp1252::from_source("### A2: Erreur de lecture dans " + path)));
    }
    io::close(unit);
    return records;
}

// The sort key of a record: the collating weights of its columns 9-40 (a
// column beyond the record weighs as a blank), packed big end first so
// that comparing the words compares the weights in column order.
struct SortKey {
    std::array<std::uint64_t, 4> words;
    int index;
};

std::vector<int> dic1_order(const std::vector<std::string>& records) {
    std::array<unsigned char, 256> weight;
    for (int c = 0; c < 256; ++c) weight[c] = static_cast<unsigned char>(tvr::collating_weight(c, true));
    std::vector<SortKey> keys(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        std::string_view r = records[i];
        SortKey& k = keys[i];
        for (int w = 0; w < 4; ++w) {
            std::uint64_t v = 0;
            for (int b = 0; b < 8; ++b) {
                size_t col = 8 + 8 * w + b;  // 0-based column
                unsigned char c = col < r.size() ? static_cast<unsigned char>(r[col]) : ' ';
                v = (v << 8) | weight[c];
            }
            k.words[w] = v;
        }
        k.index = static_cast<int>(i);
    }
    // The index breaks ties: equal keys keep their order, as in the stable
    // bucket sort of the stages.
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.words != b.words) return a.words < b.words;
        return a.index < b.index;
    });
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
    return order;
}

// A record of "A2_dic1" rewritten: its first 40 columns, then blanks to 80.
void sorted_line(std::string_view record, std::string& line) {
    line.assign(record.substr(0, 40));
    line.resize(80, ' ');
}

}  // namespace

std::vector<std::string> sort_dic1(const std::vector<std::string>& records) {
    std::vector<std::string> out;
    out.reserve(records.size());
    for (int i : dic1_order(records)) sorted_line(records[i], out.emplace_back());
    return out;
}

std::vector<DicoRecord> tool_word_pass(const std::vector<std::string>& dic1, int type, const Selection& sel,
                                       const LookupTable* mo, const SuffixClasses& sfx) {
    std::vector<DicoRecord> out;
    out.reserve(dic1.size());
    for (const std::string& text : dic1) {
        std::string_view line = text;
        auto field = [&](size_t a, size_t b) {
            return a - 1 < line.size() ? line.substr(a - 1, b - a + 1) : std::string_view();
        };
        long number = 0, frequency = 0;
        // Blanks are skipped in a number: the columns a short line lacks change nothing.
        if (!a2::read_hex(field(1, 4), number) || !a2::read_hex(field(5, 8), frequency))
            tvr::stop("### A2: Erreur de lecture dans A2_dic1");
        if (frequency == 0) continue;
        DicoRecord& r = out.emplace_back();
        r.number = number;
        r.frequency = frequency;
        FormBuf form = to_form(field(9, 40));
        r.raw.assign(form.data(), form.size());
        char key = ' ';
        if (number <= 9) {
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
        if (type == 1)
            r.reduced.assign(r.raw, 0, 20);
        else
            set_reduced(r, form);
        r.key = key;
        if (sel.on && r.frequency >= sel.threshold && r.type != 'z' && r.type != 'w' && r.raw[0] != '*' &&
            r.key == ' ') {
            r.type = 'r';
            r.key = 'X';
            r.reduced.assign(r.raw, 0, 20);
        }
        settle(r);
    }
    return out;
}

void usual_form_pass(std::vector<DicoRecord>& records, int type, const LookupTable& fo,
                     const SuffixClasses& sfx) {
    for (DicoRecord& r : records) {
        if (r.type == 'a') {
            r.key = ' ';
            FormBuf form = to_form(r.raw);
            CHERCH_MOT(form, r.key, fo, sfx);
            set_reduced(r, form);
            if (r.key == 'r') {
                r.type = 'r';
                r.key = ' ';
            } else if (r.key != ' ') {
                r.type = 'm';
            }
        }
        if (type == 1) r.reduced.assign(r.raw, 0, 20);
        settle(r);
    }
}

void irregular_pass(std::vector<DicoRecord>& records, int type, const IrregularTables& vi) {
    for (DicoRecord& r : records) {
        if (r.type == 'a') {
            FormBuf form = to_form(r.raw);
            CHERCH_VI(form, r.key, vi);
            if (r.key != ' ') r.type = 'v';
            set_reduced(r, form);
        }
        if (type == 1) r.reduced.assign(r.raw, 0, 20);
        settle(r);
    }
}

void regular_pass(std::vector<DicoRecord>& records, int type, const RegularTables& vr) {
    for (DicoRecord& r : records) {
        if (r.type == 'a') {
            FormBuf form = to_form(r.raw);
            CHERCH_VR(form, r.key, vr);
            if (r.key != ' ') r.type = 'v';
            set_reduced(r, form);
        }
        if (type == 1) r.reduced.assign(r.raw, 0, 20);
        settle(r);
    }
}

LookupTable load_lookup(const std::string& path, bool fo) {
    LookupTable t;
    IN_MO(a2::read_lines(kTable, path), fo, t);
    return t;
}

SuffixClasses load_suffixes(const std::string& path) {
    SuffixClasses s;
    CHERCH0(a2::read_lines(kSfx, path), s);
    return s;
}

IrregularTables load_irregular(const std::string& vi_path, const std::string& fvi_path) {
    IrregularTables t;
    IN_VI(a2::read_lines(kTable, vi_path), a2::read_lines(kTable2, fvi_path), t);
    return t;
}

RegularTables load_regular(const std::string& svr_path, const std::string& vr_path) {
    RegularTables t;
    IN_VR(a2::read_lines(kSfx, svr_path), a2::read_lines(kTable, vr_path), t);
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
    std::vector<std::string> records = a2::read_lines(kDic1, path);
    if (records.size() > static_cast<size_t>(kMaxDic1)) {
        io::write_list(io::Console, "plus de", kMaxDic1 + 1, " lignes ");
        ctx.stop("### A2: TRIDIC1 : DICO TROP GRAND!");
    }
    io::write_list(io::Console, " nombre de lignes :", static_cast<int>(records.size()));
    std::vector<int> order = dic1_order(records);
    io::write(io::Console, "(a)", " fin du tri");
    io::open(kDic1, path, io::Status::Replace);
    io::detail::Unit& u = io::detail::unit(kDic1);
    std::string line;
    for (int i : order) {
        sorted_line(records[i], line);
        u.put_record(line);
    }
    io::endfile(kDic1);
    io::close(kDic1);
}

void RED_SEL(tvr::StageContext& ctx) {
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
    std::vector<std::string> records = a2::read_lines(kDic1, dic1);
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

    std::vector<DicoRecord> out = tool_word_pass(records, type, sel, type >= 1 ? &mo : nullptr, sfx);
    io::write(io::Console, "(a)", "Fin de la recherche des mots-outils!");
    io::write_list(io::Console, "Nombre de formes :", static_cast<int>(records.size()));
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
}

void VERBES(tvr::StageContext& ctx) {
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
    std::vector<DicoRecord> records = read_records(kDic1, dic2);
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
    TRIDIC1(ctx);
    RED_SEL(ctx);
    VERBES(ctx);
}

}  // namespace a22
