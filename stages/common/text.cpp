/*
 * Measures, fills and compares blank-padded text. Assigning and writing at a column cut their
 * input to the space there is and never resize the string, so the declared length holds. The
 * variants for source text convert it to Windows-1252 first and then use the byte versions, so
 * lengths count code page bytes.
 */
#include "text.h"

#include <algorithm>
#include <cstring>

#include "platform/cp1252.h"

namespace io {

std::size_t len_before_blanks(std::string_view value, int run) {
    if (run < 1) run = 1;
    std::size_t n = value.size();
    std::size_t r = static_cast<std::size_t>(run);
    for (std::size_t i = 0; i < n; ++i) {
        if (value[i] != ' ') continue;
        std::size_t k = i;
        while (k < n && value[k] == ' ' && k - i < r) ++k;
        // A run reaching the end of the value counts as a run of blanks, as
        // the padding that follows it would make it one.
        if (k - i >= r || k == n) return i;
        // The run was too short to end the value; the loop's increment goes on from k, the first
        // character after it.
        i = k - 1;
    }
    return n;
}

std::string_view trim_right(std::string_view value) {
    std::size_t n = value.size();
    while (n > 0 && value[n - 1] == ' ') --n;
    return value.substr(0, n);
}

void Text::assign(std::string_view bytes) {
    std::size_t n = std::min(bytes.size(), s_.size());
    // memmove, because bytes may be a view into this same text, such as cols returns.
    if (n) std::memmove(s_.data(), bytes.data(), n);
    std::fill(s_.begin() + static_cast<std::ptrdiff_t>(n), s_.end(), ' ');
}

void Text::assign_source(std::string_view utf8) { assign(cp1252::from_source(utf8)); }

std::string_view Text::cols(std::size_t first, std::size_t last) const {
    if (first < 1) first = 1;
    if (last > s_.size()) last = s_.size();
    if (first > last) return {};
    return std::string_view(s_).substr(first - 1, last - first + 1);
}

// Columns outside the written part keep their contents, and a first column outside the text writes
// nothing.
void Text::put(std::size_t first, std::string_view bytes) {
    if (first < 1 || first > s_.size()) return;
    std::size_t n = std::min(bytes.size(), s_.size() - (first - 1));
    std::memmove(s_.data() + first - 1, bytes.data(), n);
}

int Text::compare(std::string_view other) const {
    std::string_view a = s_;
    std::size_t n = std::max(a.size(), other.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared unsigned, so that a byte such as 0xE9 sorts after the ASCII letters also where
        // char is signed.
        auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        auto cb = static_cast<unsigned char>(i < other.size() ? other[i] : ' ');
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

int Text::compare_source(std::string_view utf8) const { return compare(cp1252::from_source(utf8)); }

}  // namespace io
