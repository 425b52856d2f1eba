// Character table "TVR_CDB" (first pass), coding table "TVR_COD" and
// locutions "TVR_LOC" (second pass), and the coding step CODE_TEXTE that
// both passes apply before cutting or writing a text.

#include "stages/a/a1/tables.h"

#include "platform/cp1252.h"
#include "stages/common/recio.h"
#include "stages/common/stage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace a1 {

namespace {

// One record "(A,A,I1)": the character, its replacement, its code. False
// for a record that cannot be read (a third column that is not a digit).
bool read_table_record(const std::string& record, char& c, char& r, int& k) {
    c = record.size() > 0 ? record[0] : ' ';
    r = record.size() > 1 ? record[1] : ' ';
    const char d = record.size() > 2 ? record[2] : ' ';
    if (d == ' ') {
        k = 0;
        return true;
    }
    if (d < '0' || d > '9') return false;
    k = d - '0';
    return true;
}

// A table of the language set, or the user's copy in the corpus folder:
// written by hand, its last line may lack its line end.
std::vector<std::string> read_records(int unit, const std::string& path) {
    io::open(unit, path, io::kWordsByHand);
    std::vector<std::string> records;
    std::string record;
    while (io::try_read(unit, "(a)", record) == io::Rd::Ok) records.push_back(record);
    return records;
}

// Console path of a program-folder file, in the console's text (UTF-8 on
// the screen): the path bytes are taken back to the code page first.
std::string shown(std::string_view path) { return cp1252::from_utf8(path); }

}  // namespace

char lower_cp1252(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    switch (u) {
        case 0x8A:
            return '\x9A';  // Š š
        case 0x8C:
            return '\x9C';  // Œ œ
        case 0x8E:
            return '\x9E';  // Ž ž
        case 0x9F:
            return '\xFF';  // Ÿ ÿ
        default:
            break;
    }
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return 0;
}

CharTable parse_cdb(std::span<const std::string> records, bool lowering) {
    CharTable t;
    // The hyphen joins the parts of a compound word unless the file says
    // otherwise.
    t.set('-', '-', 3);
    t.count = 1;
    for (const std::string& record : records) {
        char c, r;
        int k;
        if (!read_table_record(record, c, r, k)) break;
        if (k == 0) continue;
        t.set(c, lowering ? r : c, k);
        ++t.count;
    }
    return t;
}

CharTable parse_cod(std::span<const std::string> records, int A11) {
    CharTable t;
    for (const std::string& record : records) {
        char c, r;
        int k;
        if (!read_table_record(record, c, r, k)) break;
        if (k == 0) continue;
        if (A11 == 2 && k == 2) {
            // Complete lowering: the small letter of the capital by the case
            // pairs of the code page; a capital without one keeps the file's
            // replacement.
            if (const char small = lower_cp1252(c)) r = small;
        }
        t.set(c, r, k);
        ++t.count;
    }
    // The hyphen separates words in the second pass, whatever the file says.
    t.set('-', ' ', 5);
    return t;
}

namespace {

void index_candidates(LocutionTable& loc) {
    loc.candidates.clear();
    loc.candidates.reserve(loc.entries.size());
    loc.members.reserve(loc.entries.size());
    for (int key = 0; key <= kLocutionKeys; ++key) {
        loc.first_candidate[key] = static_cast<int>(loc.candidates.size());
        int reach = 0;
        for (int e = loc.heads[key]; e != 0; e = loc.entries[e - 1].link) {
            const Locution& entry = loc.entries[e - 1];
            LocutionCandidate c;
            c.entry = e;
            c.length = entry.length;
            // A match compares the characters before the last one plainly
            // (a last "'" compares as "e"); "<" ends a prefix and is not
            // compared.
            c.prefix = entry.length > 0 && entry.text[entry.length - 1] == '<';
            c.compared = c.prefix ? entry.length - 1 : entry.length;
            c.head_length = std::clamp(c.compared - 1, 0, 8);
            unsigned char bytes[8] = {};
            std::memset(bytes, 0xFF, static_cast<std::size_t>(c.head_length));
            std::memcpy(&c.head_mask, bytes, 8);
            char text[8] = {};
            std::memcpy(text, entry.text.data(), std::min<std::size_t>(8, entry.text.size()));
            std::memcpy(&c.head, text, 8);
            c.head &= c.head_mask;
            c.reach = std::max(c.length, reach);
            reach = c.reach;
            const std::size_t blank = entry.text.find(' ');
            if (blank < static_cast<std::size_t>(std::max(c.compared, 0)) && blank < 32)
                c.first_blank = static_cast<int>(blank);
            loc.candidates.push_back(c);
        }
    }
    loc.first_candidate[kLocutionKeys + 1] = static_cast<int>(loc.candidates.size());

    loc.groups.clear();
    loc.members.clear();
    for (int key = 0; key <= kLocutionKeys; ++key) {
        const int from = loc.first_candidate[key];
        const int to = loc.first_candidate[key + 1];
        loc.first_group[key] = static_cast<int>(loc.groups.size());
        loc.blank_positions[key] = 0;
        loc.whole_chain[key] = false;
        for (int e = from; e < to; ++e)
            if (loc.candidates[e].first_blank < 0) loc.whole_chain[key] = true;
        if (loc.whole_chain[key]) continue;
        for (int b = 0; b < 32; ++b) {
            bool any = false;
            for (int e = from; e < to; ++e) {
                if (loc.candidates[e].first_blank != b) continue;
                if (!any) loc.groups.push_back(static_cast<int>(loc.members.size()));
                any = true;
                loc.members.push_back(static_cast<std::uint16_t>(e));
            }
            if (any) loc.blank_positions[key] |= 1u << b;
        }
    }
    loc.groups.push_back(static_cast<int>(loc.members.size()));
}

}  // namespace

