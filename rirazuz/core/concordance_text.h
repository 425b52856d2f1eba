// The text of a concordance pane: the styled runs of the concordance engine
// held as one byte string (Windows-1252) with the start of every line and
// of every change of style, so that a pane can show, select and copy any
// part of a text of hundreds of megabytes without laying out the rest.
//
// Lines are those of a rich-text document holding the same runs: a line
// feed (a carriage return, or both, as well) ends a line, and a text that
// ends with a line feed has an empty last line.
#pragma once

#include "concordance.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rirazuz {

class ConcordanceText {
public:
    ConcordanceText();

    void clear();
    void append(std::string_view texte, Couleur couleur = Couleur::Noir, bool gras = false, bool souligne = false);
    void append(const TexteStyle& texte);

    // Every byte, line feeds included.
    std::string_view text() const { return text_.view(); }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.size() == 0; }

    // At least one line, possibly empty.
    std::size_t lineCount() const { return lineStarts_.size(); }
    std::size_t lineStart(std::size_t line) const { return lineStarts_[line]; }
    // The end of the line's text, before its line feed.
    std::size_t lineEnd(std::size_t line) const;
    std::string_view line(std::size_t line) const;
    // The line that holds the position (a line feed belongs to its line).
    std::size_t lineOf(std::size_t position) const;

    // The runs of one style that meet [from, to), cut to it, in order: the
    // text and its style (`Segment::texte` stays empty).
    void forEachRun(std::size_t from, std::size_t to,
                    const std::function<void(std::string_view, const Segment& style)>& f) const;
    // The same span as a styled text.
    TexteStyle slice(std::size_t from, std::size_t to) const;

private:
    // The bytes, grown in place (their pages moved, not copied) where a
    // string would copy the whole text into fresh pages at every doubling.
    class Bytes {
    public:
        Bytes() = default;
        Bytes(const Bytes& other);
        Bytes& operator=(const Bytes& other);
        Bytes(Bytes&& other) noexcept;
        Bytes& operator=(Bytes&& other) noexcept;
        ~Bytes();
        std::string_view view() const { return {data_, size_}; }
        std::size_t size() const { return size_; }
        void clear() { size_ = 0; }
        void append(std::string_view bytes);

    private:
        void reserve(std::size_t capacity);
        void release() noexcept;
        char* data_ = nullptr;
        std::size_t size_ = 0;
        std::size_t capacity_ = 0;
        std::size_t faites_ = 0;  // bytes whose pages are made
        bool mappe_ = false;       // a mapping of its own, else `malloc`
    };

    struct Run {
        std::size_t start = 0;
        std::uint8_t style = 0;
    };
    static std::uint8_t code(Couleur couleur, bool gras, bool souligne);
    static Segment style(std::uint8_t code);
    void appendBytes(std::string_view texte, std::uint8_t style);

    Bytes text_;
    std::vector<std::size_t> lineStarts_;
    std::vector<Run> runs_;  // ascending starts, neighbours of different styles
    bool afterCarriageReturn_ = false;
};

}  // namespace rirazuz
