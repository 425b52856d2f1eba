// Text values of fixed declared length, blank-padded on the right, as the
// stages keep plan lines, names and keys. Contents are Windows-1252 bytes.
//
// Encoding rule shared with the record I/O: a string literal (a const char
// array) is source text in UTF-8 and is converted to Windows-1252 (so
// `t = "éliminé"` stores the byte 0xE9); std::string, std::string_view and
// char pointers are taken as bytes already in the code page.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace io {

// Position (0 = empty) just before the first run of `run` blanks in
// `value`, or its whole length when there is none: the length of the value
// held in a text, counted as the readers of the system count it.
std::size_t len_before_blanks(std::string_view value, int run = 1);

// `value` without its trailing blanks.
std::string_view trim_right(std::string_view value);

class Text {
public:
    Text() = default;
    explicit Text(std::size_t length) : s_(length, ' ') {}
    Text(std::size_t length, std::string_view value) : s_(length, ' ') { assign(value); }
    template <std::size_t N>
    Text(std::size_t length, const char (&literal)[N]) : s_(length, ' ') {
        assign_source(std::string_view(literal, N - 1));
    }

    Text(const Text&) = default;
    Text(Text&&) noexcept = default;
    // Assigning pads a shorter value with blanks and cuts a longer one; the
    // declared length never changes, also when a Text of another length is
    // assigned. Only a Text made without a length takes the other's.
    Text& operator=(const Text& other) {
        if (this != &other) {
            if (s_.empty())
                s_ = other.s_;
            else
                assign(other.s_);
        }
        return *this;
    }
    Text& operator=(Text&& other) noexcept {
        if (this != &other) {
            if (s_.empty() || s_.size() == other.s_.size())
                s_.swap(other.s_);
            else
                assign(other.s_);
        }
        return *this;
    }
    // Assigning values: (A char pointer goes through
    // std::string_view: bytes, not source text.)
    Text& operator=(std::string_view value) {
        assign(value);
        return *this;
    }
    Text& operator=(const std::string& value) {
        assign(value);
        return *this;
    }
    template <std::size_t N>
    Text& operator=(const char (&literal)[N]) {
        assign_source(std::string_view(literal, N - 1));
        return *this;
    }
    void assign(std::string_view bytes);
    void assign_source(std::string_view utf8);  // converted to the code page
    void clear() { s_.assign(s_.size(), ' '); }

    std::size_t size() const { return s_.size(); }  // the declared length
    std::string_view view() const { return s_; }
    operator std::string_view() const { return s_; }
    const std::string& str() const { return s_; }
    char* data() { return s_.data(); }
    const char* data() const { return s_.data(); }

    // 0-based access.
    char& operator[](std::size_t i) { return s_[i]; }
    char operator[](std::size_t i) const { return s_[i]; }
    // 1-based columns, as the layouts count: col(1) is the first character;
    // cols(2, 60) is columns 2 to 60 (cut to the declared length).
    char col(std::size_t c) const { return s_[c - 1]; }
    std::string_view cols(std::size_t first, std::size_t last) const;
    // Writes `bytes` from column `first` on, cut at the declared length.
    void put(std::size_t first, std::string_view bytes);

    // Length of the value: the position before the first run of `run`
    // blanks (1, 2 or 3 as each reader counts).
    std::size_t len_before_blanks(int run = 1) const { return io::len_before_blanks(s_, run); }
    std::string_view value(int run) const { return std::string_view(s_).substr(0, len_before_blanks(run)); }
    std::string_view trimmed() const { return trim_right(s_); }
    bool blank() const { return trimmed().empty(); }

    // Comparison after padding the shorter side with blanks ("A" == "A ").
    int compare(std::string_view other) const;
    friend bool operator==(const Text& a, const Text& b) { return a.compare(b.s_) == 0; }
    friend bool operator==(const Text& a, std::string_view b) { return a.compare(b) == 0; }
    friend bool operator==(const Text& a, const std::string& b) { return a.compare(b) == 0; }
    template <std::size_t N>
    friend bool operator==(const Text& a, const char (&literal)[N]) {
        return a.compare_source(std::string_view(literal, N - 1)) == 0;
    }
    friend std::strong_ordering operator<=>(const Text& a, const Text& b) { return a.compare(b.s_) <=> 0; }

private:
    int compare_source(std::string_view utf8) const;
    std::string s_;
};

}  // namespace io
