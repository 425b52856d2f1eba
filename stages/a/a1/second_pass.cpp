// Second pass of Tvr_A1: codes every calibrated segment of "A0_STC" with
// the coding table, lowers capitals as the plan asks, joins the locutions
// into single forms and writes "A1_STC", the input of the dictionary stage,
// with the stage's section of the report.

#include "stages/a/a1/tables.h"

#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace a1 {

namespace {

bool ends_word(char c) {
    constexpr std::string_view kAfterLocution = " /,;:!?.";
    return kAfterLocution.find(c) != std::string_view::npos;
}

// The coded text of CODE_STC as REMPL_LOC works on it: `text` holds `size`
// characters, and every position from `length` on reads as a blank
// (`length` is the size before any replacement: a replacement that reaches
// past it makes the text longer, but reading still stops there).
struct CodedText {
    char* text;
    int size;
    int length;
    char at(int pos) const { return pos >= 1 && pos <= length ? text[pos - 1] : ' '; }
};

// Joins the locutions found where words begin into single forms, in place
// (a replacement never changes the length of the text).
void REMPL_LOC(const A1Tables& t, CodedText& c, std::span<const int> starts, std::span<const int> initials) {
    const LocutionTable& table = t.loc;
    const int j = c.length;
    const int count = static_cast<int>(starts.size());
    for (int i = 2; i <= count; ++i) {
        const int key = locution_key(initials[i - 2], initials[i - 1]);
        if (key < 1 || key > kLocutionKeys) continue;
        const int s = starts[i - 2];
        // The text's first characters from s, read once for all the
        // candidates (the room after the text is wide enough for a word).
        std::uint64_t got = 0;
        // Whether a candidate matches at s; the text is then replaced.
        auto matches = [&](const LocutionCandidate& candidate) {
            int n = candidate.length;
            int end = s + n - 1;
            // Its first characters at once, where the text holds them all:
            // most candidates fail there (a mask of nothing lets any pass).
            if (s + candidate.compared - 1 <= j && (got & candidate.head_mask) != candidate.head) return false;
            const Locution& loc = table.entries[candidate.entry - 1];
            // The text from s to end against the locution's first `count`
            // characters, compared where it stands (no copy for each
            // candidate); a last "'" compares as "e" ("qu'" as "que").
            auto same = [&](int count) {
                if (static_cast<int>(loc.text.size()) < count) return false;
                for (int k = 0; k < count; ++k) {
                    char ch = c.at(s + k);
                    if (s + k == end && ch == '\'') ch = 'e';
                    if (ch != loc.text[k]) return false;
                }
                return true;
            };
            bool match;
            if (candidate.prefix) {
                match = same(n - 1);
                if (match) {
                    --end;
                    --n;
                }
            } else {
                match = same(n) && (end + 1 >= j || ends_word(c.at(end + 1)));
            }
            if (!match) return false;
            if (end > j) {
                // The text grows (or, after an earlier growth, shrinks)
                // to the end of the locution, blanks added.
                for (int k = c.size; k < end; ++k) c.text[k] = ' ';
                c.size = end;
            }
            if (n > 0) std::memcpy(c.text + (s - 1), loc.joined.data(), std::min<std::size_t>(n, loc.joined.size()));
            return true;
        };
        if (table.whole_chain[key]) {
            std::memcpy(&got, c.text + (s - 1), 8);
            const int last_candidate = table.first_candidate[key + 1];
            for (int e = table.first_candidate[key]; e < last_candidate; ++e) {
                const LocutionCandidate& candidate = table.candidates[e];
                if (s + candidate.length - 1 > kRecordWidth || matches(candidate)) break;
            }
            continue;
        }
        // Only the candidates whose first blank is where the text's is can
        // match (their first word is as long as the text's): the others are
        // not looked at. The search stops, as the chain's would, at the
        // first candidate too long from s, looked at or not.
        const std::uint32_t positions = table.blank_positions[key];
        if (positions == 0) continue;
        // The text's first blank from s (past the text every position
        // reads as a blank): in its first eight characters most often.
        std::memcpy(&got, c.text + (s - 1), 8);
        int d = word8::nonzero_prefix(got ^ 0x2020202020202020ull);
        if (d == 8)
            while (d < 32 && s + d <= j && c.text[s + d - 1] != ' ') ++d;
        d = std::min(d, j - s + 1);
        if (d >= 32 || ((positions >> d) & 1u) == 0) continue;
        const int g = table.first_group[key] + std::popcount(positions & ((1u << d) - 1u));
        for (int e = table.groups[g]; e < table.groups[g + 1]; ++e) {
            const LocutionCandidate& candidate = table.candidates[table.members[e]];
            if (s + candidate.reach - 1 > kRecordWidth || matches(candidate)) break;
        }
    }
}

// Cuts a coded text longer than a record after its last whole word.
std::string_view fit_record(A1Tables& t, std::string_view text, int number) {
    if (static_cast<int>(text.size()) <= kRecordWidth) return text;
    std::size_t keep = kRecordWidth;
    if (text[kRecordWidth] != ' ') {
        const std::size_t b = text.rfind(' ', kRecordWidth - 1);
        keep = b == std::string_view::npos ? kRecordWidth : b + 1;
    }
    if (text.find_first_not_of(' ', keep) != std::string_view::npos) {
        ++t.cut_segments;
        io::write_list(io::Console,
                       "*** A1: Segment trop long après codage, coupé à 256 caractères :", number);
    }
    return text.substr(0, keep);
}

// CODE_STC and REMPL_LOC into a work room: the view stays valid until the
// next call with that room; empty when nothing is to be written.
std::string_view coded_text(const A1Tables& t, A1Tables::Scratch& scratch, std::string_view text) {
    const bool case_rule = t.A11 == 1;
    const CharTable& coding = case_rule ? t.cod_split : t.cod;
    const std::uint8_t* codes = (case_rule ? t.cod_words : t.cod).code.data();
    auto code_of = [codes](char c) { return static_cast<int>(codes[static_cast<unsigned char>(c)]); };

    int previous = 0;
    const std::string_view out = CODE_TEXTE(text, coding, Pass::Second, previous, scratch.coded);
    const int m = static_cast<int>(out.size());

    // Room for a blank after every character, and blanks for a locution
    // that reaches past the end.
    std::string& room = scratch.segment;
    // (It only grows: a shorter text leaves it as it is, unfilled.)
    if (const std::size_t need = 2 * static_cast<std::size_t>(m) + kRecordWidth + 2; room.size() < need)
        room.resize(need);
    char* const coded = room.data();
    int size = 0;
    // A word ends at a separator: at most one word for each character.
    std::vector<int>& starts_room = scratch.word_start;
    std::vector<int>& initials_room = scratch.word_initial;
    if (starts_room.size() < static_cast<std::size_t>(m) + 1) {
        starts_room.resize(m + 1);
        initials_room.resize(m + 1);
    }
    int* const starts = starts_room.data();
    int* const initials = initials_room.data();
    int words = 0;
    int w = 1;
    int i = 1;
    while (i <= m && code_of(out[i - 1]) >= 5) ++i;  // leading separators are dropped
    // A character of a word (codes 0 to 3) is only copied, but for a capital
    // under the case rule: most characters are copied by a short loop, and
    // the step below is taken for the others. The first of a word after a
    // separator starts it.
    // The codes copied so, one bit each (the codes are digits).
    const unsigned copied = case_rule ? 0b1011u : 0b1111u;
    thread_local word8::CodeFlags copied_flags;
    const unsigned char* const is_copied_byte = copied_flags.of(case_rule ? t.cod_words.code : t.cod.code, copied);
    auto is_copied = [is_copied_byte](char c) { return is_copied_byte[static_cast<unsigned char>(c)] != 0; };
    for (; i <= m; ++i) {
        if (is_copied(out[i - 1])) {
            if (previous > 4) w = size + 1;
            const char* const from = out.data() + (i - 1);
            const char* const end = out.data() + m;
            const char* in = from;
            char* o = coded + size;
            for (;;) {
                if (end - in < 8) {
                    do {
                        *o++ = *in++;
                    } while (in != end && is_copied(*in));
                    break;
                }
                // Eight characters copied at once: those past the run lie
                // past the text written so far, where the next writes go.
                std::memcpy(o, in, 8);
                const int taken = word8::nonzero_prefix(
                    word8::lookup(reinterpret_cast<const unsigned char*>(in), is_copied_byte));
                in += taken;
                o += taken;
                if (taken < 8 || in == end || !is_copied(*in)) break;
            }
            const int taken = static_cast<int>(in - from);
            i += taken;
            size += taken;
            previous = code_of(out[i - 2]);
            if (i > m) break;
        }
        const char x = out[i - 1];
        int k = code_of(x);
        coded[size++] = x;
        const int j = size;
        // A punctuation separator stays on its word and is followed by a
        // blank. The word bookkeeping below is written without branches
        // too: words end and start at the text's whim.
        coded[size] = ' ';
        size += k > 5;
        k = k > 5 ? 5 : k;
        if (case_rule && k == 2) {
            // A capital next to a small letter is lowered: "Mot" -> "mot",
            // "MOT" stays.
            const bool small_after = i < m && code_of(out[i]) == 1;
            const bool small_before = i > 1 && code_of(out[i - 2]) == 1;
            if (small_after || small_before) {
                if (const char small = lower_cp1252(x)) coded[j - 1] = small;
            }
        }
        // A separator ends a word: its start and initial are kept (written
        // in any case, counted only then).
        const unsigned first = w <= size ? static_cast<unsigned char>(coded[w - 1]) : ' ';
        starts[words] = w;
        initials[words] = first - 'a' < 26u ? static_cast<int>(first) - 96 : 0;
        words += k == 5;
        const int starts_word = -static_cast<int>((k <= 3) & (previous > 4));  // all ones or zero
        w = (size & starts_word) | (w & ~starts_word);
        previous = k;
    }

    CodedText c{coded, size, size};
    REMPL_LOC(t, c, std::span<const int>(starts, words), std::span<const int>(initials, words));
    const std::string_view result(coded, static_cast<std::size_t>(c.size));
    if (result.size() <= 1 && (result.empty() || result[0] < 'a' || result[0] > 'z')) return {};
    return result;
}

// CODE_STC into the tables' work room, cut to a record.
std::string_view code_segment(A1Tables& t, std::string_view text, int number) {
    const std::string_view result = coded_text(t, t.scratch, text);
    return result.empty() ? result : fit_record(t, result, number);
}

// The text of a line of "A0_STC" as the second pass reads it: from its
// column 7, at most a record, without its trailing blanks.
std::string_view stc_text(std::string_view record) {
    std::string_view text = record.size() > 6 ? record.substr(6, kRecordWidth) : std::string_view();
    return text.substr(0, static_cast<std::size_t>(LONG_LIGNE(text)));
}

// The number in the first five columns of a calibrated segment as "A0_STC"
// has it (blanks, then digits); false for any other form, left to the
// record I/O's reading.
bool segment_number(std::string_view record, int& n) {
    if (record.size() < 5) return false;
    std::size_t i = 0;
    while (i < 5 && record[i] == ' ') ++i;
    if (i == 5) return false;
    int value = 0;
    for (; i < 5; ++i) {
        if (record[i] < '0' || record[i] > '9') return false;
        value = value * 10 + (record[i] - '0');
    }
    n = value;
    return true;
}

}  // namespace

