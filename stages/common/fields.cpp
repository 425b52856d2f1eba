/*
 * Writes numbers into character columns of a given width and reads them back, in the manner of
 * Fortran formats. The put functions build their digits in a local buffer or string and hand them
 * to right, which pads with blanks on the left or, when the text is too long, fills the column
 * with asterisks. No terminating null is written, so the caller supplies exactly w writable
 * characters. free_real returns a string instead, and shares fixed_digits with put_fixed. The
 * parse functions skip blanks and tabs, return false on a malformed field and set v only when they
 * succeed. No state is kept between calls.
 */
#include "fields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace io::detail {
namespace {

void stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

// Right-aligns the n bytes of s in w columns.
void right(char* out, int w, const char* s, int n) {
    // A cut number would read as a wrong value, so one that does not fit gives a column of
    // asterisks: 1234 in 3 columns is "***".
    if (n > w) {
        stars(out, w);
        return;
    }
    std::memset(out, ' ', static_cast<std::size_t>(w - n));
    std::memcpy(out + (w - n), s, static_cast<std::size_t>(n));
}

// True means the column has been filled and the caller must return at once; the digit code after
// it works on finite values only.
bool non_finite(char* out, int w, double v) {
    if (std::isfinite(v)) return false;
    const char* s = std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
    right(out, w, s, static_cast<int>(std::strlen(s)));
    return true;
}

// Adds one unit to the last digit of a decimal text (with its point).
void bump_last_digit(std::string& s) {
    int k = static_cast<int>(s.size()) - 1;
    for (; k >= 0; --k) {
        if (s[k] == '.') continue;
        if (s[k] == '9') {
            s[k] = '0';
            continue;
        }
        ++s[k];
        return;
    }
    // Reached only when every digit was a 9: "9.99" has become "0.00" and now turns into "10.00",
    // one character longer.
    s.insert(s.begin(), '1');
}

// |v| with d decimals, rounded half away from zero on the exact binary value.
std::string fixed_digits(double a, int d) {
    char buf[512];
    if (a >= 1e40) {  // far beyond any field: the exact tie test is moot
        auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, d);
        return std::string(buf, r.ptr);
    }
    // With enough extra digits a tie shows as a 5 followed by zeros only.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, d + 1 + 30);
    std::string s(buf, r.ptr);
    std::size_t point = s.find('.');
    // With d 0 the point is dropped too, as to_chars does in the branch above, and put_fixed adds
    // it back.
    std::string kept = s.substr(0, point + (d > 0 ? 1 + d : 0));
    // The first dropped digit decides alone: 0.125 with d 2 gives "0.13", while 2.675, stored
    // slightly below its decimal value, shows a 4 here and gives "2.67".
    char next = s[point + 1 + d];
    // The digits are those of the exact value, so a 5 next is half or more:
    // rounded away from zero.
    if (next >= '5') bump_last_digit(kept);
    return kept;
}

}  // namespace

// min_digits pads with zeros and does not count the sign: -7 with 3 gives "-007". A negative
// min_digits stands for 1. With 0, the value 0 has no digit at all and leaves the column blank.
void put_int(char* out, int w, int min_digits, std::int64_t v) {
    char buf[32];
    char* e = buf + sizeof buf;
    char* p = e;
    // Negating in unsigned arithmetic keeps the smallest 64-bit value valid, which has no positive
    // counterpart in the signed type.
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (min_digits < 0) min_digits = 1;
    if (u <= 0xFFFFFFFFu) {
        // The usual values: two digits a step, with 32-bit divisions.
        static constexpr char kPairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        auto s = static_cast<std::uint32_t>(u);
        // Digits are laid down from the end of the buffer: 1205 stores "05", leaves 12, and the
        // step after the loop puts "12" before it.
        while (s >= 100) {
            const std::uint32_t pair = s % 100;
            s /= 100;
            *--p = kPairs[2 * pair + 1];
            *--p = kPairs[2 * pair];
        }
        if (s >= 10) {
            *--p = kPairs[2 * s + 1];
            *--p = kPairs[2 * s];
        } else if (s > 0) {
            *--p = static_cast<char>('0' + s);
        }
        // The digits are already written, so the general loop below must find nothing left.
        u = 0;
    }
    while (u > 0) {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    }
    int nd = static_cast<int>(e - p);
    // The cap of 24 digits leaves room in the 32-byte buffer for the sign.
    while (nd < min_digits && nd < 24) {
        *--p = '0';
        ++nd;
    }
    if (v < 0) *--p = '-';
    right(out, w, p, static_cast<int>(e - p));
}

