#include "stages/d/d2/common.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "stages/c/shared/int_records.h"
#include "stages/common/recio.h"

namespace d2 {

Couple decode_couple(int code) {
    // b runs 1..2000, so code - 1 keeps every code of one first word in one
    // block of 2000 whatever its second word.
    Couple c;
    c.b = (code - 1) % kCoupleBase + 1;
    c.a = (code - c.b) / kCoupleBase;
    if (code <= 0) c = Couple{};
    return c;
}

bool couple_is_valid(const Couple& c) { return c.a >= 1 && c.a <= kMaxWords && c.b >= 1 && c.b <= kMaxWords; }

C1Line read_c1() {
    C1Line c1;
    c1.par = tvr::NOM_DOS("C1");
    int c11 = 0;
    io::Text c12(30);
    io::read_internal(c1.par.line, "(2x,i4,3x,a)", c11, c12);
    c1.c12 = std::string(c12.value(1));
    return c1;
}

int read_d21() {
    const tvr::ParLine d2 = tvr::NOM_DOS("D2");
    int d21 = 0;
    io::read_internal(d2.line, "(2x,i4)", d21);
    return d21;
}

std::vector<std::string> read_word_texts(int unit, tvr::TextArg too_many, std::string_view marker) {
    std::vector<std::string> words(1, std::string(kWordLength, ' '));
    char type = ' ';
    io::Text form(kWordLength);
    while (io::read_more(unit, "(8x,a1,5x,a)", type, form)) {
        if (type == 's') break;
        if (static_cast<int>(words.size()) > kMaxWords) tvr::S_ARRET(too_many, marker);
        words.push_back(form.str());
    }
    return words;
}

namespace {

// The eight fields "(8z3)" of a word field as the layout reads them, blanks
// ignored; false when a field holds anything else (the layout then reads
// it, and stops).
bool word_numbers(std::string_view field, std::array<int, kMaxSegmentWords>& w) {
    for (std::size_t k = 0; k < w.size(); ++k)
        if (!hex_field(field, 3 * k, 3, w[k])) return false;
    return true;
}

}  // namespace

bool hex_field(std::string_view rec, std::size_t offset, std::size_t width, int& out) {
    int v = 0;
    for (std::size_t i = offset; i < offset + width && i < rec.size(); ++i) {
        const char c = rec[i];
        if (c == ' ' || c == '\t') continue;
        if (c >= '0' && c <= '9')
            v = v * 16 + (c - '0');
        else if (c >= 'A' && c <= 'F')
            v = v * 16 + (c - 'A' + 10);
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + (c - 'a' + 10);
        else
            return false;
    }
    out = v;
    return true;
}

std::string segment_text(std::string_view word_field, const std::vector<std::string>& words, int& m) {
    // The field cut or padded to its 24 columns, then three blanks.
    std::array<char, kWordField + 3> columns;
    columns.fill(' ');
    std::memcpy(columns.data(), word_field.data(), std::min<std::size_t>(word_field.size(), kWordField));
    const std::string_view field(columns.data(), columns.size());
    m = static_cast<int>((field.find("   ") + 1) / 3);
    std::array<int, kMaxSegmentWords> w{};
    if (!word_numbers(field, w)) io::read_internal(field, "(8z3)", std::span(w));

    // The words are laid at the current position; the next one starts
    // after the first pair of blanks of the text so far, so one blank
    // separates them whatever the length of each text. That pair is never
    // before the one found last: the search starts there.
    std::string text(kMaxSegmentWords * (kWordLength + 1) + 2, ' ');
    std::size_t pos = 0;
    for (int k = 0; k < m; ++k) {
        const int word = w[static_cast<std::size_t>(k)];
        if (word <= 0 || word > kMaxWords) {
            io::write_list(io::Console, "k= ", word, " m=", k + 1);
            io::write_list(io::Console, "km0=", m, "is :", std::span(w).first(static_cast<std::size_t>(m)));
            continue;
        }
        static const std::string blank(kWordLength, ' ');
        const std::string& t =
            static_cast<std::size_t>(word) < words.size() ? words[static_cast<std::size_t>(word)] : blank;
        if (t.size() == static_cast<std::size_t>(kWordLength))
            text.replace(pos, kWordLength, t);
        else
            text.replace(pos, kWordLength, tvr::padded(t, kWordLength));
        pos = text.find("  ", pos > 0 ? pos - 1 : 0) + 1;
    }
    text.resize(std::min(pos + 1, text.size()));
    return text;
}

namespace {
constexpr tvr::int_records::IntLayout kCoupleLayout{"(i7)", 7};
}  // namespace

bool read_couple_record(int unit, int& v) {
    const io::Rd rd = tvr::int_records::take_one(unit, kCoupleLayout, v);
    if (rd == io::Rd::Bad) return io::read_more(unit, kCoupleLayout.text, v);
    return rd == io::Rd::Ok;
}

void write_couple_record(int unit, int v) {
    if (!tvr::int_records::put_one(unit, kCoupleLayout, v)) io::write(unit, kCoupleLayout.text, v);
}

void write_file19(std::string_view key) {
    io::open(units::kFile19, std::string(names::kFile19), io::Status::Replace);
    io::write(units::kFile19, "(a)", key);
    io::endfile(units::kFile19);
    io::close(units::kFile19);
}

std::string read_file19_key() {
    const std::string name(names::kFile19);
    if (!io::exists(name))
        tvr::S_ARRET("### D2: Le fichier file_19 est introuvable...", tvr::names::kSharedFailed);
    io::open(units::kFile19, name, io::Status::Old);
    io::Text key(40);
    const io::Rd r = io::try_read(units::kFile19, "(a)", key);
    io::close(units::kFile19);
    if (r != io::Rd::Ok || key.blank())
        tvr::S_ARRET("### D2: Le fichier file_19 est vide !", tvr::names::kSharedFailed);
    return std::string(key.trimmed());
}

}  // namespace d2
