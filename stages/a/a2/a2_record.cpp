/*
 * Cuts, pads and converts the fixed columns of dictionary records, counting bytes from 1. Parsing
 * takes a line apart with the column and integer readers; formatting rebuilds it from the integer
 * writer and padding. Both share one layout, so a column changed in one must change in the other.
 */
#include "stages/a/a2/a2_record.h"

namespace a2 {

std::string pad(std::string_view s, size_t n) {
    std::string r(s.substr(0, n));
    r.resize(n, ' ');
    return r;
}

int first_blank(std::string_view s) {
    size_t p = s.find(' ');
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int word_length(std::string_view s) {
    int p = first_blank(s);
    return p == 0 ? static_cast<int>(s.size()) : p - 1;
}

bool is_blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string_view trim_right(std::string_view s) {
    size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string_view() : s.substr(0, e + 1);
}

std::string cols(std::string_view line, size_t a, size_t b) {
    std::string r(b - a + 1, ' ');
    // Stops at the end of a short line and leaves the blanks: columns 2 to 5 of "abc" give "bc"
    // and two blanks.
    for (size_t i = a; i <= b && i <= line.size(); ++i) r[i - a] = line[i - 1];
    return r;
}

// Sets the value only on success. Blanks are skipped even between digits, so "1 2" reads as 12.
static bool read_digits(std::string_view field, int base, long& value) {
    long v = 0;
    bool neg = false, sign_allowed = true, any = false;
    for (char c : field) {
        if (c == ' ') continue;
        // One sign at most, and only before the first digit: "+-5" and "5-" both fail.
        if (sign_allowed && (c == '-' || c == '+')) {
            neg = c == '-';
            sign_allowed = false;
            continue;
        }
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = v * base + d;
        sign_allowed = false;
        any = true;
        // Checked after each digit: 2000000000 passes, 2000000001 is refused.
        if (v > 2000000000L) return false;
    }
    (void)any;
    value = neg ? -v : v;
    return true;
}

bool read_int(std::string_view field, long& value) { return read_digits(field, 10, value); }
bool read_hex(std::string_view field, long& value) { return read_digits(field, 16, value); }

static void put_digits(std::string& out, long value, int w, int base) {
    char buf[32];
    int n = 0;
    bool neg = value < 0;
    // Negating as unsigned gives the magnitude even of the lowest long, which has no positive
    // counterpart.
    unsigned long v = neg ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // Digits come out lowest first and are appended in reverse below; the body runs once for zero,
    // giving "0".
    do {
        buf[n++] = "0123456789ABCDEF"[v % base];
        v /= base;
    } while (v != 0);
    if (neg) buf[n++] = '-';
    // The sign counts in the width: -1234 in 4 columns becomes "****".
    if (n > w) {
        out.append(w, '*');
        return;
    }
    out.append(w - n, ' ');
    while (n > 0) out.push_back(buf[--n]);
}

void put_int(std::string& out, long value, int w) { put_digits(out, value, w, 10); }
void put_hex(std::string& out, long value, int w) { put_digits(out, value, w, 16); }

bool parse_dico(std::string_view line, DicoRecord& r) {
    if (!read_int(cols(line, 1, 5), r.number) || !read_int(cols(line, 6, 10), r.frequency)) return false;
    r.type = at(line, 11);
    r.key = at(line, 15);
    r.reduced = cols(line, 17, 36);
    // The 30 columns read are widened to 32; format_dico cuts them back to 30.
    r.raw = pad(cols(line, 37, 66), 32);
    return true;
}

std::string format_dico(const DicoRecord& r) {
    std::string out;
    out.reserve(66);
    put_int(out, r.number, 5);
    put_int(out, r.frequency, 5);
    out.push_back(r.type);
    out.append(3, ' ');
    out.push_back(r.key);
    out.push_back(' ');
    out += pad(r.reduced, 20);
    out += pad(r.raw, 30);
    return out;
}

}  // namespace a2