// The value is taken as an unsigned bit pattern, so no sign is ever written. The loop runs at
// least once, which gives 0 its single "0".
void put_hex(char* out, int w, std::uint64_t v) {
    char buf[24];
    char* e = buf + sizeof buf;
    char* p = e;
    do {
        *--p = "0123456789ABCDEF"[v & 15];
        v >>= 4;
    } while (v);
    right(out, w, p, static_cast<int>(e - p));
}

void put_fixed(char* out, int w, int d, double v) {
    if (non_finite(out, w, v)) return;
    std::string s = fixed_digits(std::fabs(v), d);
    if (d == 0) s += '.';
    // Tested on the rounded text, not on v, so that -0.004 with d 2 gives "0.00" without a sign.
    bool zero = s.find_first_not_of("0.") == std::string::npos;
    if (v < 0 && !zero) s.insert(s.begin(), '-');
    // The zero before the point is the first thing to go when room is short.
    if (static_cast<int>(s.size()) > w) {
        // The sign stays in place: "-0.50" in 4 columns becomes "-.50".
        std::size_t z = s[0] == '-' ? 1 : 0;
        if (s.size() > z + 1 && s[z] == '0' && s[z + 1] == '.') s.erase(z, 1);
    }
    right(out, w, s.data(), static_cast<int>(s.size()));
}

// Gives d significant digits after "0.", so the exponent is one more than in scientific notation:
// 1234 with d 4 comes from "1.234e+03" and becomes "0.1234E+04".
void put_exp(char* out, int w, int d, double v) {
    if (non_finite(out, w, v)) return;
    std::string digits;
    int exp10 = 0;
    double a = std::fabs(v);
    if (a == 0) {
        digits.assign(static_cast<std::size_t>(d), '0');
    } else {
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, d - 1);
        std::string s(buf, r.ptr);  // d.ddde+XX
        std::size_t e = s.find('e');
        for (std::size_t k = 0; k < e; ++k)
            if (s[k] != '.') digits += s[k];
        exp10 = std::stoi(s.substr(e + 1)) + 1;
    }
    std::string s;
    if (v < 0 && digits.find_first_not_of('0') != std::string::npos) s += '-';
    s += "0.";
    s += digits;
    int ae = exp10 < 0 ? -exp10 : exp10;
    char eb[16];
    // A three-digit exponent takes the place of the letter E, so the exponent part is four
    // characters wide either way: "E+04" or "+101".
    if (ae <= 99)
        std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', ae);
    else
        std::snprintf(eb, sizeof eb, "%c%03d", exp10 < 0 ? '-' : '+', ae);
    s += eb;
    if (static_cast<int>(s.size()) > w) {
        std::size_t z = s[0] == '-' ? 1 : 0;
        s.erase(z, 1);
    }
    right(out, w, s.data(), static_cast<int>(s.size()));
}