LocutionTable parse_loc(std::span<const std::string> records) {
    LocutionTable loc;
    loc.present = true;
    loc.entries.reserve(std::min<std::size_t>(records.size(), kMaxLocutions));  // no copies as it grows
    for (const std::string& record : records) {
        std::string line = record.substr(0, 34);
        line.resize(34, ' ');
        if (line.find_first_not_of(' ') == std::string::npos) continue;

        const std::size_t dd = line.find("  ");
        bool bad =
            dd == std::string::npos || line.find_first_not_of(' ', dd) != std::string::npos || dd + 1 > 30;
        const int length = bad ? 0 : static_cast<int>(dd);
        int first = 0, second = 0;
        if (!bad) {
            if (static_cast<int>(loc.entries.size()) + 1 > kMaxLocutions)
                tvr::stop("### A1: Plus de 1000 locutions -> STOP");
            first = static_cast<unsigned char>(line[0]) - 96;
            bad = first < 1 || first > 26;
        }
        if (!bad) {
            const std::size_t start = line.find(' ') + 1;  // 0-based start of the second word
            bad = start + 1 < 2 || start + 1 > 30;
            if (!bad) {
                second = static_cast<unsigned char>(line[start]) - 96;
                bad = second < 1 || second > 26;
            }
        }
        if (bad) {
            io::write_list(io::Console, "Les locutions doivent être en lettres ascii",
                           "minuscules non accentuées...");
            io::write_list(io::Console, line);
            tvr::stop("### A1: Erreur dans le fichier TVR_LOC");
        }

        Locution entry;
        entry.text = line.substr(0, 32);
        entry.joined = entry.text;
        for (int i = 0; i < length; ++i)
            if (entry.joined[i] == ' ') entry.joined[i] = '-';
        entry.length = length;
        loc.entries.push_back(std::move(entry));
        const int index = static_cast<int>(loc.entries.size());
        const int key = locution_key(first, second);
        if (loc.heads[key] == 0) {
            loc.heads[key] = index;
        } else {
            int e = loc.heads[key];
            while (loc.entries[e - 1].link != 0) e = loc.entries[e - 1].link;
            loc.entries[e - 1].link = index;
        }
    }
    index_candidates(loc);
    return loc;
}

namespace {

// The corpus folder's copy, else the program folder's, with the console
// line of each; the stop when neither exists.
std::string open_table(std::string_view corpus_folder, std::string_view name, std::string_view set_line,
                       std::string_view missing) {
    const std::string own = std::string(corpus_folder) + std::string(name);
    if (io::exists(own)) {
        io::write_list(io::Console, "A1 : Lecture de ", shown(own));
        return own;
    }
    const std::string set = std::string(files::kSetFolder) + "/" + std::string(name);
    io::write_list(io::Console, set_line, set);
    if (!io::exists(set)) tvr::stop(missing);
    return set;
}

}  // namespace

void LIT_CDB(A1Tables& t, std::string_view corpus_folder) {
    const std::string path = open_table(corpus_folder, files::kCdb, cp1252::from_source("1-A1 : Lecture de "),
                                        cp1252::from_source("### A1: TVR_CDB introuvable!"));
    const std::vector<std::string> records = read_records(units::kTable, path);
    try {
        t.cdb = parse_cdb(records, t.A11 == 2);
    } catch (const StageStop& stop) {
        io::stop_in_hand_file(stop, path, 0);
    }
    io::write_list(io::Console, "Nombre de caractères reconnus :", t.cdb.count);
    io::close(units::kTable);
}