int LONG_LIGNE(std::string_view text) {
    const std::size_t e = text.find_last_not_of(' ');
    return e == std::string_view::npos ? 0 : static_cast<int>(e) + 1;
}

std::string CODE_STC(A1Tables& t, std::string_view text, int number) {
    return std::string(code_segment(t, text, number));
}

bool second_pass_keeps(A1Tables& t, std::string_view record) {
    if (!t.coding_read) return true;
    const std::string_view text = stc_text(record);
    if (text.empty() || text[0] == '&') return false;
    // Written as a starred line: none of the segments this decides on.
    if (text.find('*') != std::string_view::npos) return true;
    // A letter of a word is coded and followed by a separator: two
    // characters at least. Most segments hold one, and are not coded here.
    for (const char c : text)
        if (t.codes_as_word[static_cast<unsigned char>(c)]) return true;
    return !coded_text(t, t.lookahead, text).empty();
}

void LIT_STC(tvr::StageContext& ctx, A1Tables& t) {
    io::write_list(io::Console, "------------------------------------------------------");
    io::write_list(io::Console, "*  ETAPE 1: SEGMENTATION ET CALCUL DES DICTIONNAIRES *");
    io::write_list(io::Console, "------------------------------------------------------");
    io::write_list(io::Console, "  ");
    io::write_list(io::Console, "+++ A1 : Lecture et découpage du texte en segments +++");
    io::write_list(io::Console, "    (chaque segment aura moins de 240 caractères)");
    io::write_list(io::Console, " ");

    const tvr::ParLine& par = ctx.par();
    const std::string folder = par.corpus_folder();
    const std::string path = folder + std::string(files::kA0Stc);
    const std::string shown_path = cp1252::from_utf8(path);
    io::write_list(io::Console, "Nom du corpus traité : ", shown_path.substr(0, 140));
    if (!io::exists(path)) {
        io::write_list(io::Console, shown_path);
        ctx.stop("### A1: Le fichier est introuvable!");
    }
    io::open(units::kStcIn, path, io::Status::Old);

    int a13 = 0, a14 = 0;
    io::read_internal(par.line, "(2x,4i4)", t.A11, t.A12, a13, a14);
    t.A12 = 0;  // the end-of-line marks are already in "A0_STC"

    io::write_list(io::Console, "* A11 : Transformation des majuscules en minuscules :");
    io::write_list(io::Console, " ");
    io::write_list(io::Console, " 0 : pas de transformation ");
    io::write_list(io::Console, " 1 : seulement dans certains cas");
    io::write_list(io::Console, "     (règle : Mot -> mot ; MOT -> MOT )");
    io::write_list(io::Console, " 2 : transformation complète ");
    io::write_list(io::Console, "  ");
    io::write_list(io::Console, "*** Votre choix : ", t.A11);
    io::write_list(io::Console, " ");

    if (!t.coding_read) LIT_COD_LOC(t, folder);

    tvr::S_RAP("A1: Lecture du corpus", par.folder_line, par.corpus_len,
               "A12 : Traitement des fins de ligne du corpus :", 0);
    io::write_list(io::Console, " ");
    io::write_list(io::Console, "* A12 : Traitement des fins de ligne du corpus");
    io::write_list(io::Console, "  ");
    io::write_list(io::Console, "Valeur de A12                 :", t.A12);
    io::write_list(io::Console, "La marque de fin de ligne est : \" \"");
    tvr::S_RAP(" ", par.folder_line, par.corpus_len, "N° marque de la fin de ligne :", t.A12);
    tvr::S_RAP(" ", par.folder_line, par.corpus_len, "$", 0);

    io::write_list(io::Console, " ");
    io::open(units::kStcOut, folder + std::string(files::kA1Stc), io::Status::Replace);
    io::write_list(io::Console, "knf:=", par.corpus_len);
    io::write_list(io::Console, " ");

    int starred = 0;
    int lines_read = 0;
    int number = 0;
    t.coded_segments = 0;
    t.cut_segments = 0;
    std::string record;
    while (io::try_read(units::kStcIn, "(a)", record) == io::Rd::Ok) {
        std::string_view text =
            record.size() > 6 ? std::string_view(record).substr(6, kRecordWidth) : std::string_view();
        // A unit without starred words has only its number after "**** *".
        const bool starred_line =
            text.find('*') != std::string_view::npos || std::string_view(record).starts_with("**** *");
        if (!starred_line) {
            // A segment keeps the number it has in "A0_STC", so that the
            // later stages find its text there by that number.
            int n = 0;
            const bool read = segment_number(record, n) || io::try_read_internal(record, "(i5)", n) == io::Rd::Ok;
            number = read && n > 0 ? n : number + 1;
        }
        if (!text.empty() && text[0] == '&') continue;
        const int length = LONG_LIGNE(text);
        if (length == 0) continue;
        ++lines_read;
        text = text.substr(0, static_cast<std::size_t>(length));
        if (starred_line) {
            ++starred;
            io::write(units::kStcOut, "(a,a)", "**** *", text);
            continue;
        }
        const std::string_view coded = code_segment(t, text, number);
        if (coded.empty()) continue;
        ++t.coded_segments;
        io::write(units::kStcOut, "(i5,1x,A)", number, coded);
    }

    io::write_list(io::Console, "Nombre de lignes lues       :", lines_read);
    io::write_list(io::Console, " ");
    if (t.cut_segments > 0)
        io::write_list(io::Console,
                       "*** A1: Segments coupés à 256 caractères après codage :", t.cut_segments);
    io::close(units::kStcIn);
    io::endfile(units::kStcOut);
    io::close(units::kStcOut);

    io::write_list(tvr::units::kReport, " ");
    io::write_list(tvr::units::kReport, "Nombre de lignes étoilées :", starred);
    if (t.lacking > 0)
        io::write_list(tvr::units::kReport, "Caractères absents de Windows-1252 (remplacés par un blanc) :",
                       static_cast<long>(t.lacking));
    if (t.invalid_bytes > 0) io::write_list(tvr::units::kReport, invalid_bytes_notice(t));
    if (t.utf8_characters > 0) io::write_list(tvr::units::kReport, utf8_characters_notice(t));
    for (const std::string& notice : reading_notices(t)) io::write_list(tvr::units::kReport, notice);
    io::endfile(tvr::units::kReport);
    io::close(tvr::units::kReport);
}

void work(tvr::StageContext& ctx) {
    A1Tables t;
    LIT_CORPUS(ctx, t);
    LUCE(ctx, t);
    LIT_STC(ctx, t);
}

}  // namespace a1
