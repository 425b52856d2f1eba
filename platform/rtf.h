// A small Rich Text Format reader and writer: the documents that the editor
// saves in rich mode and the archive documents of the viewer. It covers what
// those write and read back: fonts, sizes, colours, bold, italic, underline,
// paragraph alignment and indents, line breaks, tabs, and embedded PNG or
// JPEG pictures. Other RTF (from a word processor) is read as far as these
// go; what lies beyond them (tables, styles, fields' codes) is skipped and
// its visible text kept. Qt-free, so that any program can link it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

struct Colour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Colour&) const = default;
};

struct CharFormat {
    std::string font = "Courier New";  // family name, UTF-8
    double size = 9;                   // points; written in half points
    std::optional<Colour> colour;      // none: the reader's automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const CharFormat&) const = default;
};

enum class Alignment { Left, Centre, Right, Justify };

// Indents in twips (1/20 point), as RTF has them: `left` for every line,
// `first` added to it for the first line (negative for a hanging first
// line), `right` from the right margin.
struct ParagraphFormat {
    Alignment alignment = Alignment::Left;
    int first = 0;
    int left = 0;
    int right = 0;
    bool operator==(const ParagraphFormat&) const = default;
};

struct Picture {
    enum class Kind { Png, Jpeg };
    Kind kind = Kind::Png;
    std::string data;  // the picture file's bytes
    int width = 0;     // its own size in pixels
    int height = 0;
    int goal_width = 0;  // shown size in twips; 0: its own size at 96 dpi
    int goal_height = 0;
    bool operator==(const Picture&) const = default;
};

// A run of text in one format; a picture run holds no text.
struct Run {
    std::string text;  // UTF-8; "\n" is a line break inside the paragraph, "\t" a tab
    CharFormat format;
    std::optional<Picture> picture;
    bool operator==(const Run&) const = default;
};

struct Paragraph {
    ParagraphFormat format;
    std::vector<Run> runs;
    bool operator==(const Paragraph&) const = default;
};

// A document is a list of paragraphs; an empty document has none.
struct Document {
    std::vector<Paragraph> paragraphs;
    bool operator==(const Document&) const = default;
};

// True when the bytes begin (after blanks and line ends) with "{\rtf".
bool looks_like_rtf(std::string_view bytes);

// The document as RTF: 7-bit text, CR LF line ends, characters of
// Windows-1252 as \'hh and the others as \u escapes, so that nothing is lost.
// The colour table begins with `palette`, used or not.
std::string write(const Document& document, const std::vector<Colour>& palette = {});

// The RTF document `bytes` with `added` at its end, written without
// rewriting what the document holds: its bytes up to its closing brace stay
// as they are (another program's headers, tables, fields, page set-up) and
// the new paragraphs go before that brace. The first paragraph of `added`
// goes on with the document's last one (a "\n" appended first ends it).
// Fonts and colours are those of the document's tables: a font it does not
// list is its default font, a colour it does not list the automatic colour.
// A document cut short keeps all its bytes, its open groups closed.
// nullopt when `bytes` is not RTF.
std::optional<std::string> append(std::string_view bytes, const Document& added);

// Reads an RTF document; nullopt when the bytes are not RTF. A damaged file
// (unbalanced braces, cut short) gives what could be read, never a failure.
std::optional<Document> read(std::string_view bytes);

// The text of a document without formats: paragraphs joined by "\n".
std::string plain_text(const Document& document);

}  // namespace rtf