std::optional<CharTable> load_cdb(const std::string& path, bool lowering) {
    try {
        const std::vector<std::string> records = read_records(units::kTable, path);
        io::close(units::kTable);
        return parse_cdb(records, lowering);
    } catch (const StageStop&) {
        io::close(units::kTable);
        return std::nullopt;
    }
}

void LIT_COD_LOC(A1Tables& t, std::string_view corpus_folder) {
    std::string path = open_table(corpus_folder, files::kCod, cp1252::from_source("2- A1 : Lecture de "),
                                  cp1252::from_source("### A1 : TVR_COD introuvable!"));
    std::vector<std::string> records = read_records(units::kTable, path);
    try {
        t.cod = parse_cod(records, t.A11);
    } catch (const StageStop& stop) {
        io::stop_in_hand_file(stop, path, 0);
    }
    io::write_list(io::Console, "Nombre de caractères reconnus :", t.cod.count);
    io::close(units::kTable);

    path = open_table(corpus_folder, files::kLoc, cp1252::from_source("A1 : Lecture de "),
                      cp1252::from_source("### A1: TVR_LOC introuvable!"));
    io::write_list(io::Console, "Lecture de LOCUTION");
    records = read_records(units::kTable, path);
    io::close(units::kTable);
    try {
        t.loc = parse_loc(records);
    } catch (const StageStop& stop) {
        io::stop_in_hand_file(stop, path, 0);
    }
    io::write_list(io::Console, "Nombre de locutions :", static_cast<int>(t.loc.entries.size()));
    use_coding(t, {std::move(t.cod), std::move(t.loc), t.A11});
}

void use_coding(A1Tables& t, CodingTables tables) {
    t.cod = std::move(tables.cod);
    t.loc = std::move(tables.loc);
    t.A11 = tables.A11;
    // The case rule codes the apostrophe as a splitter and then reads it as
    // a small letter.
    t.cod_split = t.cod;
    t.cod_split.code['\''] = 4;
    t.cod_words = t.cod;
    t.cod_words.code['\''] = 1;

    // A byte that CODE_STC keeps as a letter of a word whatever stands
    // around it: its code, the code of its replacement in the coding, and
    // that replacement's code as the words are cut, all 1 to 3.
    const bool case_rule = t.A11 == 1;
    const CharTable& coding = case_rule ? t.cod_split : t.cod;
    const CharTable& words = case_rule ? t.cod_words : t.cod;
    const auto word_code = [](int k) { return k >= 1 && k <= 3; };
    for (int x = 0; x < 256; ++x) {
        const char c = static_cast<char>(x);
        const char r = coding.repl(c);
        t.codes_as_word[static_cast<std::size_t>(x)] =
            word_code(coding.code_of(c)) && word_code(coding.code_of(r)) && word_code(words.code_of(r));
    }
    t.coding_read = true;
}

namespace {

// What CODE_TEXTE does with a character of code k after one of code p (the
// tables' codes are digits), at (p << 4) | k: bit 0, it is written (not a
// separator after a separator); bit 1, it becomes the last character
// written (written, or a stronger separator that replaces the last).
constexpr std::array<std::uint8_t, 256> kSeparatorActions = [] {
    std::array<std::uint8_t, 256> a{};
    for (int p = 0; p < 16; ++p)
        for (int k = 0; k < 16; ++k) {
            const bool write = p < 5 || k < 5;
            a[(p << 4) | k] = static_cast<std::uint8_t>((write ? 1 : 0) | (write || p < k ? 2 : 0));
        }
    return a;
}();

// For every byte, the character CODE_TEXTE writes for it when it comes
// inside a word, or 0: a byte whose replacement is a word character (code
// below 5) is written as that replacement and becomes the last character
// written, whatever comes before it, unless it is an apostrophe (code 4)
// or a full stop (an initial's). Words make most of a text: their letters
// are copied by a short loop, and only the separators and those few
// characters take the whole step.
class WordRuns {
public:
    const unsigned char* of(const CharTable& table) {
        // The tables are plain arrays that their users may set directly (the
        // case rule does): a table is known by its contents, not by its
        // address. Two of them are kept, the first pass's and the second's.
        for (Slot& slot : slots_)
            if (slot.built && slot.replacement == table.replacement && slot.code == table.code)
                return slot.run.data();
        Slot& slot = slots_[next_];
        next_ = 1 - next_;
        slot.replacement = table.replacement;
        slot.code = table.code;
        for (int x = 0; x < 256; ++x) {
            const unsigned char ch = table.replacement[static_cast<std::size_t>(x)];
            const bool plain =
                table.code[static_cast<std::size_t>(x)] != 4 && table.code[ch] < 5 && ch != '.';
            slot.run[static_cast<std::size_t>(x)] = plain ? ch : 0;
        }
        slot.built = true;
        return slot.run.data();
    }

private:
    struct Slot {
        bool built = false;
        std::array<unsigned char, 256> replacement{};
        std::array<std::uint8_t, 256> code{};
        std::array<unsigned char, 256> run{};
    };
    std::array<Slot, 2> slots_;
    int next_ = 0;
};

}  // namespace