std::string free_real(double v, int digits) {
    if (!std::isfinite(v)) return std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
    double a = std::fabs(v);
    char buf[64];
    if (a == 0) {
        std::string s = "0.";
        s.append(static_cast<std::size_t>(digits - 1), '0');
        return s;
    }
    if (a >= 0.1 && a < std::pow(10.0, digits - 1)) {
        int int_digits = a < 1 ? 0 : static_cast<int>(std::floor(std::log10(a))) + 1;
        int d = digits - int_digits;
        // Just below a power of ten, log10 can round up to the whole number and leave no decimals;
        // one is kept so that the text still has its point.
        if (d < 1) d = 1;
        std::string s = fixed_digits(a, d);
        if (v < 0 && s.find_first_not_of("0.") != std::string::npos) s.insert(s.begin(), '-');
        return s;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    std::string s(buf, r.ptr);
    std::size_t e = s.find('e');
    s[e] = 'E';
    return s;
}

namespace {

// The field without its blanks (blanks in numbers are ignored).
std::size_t squeeze(std::string_view field, char* out, std::size_t cap) {
    std::size_t n = 0;
    for (char c : field) {
        if (c == ' ' || c == '\t') continue;
        // One more than cap tells the caller that the field did not fit.
        if (n == cap) return cap + 1;
        out[n++] = c;
    }
    return n;
}

}  // namespace

// Blanks may stand anywhere, so "1 2" is 12. An empty field or a lone sign reads as 0; a sign
// after the first digit is refused.
bool parse_int(std::string_view field, std::int64_t& v) {
    std::uint64_t u = 0;
    bool neg = false, sign_seen = false, digit_seen = false;
    for (char c : field) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '-' || c == '+') && !sign_seen && !digit_seen) {
            sign_seen = true;
            neg = c == '-';
            continue;
        }
        if (c < '0' || c > '9') return false;
        digit_seen = true;
        u = u * 10 + static_cast<unsigned>(c - '0');
        if (u > (1ull << 62)) return false;
    }
    v = neg ? -static_cast<std::int64_t>(u) : static_cast<std::int64_t>(u);
    return true;
}

// Takes digits of either case and no sign; a blank field reads as 0.
bool parse_hex(std::string_view field, std::int64_t& v) {
    std::uint64_t u = 0;
    for (char c : field) {
        if (c == ' ' || c == '\t') continue;
        int x;
        if (c >= '0' && c <= '9')
            x = c - '0';
        else if (c >= 'A' && c <= 'F')
            x = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            x = c - 'a' + 10;
        else
            return false;
        u = (u << 4) | static_cast<unsigned>(x);
        if (u > (1ull << 60)) return false;
    }
    v = static_cast<std::int64_t>(u);
    return true;
}

// d is the number of implied decimals, used only when the field has no point of its own: with d 2,
// "1234" reads as 12.34 but "1234." as 1234.
bool parse_real(std::string_view field, int d, double& v) {
    char raw[128];
    std::size_t n = squeeze(field, raw, sizeof raw);
    if (n > sizeof raw) return false;
    if (n == 0) {
        v = 0;
        return true;
    }
    // sign, digits with at most one point, then an exponent (E, D, or a bare
    // sign: "1.5-3").
    std::size_t i = 0;
    std::string mant;
    bool neg = false;
    if (raw[i] == '+' || raw[i] == '-') neg = raw[i++] == '-';
    bool point = false, digits = false;
    int frac = 0;
    for (; i < n; ++i) {
        char c = raw[i];
        if (c >= '0' && c <= '9') {
            mant += c;
            digits = true;
            if (point) ++frac;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            // A second point also stops here and is then refused as an exponent, so "1.2.3" fails.
            break;
        }
    }
    // Without a digit, only a lone sign passes, as 0; a lone point or a letter fails.
    if (!digits) return i == n && !point ? (v = 0, true) : false;
    long exp = 0;
    if (i < n) {
        char c = raw[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd')
            ++i;
        else if (c != '+' && c != '-')
            return false;
        bool eneg = false;
        // A bare sign was not stepped over above, so this line reads it as well as the one after a
        // letter.
        if (i < n && (raw[i] == '+' || raw[i] == '-')) eneg = raw[i++] == '-';
        if (i == n) return false;
        for (; i < n; ++i) {
            if (raw[i] < '0' || raw[i] > '9') return false;
            exp = exp * 10 + (raw[i] - '0');
            // Checked at each digit, so a long run of digits cannot overflow exp.
            if (exp > 100000) return false;
        }
        if (eneg) exp = -exp;
    }
    if (!point && d > 0) frac = d;
    // The mantissa goes in as a whole number with the decimals moved into the exponent, so the
    // value is rounded once: "12.5E3" becomes "125e2".
    std::string text = mant + "e" + std::to_string(exp - frac);
    double x = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), x);
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) return false;
    v = neg ? -x : x;
    return true;
}

}  // namespace io::detail
