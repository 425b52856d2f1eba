// Lines of corpora for the tests that build corpora line by line: the
// editor's check and the stages must take the same lines.
#pragma once

#include <cstddef>
#include <string>

namespace tvr::testing {

// The text with every line end made CR LF.
inline std::string crlf(const std::string& lf) {
    std::string out;
    for (char c : lf) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A starred line of `n` characters before its line end, with no trailing
// blank: "****" and starred words.
inline std::string starred_line(std::size_t n) {
    std::string l = "****";
    while (n - l.size() >= 15) l += " *abcdefghij";
    l += " *" + std::string(n - l.size() - 2, 'x');
    return l;
}

}  // namespace tvr::testing