std::string_view CODE_TEXTE(std::string_view text, const CharTable& table, Pass pass, int& last_code,
                            std::string& room) {
    // Written through a pointer into room for the worst case (every
    // character an apostrophe that brings a blank, and the final "/"), after
    // one spare character: "the last character written" is then always
    // somewhere, and the loop, that runs over every character of the corpus
    // twice, needs no test for an empty text.
    // The room only grows: a shorter text leaves it as it is, unfilled. (Eight
    // characters more: a run of letters is written eight at a time.)
    if (room.size() < 2 * text.size() + 10) room.resize(2 * text.size() + 10);
    char* const begin = room.data() + 1;
    char* o = begin;
    char last = ' ';  // the character at o[-1], kept in a register
    const unsigned char* repl = table.replacement.data();
    const std::uint8_t* code = table.code.data();
    thread_local WordRuns word_runs;
    const unsigned char* const run = word_runs.of(table);
    const bool first_pass = pass == Pass::First;
    int p = 5;  // code of the previous character
    int q = 5;  // and of the one before it
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto* const in = reinterpret_cast<const unsigned char*>(text.data());
    while (i < n && code[in[i]] > 3) ++i;
    while (i < n) {
        if (unsigned char r = run[in[i]]; r != 0) {
            // A run of word characters, written as they are replaced; the
            // codes of its last two characters are then the previous ones.
            const std::size_t from = i;
            for (;;) {
                if (n - i < 8) {
                    do {
                        *o++ = static_cast<char>(r);
                        ++i;
                    } while (i < n && (r = run[in[i]]) != 0);
                    break;
                }
                // Eight replacements written at once: those past the run lie
                // past the text written so far, where the next writes go.
                const std::uint64_t v = word8::lookup(in + i, run);
                std::memcpy(o, &v, 8);
                const int taken = word8::nonzero_prefix(v);
                o += taken;
                i += static_cast<std::size_t>(taken);
                if (taken < 8) break;
                if (i == n || (r = run[in[i]]) == 0) break;
            }
            q = i - from >= 2 ? code[static_cast<unsigned char>(o[-2])] : p;
            p = code[static_cast<unsigned char>(o[-1])];
            last = o[-1];
            if (i == n) break;
            // After a word character every character is written, and becomes
            // the last one: the separator that ends the word is taken here,
            // but for an apostrophe or a full stop (the steps below judge them).
            const unsigned char x = in[i];
            const unsigned char ch = repl[x];
            if (code[x] != 4 && ch != '.') {
                *o++ = static_cast<char>(ch);
                last = static_cast<char>(ch);
                q = p;
                p = code[ch];
                ++i;
                continue;
            }
        }
        const unsigned char x = in[i];
        const char ch = static_cast<char>(repl[x]);
        int k = code[x];
        if (k == 4) {
            // An elided word: the apostrophe takes the place of a separator
            // before it and is followed by a blank.
            // At the very start there is no separator to take the place of
            // (the spare character takes it).
            if (p <= 4)
                *o++ = '\'';
            else
                o[-1] = '\'';
            *o++ = ' ';
            last = ' ';
            k = 5;
            p = 1;
        } else if (first_pass && ch == '.' && p == 2 && q != 2) {
            // A full stop after a single capital (an initial) is no end.
            *o++ = '_';
            last = '_';
            k = 3;
        } else {
            k = code[static_cast<unsigned char>(ch)];
            // The character is written unless it is a separator after a
            // separator; then the stronger replaces the last. Without
            // branches: which one comes is the text's whim, and a
            // mispredicted branch on each word costs more than the writes.
            const unsigned action = kSeparatorActions[(p << 4) | k];
            const unsigned write = action & 1;
            const auto take = static_cast<char>(-static_cast<int>(action >> 1));  // all ones or zero
            last = static_cast<char>((ch & take) | (last & ~take));
            o[static_cast<std::ptrdiff_t>(write) - 1] = last;
            o += write;
        }
        q = p;
        p = k;
        ++i;
    }
    if (!first_pass && p <= 5) *o++ = '/';
    last_code = p;
    return std::string_view(begin, static_cast<std::size_t>(o - begin));
}

std::string CODE_TEXTE(std::string_view text, const CharTable& table, Pass pass, int& last_code) {
    std::string room;
    return std::string(CODE_TEXTE(text, table, pass, last_code, room));
}

}  // namespace a1
