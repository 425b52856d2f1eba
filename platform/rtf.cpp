#include "rtf.h"

#include "cp1252.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace rtf {

namespace {

// ---------------------------------------------------------------- UTF-8

// The code point at `i` (advancing `i`); a byte that starts no valid
// sequence is taken as Windows-1252, as text from outside may be.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    // A sequence cut off by the end of the text is not read past it: its first byte falls through
    // to the code page below.
    if (len > 0 && i + len <= s.size()) {
        char32_t cp = b0 & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // The least value that needs this length. A smaller one is an overlong form: E0 80 AF
        // would decode to 2F, a slash, and is refused, as are the surrogates, which UTF-8 does not
        // encode.
        const char32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
            i += len;
            return cp;
        }
    }
    // Only the first byte is consumed on failure, so the bytes after it get their own chance to
    // start a sequence. The byte E9 followed by "t" gives "é", then "t".
    ++i;
    return cp1252::to_unicode(b0);
}

// Encodes one code point in the shortest form: E9 is above 7F and below 800, so it becomes C3 (C0
// | 3) and A9 (80 | 29).
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ---------------------------------------------------------------- writer

void append_number(std::string& out, long n) { out += std::to_string(n); }

// Two lower-case digits, high half first, as both \' escapes and picture data need them: the byte
// E9 gives "e9".
void append_hex_byte(std::string& out, unsigned char b) {
    static const char digits[] = "0123456789abcdef";
    out += digits[b >> 4];
    out += digits[b & 15];
}

void append_unicode_escape(std::string& out, char32_t unit) {
    out += "\\u";
    append_number(out, static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)));
    out += '?';
}

// Text of a run, of a font name: escapes for the three special characters,
// control words for tab, line break and no-break space.
void append_text(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = next_code_point(utf8, i);
        switch (cp) {
            case '\\':
                out += "\\\\";
                continue;
            case '{':
                out += "\\{";
                continue;
            case '}':
                out += "\\}";
                continue;
            case '\t':
                out += "\\tab ";
                continue;
            case '\n':
                out += "\\line ";
                continue;
            case 0xA0:
                out += "\\~";
                continue;
            default:
                break;
        }
        // This also drops "\r", so a CR LF pair in the text gives one \line.
        if (cp < 0x20) continue;  // other controls have no place in a document
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        const int byte = cp1252::from_unicode(cp);
        // The five holes of the code page decode to C1 controls: write those as
        // \u too, so that a reader never sees an unassigned byte.
        if (byte >= 0x80 && !(cp >= 0x80 && cp < 0xA0)) {
            out += "\\'";
            append_hex_byte(out, static_cast<unsigned char>(byte));
        } else if (cp > 0xFFFF) {
            const char32_t v = cp - 0x10000;
            append_unicode_escape(out, 0xD800 + (v >> 10));
            append_unicode_escape(out, 0xDC00 + (v & 0x3FF));
        } else {
            append_unicode_escape(out, cp);
        }
    }
}

const char* alignment_word(Alignment a) {
    switch (a) {
        case Alignment::Centre:
            return "\\qc";
        case Alignment::Right:
            return "\\qr";
        case Alignment::Justify:
            return "\\qj";
        case Alignment::Left:
            break;
    }
    return "\\ql";
}

// Writes a picture as a group of its own: kind, size in pixels, size wanted on the page in twips,
// then the data in hexadecimal. A wanted size of 0 or less is derived from the pixels, so 200
// pixels give 3000 twips.
void append_picture(std::string& out, const Picture& p) {
    out += p.kind == Picture::Kind::Jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    out += "\\picw";
    append_number(out, p.width);
    out += "\\pich";
    append_number(out, p.height);
    // 96 pixels to the inch, 1440 twips to the inch.
    out += "\\picwgoal";
    append_number(out, p.goal_width > 0 ? p.goal_width : p.width * 15);
    out += "\\pichgoal";
    append_number(out, p.goal_height > 0 ? p.goal_height : p.height * 15);
    // The line end also closes the number of \pichgoal: the first hexadecimal digits would
    // otherwise be read as more digits of it.
    out += "\r\n";
    std::size_t col = 0;
    for (unsigned char b : p.data) {
        append_hex_byte(out, b);
        // A line break after 64 bytes (128 digits) keeps the lines short; Reader passes over line
        // ends, so they never reach the picture's data.
        if (++col == 64) {
            out += "\r\n";
            col = 0;
        }
    }
    out += "}";
}

// Paragraph properties of a paragraph's start.
void append_paragraph_start(std::string& out, const ParagraphFormat& format) {
    // \pard puts the paragraph properties back to their defaults, which is why an indent of 0 can
    // be left out below: nothing carries over from the paragraph before.
    out += "\\pard";
    out += alignment_word(format.alignment);
    if (format.first != 0) {
        out += "\\fi";
        append_number(out, format.first);
    }
    if (format.left != 0) {
        out += "\\li";
        append_number(out, format.left);
    }
    if (format.right != 0) {
        out += "\\ri";
        append_number(out, format.right);
    }
    // The space ends the last control word and is not text. Without it, a run starting with a
    // letter or a digit would be read as part of that word.
    out += ' ';
}

// The runs of one paragraph, each format written where it changes. A font
// index below 0 leaves the document's default font, a colour index of 0 the
// automatic colour.
template <class FontIndex, class ColourIndex>
void append_runs(std::string& out, const std::vector<Run>& runs, const CharFormat*& last, FontIndex& font_index,
                 ColourIndex& colour_index) {
    for (const Run& run : runs) {
        // `last` points into the caller's runs, which must stay in place while the paragraphs are
        // written. It is carried from one paragraph to the next, since \pard leaves the character
        // format alone, and starts null so that the first run always states its format.
        if (!last || !(*last == run.format)) {
            const CharFormat& f = run.format;
            // \plain clears the character format first, so only what is switched on needs writing:
            // no \b0 or \i0 is ever needed.
            out += "\\plain";
            const int font = font_index(f.font);
            if (font >= 0) {
                out += "\\f";
                append_number(out, font);
            }
            out += "\\fs";
            // \fs counts half points: 10.5 points are written \fs21. The floor of 1 keeps a zero
            // or negative size from producing a meaningless \fs.
            append_number(out, std::max(1L, std::lround(f.size * 2)));
            if (f.colour) {
                const int colour = colour_index(f.colour);
                if (colour > 0) {
                    out += "\\cf";
                    append_number(out, colour);
                }
            }
            if (f.bold) out += "\\b";
            if (f.italic) out += "\\i";
            if (f.underline) out += "\\ul";
            out += ' ';
            last = &run.format;
        }
        // A run that has both a picture and text shows the picture first.
        if (run.picture) append_picture(out, *run.picture);
        append_text(out, run.text);
    }
}

// Paragraphs, each ended by \par. With `continues`, the first one goes on
// with the paragraph that precedes it (`ends_open`: left open there): its
// runs join that paragraph, and when it holds none it only ends that one.
template <class FontIndex, class ColourIndex>
void append_paragraphs(std::string& out, const std::vector<Paragraph>& paragraphs, bool continues,
                       FontIndex& font_index, ColourIndex& colour_index, bool ends_open = false) {
    // Null also when appending, so the first new run begins with \plain and takes nothing from the
    // format in force at the end of the old text.
    const CharFormat* last = nullptr;
    for (std::size_t k = 0; k < paragraphs.size(); ++k) {
        const Paragraph& para = paragraphs[k];
        if (k == 0 && continues) {
            if (para.runs.empty()) {
                // With text left open and more paragraphs to come, this \par closes the old
                // paragraph. A single empty paragraph writes nothing, and neither does an empty
                // first one when the old text already ended with its own \par.
                if (ends_open && paragraphs.size() > 1) out += "\\par\r\n";
                continue;
            }
            // Joining an open paragraph writes no \pard, which would reset the alignment and
            // indents of the text already there.
            if (!ends_open) append_paragraph_start(out, para.format);
        } else {
            append_paragraph_start(out, para.format);
        }
        append_runs(out, para.runs, last, font_index, colour_index);
        out += "\\par\r\n";
    }
}

}  // namespace

// Accepts a UTF-8 byte order mark and blanks before the opening "{\rtf". Nothing but those may
// precede it, so read() and append() can take the first "{" of the bytes as the start of the
// document.
bool looks_like_rtf(std::string_view bytes) {
    std::size_t i = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

// Builds the whole file in memory. The palette's colours keep their order and come first, so
// palette entry 0 is always \cf1, whether the text uses it or not.
std::string write(const Document& document, const std::vector<Colour>& palette) {
    // The tables of fonts and colours, in order of first use after the
    // palette.
    std::vector<std::string> fonts;
    std::vector<Colour> colours = palette;
    // Returns the position of a font in the table, adding it at the end when new. Names are
    // compared exactly, so two spellings of one font make two entries.
    auto font_index = [&](const std::string& name) {
        auto it = std::find(fonts.begin(), fonts.end(), name);
        if (it != fonts.end()) return static_cast<int>(it - fonts.begin());
        fonts.push_back(name);
        return static_cast<int>(fonts.size() - 1);
    };
    auto colour_index = [&](const std::optional<Colour>& c) {
        if (!c) return 0;  // the automatic colour, entry 0 of the table
        auto it = std::find(colours.begin(), colours.end(), *c);
        // Entry 0 of the written table is the empty one before the first ";", so positions are
        // shifted by one. With a palette of two colours, the second is \cf2 and the first new
        // colour becomes \cf3.
        if (it != colours.end()) return static_cast<int>(it - colours.begin()) + 1;
        colours.push_back(*c);
        return static_cast<int>(colours.size());
    };

    // The body has to be rendered before the header: the two lambdas fill `fonts` and `colours`
    // while the runs are written, and the tables are only complete afterwards.
    std::string body;
    append_paragraphs(body, document.paragraphs, false, font_index, colour_index);

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
    // \deff0 refers to font 0, so a document without runs still gets one entry, the default font
    // of CharFormat.
    if (fonts.empty()) fonts.push_back(CharFormat{}.font);
    for (std::size_t k = 0; k < fonts.size(); ++k) {
        out += "{\\f";
        append_number(out, static_cast<long>(k));
        out += "\\fnil\\fcharset0 ";
        append_text(out, fonts[k]);
        out += ";}";
    }
    out += "}\r\n{\\colortbl;";
    for (const Colour& c : colours) {
        out += "\\red";
        append_number(out, c.red);
        out += "\\green";
        append_number(out, c.green);
        out += "\\blue";
        append_number(out, c.blue);
        out += ';';
    }
    out += "}\r\n\\viewkind4\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

// ---------------------------------------------------------------- reader

namespace {

// What the text of a group is for. It decides whether a character becomes document text, a font
// name, a colour separator or a picture digit, or is dropped.
enum class Destination { Text, Skip, FontTable, ColourTable, Picture };

// Character format as the control words state it, with table numbers still unresolved;
// char_format() turns it into a CharFormat. The initial values are those that \plain restores: 24
// half points are 12 points.
struct ReaderFormat {
    int font = -1;  // -1: the default font
    int half_points = 24;
    int colour = 0;
    bool bold = false, italic = false, underline = false;
};

struct GroupState {
    Destination dest = Destination::Text;
    ReaderFormat chars;
    ParagraphFormat para;
    int uc = 1;
};

// A picture being read. `known` is set by \pngblip or \jpegblip; a picture of another kind is read
// but not kept. The scales are percentages applied to the wanted size once the group closes.
struct PictureBuilder {
    bool known = false;
    Picture picture;
    int scale_x = 100, scale_y = 100;
    int hex_high = -1;  // the first digit of a byte being read
    int depth = 0;      // group depth of the \pict group
};

// Reads one document in one pass, and run() is to be called once: it moves the document out. It
// holds a view, so the bytes must outlive it. Damaged input does not stop it: unknown words are
// passed over, and what was read before a cut is kept.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    Document run() {
        // The bottom state stands outside the document, so the document's own brace makes the
        // stack two deep. Coming back to one means that this brace has closed; what follows it is
        // not read.
        stack_.push_back(GroupState{});
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '{') {
                ++pos_;
                stack_.push_back(stack_.back());
                ignorable_ = false;
                skip_pending_ = 0;
            } else if (c == '}') {
                ++pos_;
                if (stack_.size() <= 1) continue;  // a stray closing brace
                close_group();
                if (stack_.size() == 1) {  // the end of the document
                    closing_ = pos_ - 1;
                    break;
                }
            } else if (c == '\\') {
                ++pos_;
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
            } else {
                ++pos_;
                character(static_cast<unsigned char>(c));
            }
        }
        // Taken before end_paragraph() empties current_: append() must know whether the last
        // paragraph had its own \par.
        ends_open_ = !current_.runs.empty();
        // The bottom state is not a group of the file, hence the minus one. A document that closed
        // properly reports 0.
        open_groups_ = closing_ == std::string_view::npos && !stack_.empty() ? stack_.size() - 1 : 0;
        // A document cut short: keep what was read.
        if (!current_.runs.empty()) end_paragraph();
        return std::move(doc_);
    }

    // After run(): where the document's closing brace stands (npos when it
    // is cut short, `open_groups` groups then left open), whether its last
    // paragraph is left open (text after its last paragraph end), and its
    // tables.
    std::size_t closing() const { return closing_; }
    std::size_t open_groups() const { return open_groups_; }
    bool ends_open() const { return ends_open_; }
    const std::map<int, std::string>& fonts() const { return fonts_; }
    const std::vector<std::optional<Colour>>& colours() const { return colours_; }

private:
    GroupState& state() { return stack_.back(); }

    void close_group() {
        const Destination dest = stack_.back().dest;
        // A group nested inside \pict inherits the Picture destination. The depth test lets only
        // the closing brace of the \pict group itself finish the picture.
        if (dest == Destination::Picture && picture_ && picture_->depth == static_cast<int>(stack_.size())) {
            finish_picture();
        }
        if (dest == Destination::FontTable && font_number_ >= 0 && !font_name_.empty()) {
            // An entry "\f1 Name" closed without its ";".
            fonts_[font_number_] = trim(font_name_);
            // Cleared so that the enclosing table group, closing next, does not store the same
            // name again.
            font_name_.clear();
        }
        stack_.pop_back();
        skip_pending_ = 0;
    }

    static std::string trim(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        std::size_t k = 0;
        while (k < s.size() && s[k] == ' ') ++k;
        return s.substr(k);
    }

    // A control word or symbol, after its backslash.
    void control() {
        if (pos_ >= s_.size()) return;
        const char c = s_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            symbol(c);
            return;
        }
        std::size_t start = pos_;
        // Only letters make up a word, at most 32 of them, so in \fs24 the word is "fs" and the
        // number 24.
        while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_])) && pos_ - start < 32)
            ++pos_;
        const std::string_view word = s_.substr(start, pos_ - start);
        bool has_param = false;
        long param = 0;
        if (pos_ < s_.size() && (s_[pos_] == '-' || std::isdigit(static_cast<unsigned char>(s_[pos_])))) {
            bool negative = s_[pos_] == '-';
            if (negative) ++pos_;
            std::size_t digits = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
                // Digits after the tenth are consumed but not added, which bounds the sum; the
                // clamp then brings it into the range of a 32-bit number.
                if (digits < 10) param = param * 10 + (s_[pos_] - '0');
                ++digits;
                ++pos_;
            }
            param = std::clamp(param, -2147483647L, 2147483647L);
            if (negative) param = -param;
            // A lone "-" with no digit after it counts as no number.
            has_param = digits > 0;
        }
        // One space after a control word belongs to the word. A second one is text.
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        // Handled before the skip test and whatever the destination: the raw bytes after \bin may
        // hold braces and backslashes, and reading them as RTF would upset the groups.
        if (word == "bin") {
            binary(has_param ? param : 0);
            return;
        }
        if (skip_pending_ > 0) {
            // A control word stands for one of the characters after \u.
            --skip_pending_;
            return;
        }
        word_(word, has_param, param);
    }

    void symbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                character(static_cast<unsigned char>(c), true);
                return;
            case '~':
                // \~ is the no-break space and \_ the no-break hyphen.
                code_point(0xA0);
                return;
            case '_':
                code_point(0x2011);
                return;
            case '-':
                return;  // an optional hyphen
            case '*':
                // Only a mark: the next control word decides in word_() whether the group is
                // skipped.
                ignorable_ = true;
                return;
            case '\r':
            case '\n':
                // A backslash at the end of a line means the same as \par.
                word_("par", false, 0);
                return;
            case '\'': {
                // Fewer than two bytes are left: the escape is cut off, and reading ends here.
                if (pos_ + 2 > s_.size()) {
                    pos_ = s_.size();
                    return;
                }
                int value = 0;
                auto r = std::from_chars(s_.data() + pos_, s_.data() + pos_ + 2, value, 16);
                pos_ += 2;
                // Both digits must have been used. \'4z gives no character, yet its two bytes are
                // consumed.
                if (r.ec != std::errc() || r.ptr != s_.data() + pos_) return;
                if (skip_pending_ > 0) {
                    --skip_pending_;
                    return;
                }
                if (state().dest == Destination::FontTable) {
                    append_utf8(font_name_, cp1252::to_unicode(static_cast<unsigned char>(value)));
                    return;
                }
                code_point(cp1252::to_unicode(static_cast<unsigned char>(value)));
                return;
            }
            default:
                return;
        }
    }

    // A byte of text (or an escaped \ { }).
    void character(unsigned char c, bool escaped = false) {
        if (skip_pending_ > 0) {
            --skip_pending_;
            return;
        }
        GroupState& st = state();
        switch (st.dest) {
            case Destination::Skip:
                return;
            case Destination::Picture:
                if (!escaped) hex_digit(c);
                return;
            case Destination::ColourTable:
                if (c == ';') {
                    // A ";" closes an entry; without any component it is the automatic colour.
                    // "{\colortbl;\red255\green0\blue0;}" gives no colour at 0 and red at 1, so
                    // \cf1 is red.
                    colours_.push_back(colour_set_ ? std::optional<Colour>(colour_) : std::nullopt);
                    colour_ = Colour{};
                    colour_set_ = false;
                }
                return;
            case Destination::FontTable:
                if (c == ';' && !escaped) {
                    // The name is stored under the number given by the last \f, and a ";" before
                    // any \f stores nothing.
                    if (font_number_ >= 0) fonts_[font_number_] = trim(font_name_);
                    font_name_.clear();
                } else {
                    append_utf8(font_name_, c < 0x80 ? c : cp1252::to_unicode(c));
                }
                return;
            case Destination::Text:
                break;
        }
        // Bytes above 0x7F are not RTF, but some writers leave them: take them
        // as the code page of the document.
        code_point(c < 0x80 ? c : cp1252::to_unicode(c));
    }

    void code_point(char32_t cp) {
        if (state().dest == Destination::FontTable) {
            append_utf8(font_name_, cp);
            return;
        }
        if (state().dest != Destination::Text) return;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // The first half of a pair is held until the second comes. The "?" between the two
            // escapes is dropped in character() and does not disturb it.
            high_surrogate_ = cp;
            return;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // A second half without its first is ignored. For D83D and DE00 the sum is 10000 +
            // F400 + 200 = 1F600, the reverse of the split in append_text().
            if (high_surrogate_ == 0) return;
            cp = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (cp - 0xDC00);
        }
        high_surrogate_ = 0;
        append_utf8(run_for(state().chars).text, cp);
    }

    // The run that text of this format goes to: the last one when it has the
    // same format and is no picture, else a new one.
    Run& run_for(const ReaderFormat& f) {
        // The numbers are resolved when the text is met, so a font or colour counts only if its
        // table came earlier in the file. Comparing resolved formats also joins neighbours that
        // differ only in their numbers.
        CharFormat cf = char_format(f);
        if (current_.runs.empty() || current_.runs.back().picture || !(current_.runs.back().format == cf)) {
            current_.runs.push_back(Run{{}, std::move(cf), std::nullopt});
        }
        return current_.runs.back();
    }

    CharFormat char_format(const ReaderFormat& f) const {
        CharFormat cf;
        // A font number missing from the table leaves the default font of CharFormat; likewise, a
        // colour number outside the table leaves the automatic colour.
        const int font = f.font >= 0 ? f.font : default_font_;
        auto it = fonts_.find(font);
        if (it != fonts_.end()) cf.font = it->second;
        // Half points to points: 21 gives 10.5.
        cf.size = std::max(1, f.half_points) / 2.0;
        if (f.colour >= 0 && f.colour < static_cast<int>(colours_.size())) cf.colour = colours_[f.colour];
        cf.bold = f.bold;
        cf.italic = f.italic;
        cf.underline = f.underline;
        return cf;
    }

    void end_paragraph() {
        // The format in force at the \par applies to the whole paragraph, not the one at its first
        // character.
        current_.format = state().para;
        doc_.paragraphs.push_back(std::move(current_));
        current_ = Paragraph{};
    }

    void binary(long n) {
        // The announced length is held between 0 and what is left, so a false one cannot carry
        // pos_ past the end.
        n = std::max(0L, std::min<long>(n, static_cast<long>(s_.size() - pos_)));
        if (state().dest == Destination::Picture && picture_)
            picture_->picture.data.append(s_.substr(pos_, n));
        pos_ += n;
    }

    void hex_digit(unsigned char c) {
        if (!picture_) return;
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        // Anything that is no hexadecimal digit, such as a blank, is passed over without losing
        // the half byte already read.
        if (v < 0) return;
        if (picture_->hex_high < 0) {
            picture_->hex_high = v;
        } else {
            picture_->picture.data += static_cast<char>(picture_->hex_high * 16 + v);
            picture_->hex_high = -1;
        }
    }

    void finish_picture() {
        PictureBuilder& b = *picture_;
        // A picture without data or of an unknown kind leaves no run behind.
        if (b.known && !b.picture.data.empty()) {
            Picture p = std::move(b.picture);
            // A missing wanted size comes from the pixels at 15 twips each, then the scale
            // applies: 200 pixels give 3000 twips, and \picscalex50 makes that 1500.
            if (p.goal_width <= 0) p.goal_width = p.width * 15;
            if (p.goal_height <= 0) p.goal_height = p.height * 15;
            p.goal_width = static_cast<int>(static_cast<long long>(p.goal_width) * b.scale_x / 100);
            p.goal_height = static_cast<int>(static_cast<long long>(p.goal_height) * b.scale_y / 100);
            // The picture belongs to the text of the group that holds \pict.
            const ReaderFormat& f = stack_.size() >= 2 ? stack_[stack_.size() - 2].chars : state().chars;
            // The run has no text. run_for() never adds to a run with a picture, so the text that
            // follows starts a new one.
            current_.runs.push_back(Run{{}, char_format(f), std::move(p)});
        }
        picture_.reset();
    }

    void word_(std::string_view w, bool has_param, long param) {
        GroupState& st = state();
        // The mark of \* holds for one word only, so it is read and cleared before anything can
        // return.
        const bool ignorable = ignorable_;
        ignorable_ = false;

        // Destinations.
        if (w == "fonttbl") {
            st.dest = Destination::FontTable;
            return;
        }
        if (w == "colortbl") {
            st.dest = Destination::ColourTable;
            return;
        }
        if (w == "pict") {
            // A picture in a skipped group, such as a header, stays skipped.
            if (st.dest == Destination::Skip) return;
            st.dest = Destination::Picture;
            picture_.emplace();
            picture_->depth = static_cast<int>(stack_.size());
            return;
        }
        // Tested before `ignorable`: \shppict is normally written {\*\shppict ...}, and the
        // picture inside would be lost with the group. Its twin \nonshppict holds the same picture
        // for older readers and is skipped below, so that it is not read twice.
        if (w == "shppict" || w == "fldrslt") return;  // holds what is shown
        if (w == "stylesheet" || w == "info" || w == "header" || w == "footer" || w == "headerl" ||
            w == "headerr" || w == "headerf" || w == "footerl" || w == "footerr" || w == "footerf" ||
            w == "nonshppict" || w == "fldinst" || w == "pntxta" || w == "pntxtb" || w == "footnote" ||
            w == "annotation" || w == "object" || w == "xe" || w == "tc" || ignorable) {
            // Inner groups copy this destination at their opening brace. The braces are still
            // counted, so the end of the skipped part is found.
            st.dest = Destination::Skip;
            return;
        }

        if (st.dest == Destination::FontTable) {
            if (w == "f" && has_param) {
                // The number stays in font_number_ until the next \f, as the name arrives
                // afterwards, character by character.
                font_number_ = static_cast<int>(param);
                font_name_.clear();
            } else if (w == "u" && has_param) {
                append_utf8(font_name_, static_cast<char32_t>(param < 0 ? param + 65536 : param));
                skip_pending_ = st.uc;
            }
            return;
        }
        if (st.dest == Destination::ColourTable) {
            // Held to a byte before narrowing, so \red300 gives 255 and not 44.
            const auto v = static_cast<std::uint8_t>(std::clamp(param, 0L, 255L));
            if (w == "red") colour_.red = v, colour_set_ = true;
            if (w == "green") colour_.green = v, colour_set_ = true;
            if (w == "blue") colour_.blue = v, colour_set_ = true;
            return;
        }
        if (st.dest == Destination::Picture) {
            if (!picture_) return;
            Picture& p = picture_->picture;
            const int v = static_cast<int>(std::clamp(param, 0L, 1000000000L));
            if (w == "pngblip") {
                p.kind = Picture::Kind::Png;
                picture_->known = true;
            } else if (w == "jpegblip") {
                p.kind = Picture::Kind::Jpeg;
                picture_->known = true;
            } else if (w == "picw") {
                p.width = v;
            } else if (w == "pich") {
                p.height = v;
            } else if (w == "picwgoal") {
                p.goal_width = v;
            } else if (w == "pichgoal") {
                p.goal_height = v;
            } else if (w == "picscalex") {
                // A scale of 0 would make the picture vanish, so it is raised to 1 percent.
                picture_->scale_x = std::max(1, v);
            } else if (w == "picscaley") {
                picture_->scale_y = std::max(1, v);
            }
            return;
        }
        if (st.dest == Destination::Skip) return;

        // A switch without a number is on: \b and \b1 set bold, \b0 clears it.
        const bool on = !has_param || param != 0;
        if (w == "rtf" || w == "ansi" || w == "ansicpg") return;
        if (w == "deff") {
            default_font_ = static_cast<int>(param);
        } else if (w == "uc") {
            st.uc = static_cast<int>(std::clamp(param, 0L, 10L));
        } else if (w == "u") {
            // Undoes the signed writing: -1279 + 65536 = 64257, which is FB01.
            code_point(static_cast<char32_t>(param < 0 ? param + 65536 : param & 0xFFFF));
            skip_pending_ = st.uc;
        } else if (w == "par" || w == "row") {
            // A table row becomes one paragraph, and \cell below puts a tab after each of its
            // cells.
            end_paragraph();
        } else if (w == "line") {
            // A line break stays inside the run as "\n", which append_text() writes back as \line.
            code_point('\n');
        } else if (w == "tab" || w == "cell") {
            code_point('\t');
        } else if (w == "emdash") {
            code_point(0x2014);
        } else if (w == "endash") {
            code_point(0x2013);
        } else if (w == "lquote") {
            code_point(0x2018);
        } else if (w == "rquote") {
            code_point(0x2019);
        } else if (w == "ldblquote") {
            code_point(0x201C);
        } else if (w == "rdblquote") {
            code_point(0x201D);
        } else if (w == "bullet") {
            code_point(0x2022);
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            code_point(' ');
        } else if (w == "plain") {
            st.chars = ReaderFormat{};
        } else if (w == "b") {
            st.chars.bold = on;
        } else if (w == "i") {
            st.chars.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth" ||
                   w == "ulwave") {
            st.chars.underline = on;
        } else if (w == "ulnone") {
            st.chars.underline = false;
        } else if (w == "f") {
            st.chars.font = static_cast<int>(param);
        } else if (w == "fs") {
            // At least one half point, so \fs0 cannot give a size of zero.
            st.chars.half_points = static_cast<int>(std::clamp(param, 1L, 32767L));
        } else if (w == "cf") {
            st.chars.colour = static_cast<int>(std::clamp(param, 0L, 65535L));
        } else if (w == "pard") {
            st.para = ParagraphFormat{};
        } else if (w == "ql") {
            st.para.alignment = Alignment::Left;
        } else if (w == "qc") {
            st.para.alignment = Alignment::Centre;
        } else if (w == "qr") {
            st.para.alignment = Alignment::Right;
        } else if (w == "qj") {
            st.para.alignment = Alignment::Justify;
        } else if (w == "fi") {
            st.para.first = static_cast<int>(param);
        } else if (w == "li" || w == "lin") {
            st.para.left = static_cast<int>(param);
        } else if (w == "ri" || w == "rin") {
            st.para.right = static_cast<int>(param);
        }
    }

    // Positions, closing_ included, count from the start of this view, which is the document's
    // opening brace and not necessarily the first byte of the file.
    std::string_view s_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    Document doc_;
    Paragraph current_;
    // Keyed by the number that the file gives, as these may leave gaps or come in any order.
    std::map<int, std::string> fonts_;
    int default_font_ = 0;
    int font_number_ = -1;
    std::string font_name_;
    std::vector<std::optional<Colour>> colours_;  // entry k is \cfk; none: automatic
    Colour colour_;
    bool colour_set_ = false;
    std::optional<PictureBuilder> picture_;
    bool ignorable_ = false;
    int skip_pending_ = 0;
    char32_t high_surrogate_ = 0;
    std::size_t closing_ = std::string_view::npos;
    std::size_t open_groups_ = 0;
    bool ends_open_ = false;
};

}  // namespace

// Nothing is returned only when the bytes do not start as RTF; a document cut short still gives
// the paragraphs read so far.
std::optional<Document> read(std::string_view bytes) {
    if (!looks_like_rtf(bytes)) return std::nullopt;
    std::size_t start = bytes.find('{');
    return Reader(bytes.substr(start)).run();
}

// Copies the old bytes unchanged and inserts the new paragraphs just before the closing brace, so
// whatever Reader does not understand stays in the file. Pictures are carried whole, needing no
// table.
std::optional<std::string> append(std::string_view bytes, const Document& added) {
    if (!looks_like_rtf(bytes)) return std::nullopt;
    const std::size_t start = bytes.find('{');
    Reader reader(bytes.substr(start));
    // The document returned is not needed: the run is made for the tables, the closing brace and
    // the state of the last paragraph.
    reader.run();
    // The new text can only name what the document's tables hold: a font
    // of the same name, else the document's default one; a colour of the
    // table, else the automatic one.
    auto font_index = [&reader](const std::string& name) {
        // Case is ignored here, unlike in write(). The map is in order of number, so the lowest
        // matching one wins.
        for (const auto& [number, font] : reader.fonts()) {
            if (font.size() == name.size() &&
                std::equal(font.begin(), font.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                }))
                return number;
        }
        return -1;
    };
    auto colour_index = [&reader](const std::optional<Colour>& c) {
        const auto& table = reader.colours();
        // Entry k of the table read is \cfk itself, automatic entry included, so there is no shift
        // by one as in write(). Without a colour the loop does not run and 0 is returned.
        for (std::size_t k = 0; c && k < table.size(); ++k)
            if (table[k] && *table[k] == *c) return static_cast<int>(k);
        return 0;
    };
    std::string out;
    std::string_view tail = "}\r\n";
    if (reader.closing() != std::string_view::npos) {
        // closing() counts from the opening brace, hence the added `start`. The tail keeps the
        // closing brace and whatever followed it.
        out.assign(bytes.substr(0, start + reader.closing()));
        tail = bytes.substr(start + reader.closing());
    } else {
        // Cut short: its open groups are closed before the new text.
        out.assign(bytes);
        // The outermost group stays open for the new text and is closed by the tail: with three
        // groups open, two braces are added here.
        out.append(reader.open_groups() > 0 ? reader.open_groups() - 1 : 0, '}');
    }
    // The text's \u escapes are followed by one replacement character.
    out += "\\uc1 ";
    // The old text is continued, so the first new run joins the last paragraph when that one was
    // left open.
    append_paragraphs(out, added.paragraphs, true, font_index, colour_index, reader.ends_open());
    out += tail;
    return out;
}

// Joins the text of the runs with a "\n" between paragraphs and none after the last. Line breaks
// inside a paragraph are "\n" too, so the two cannot be told apart in the result; a picture adds
// nothing.
std::string plain_text(const Document& document) {
    std::string out;
    for (std::size_t k = 0; k < document.paragraphs.size(); ++k) {
        if (k > 0) out += '\n';
        for (const Run& r : document.paragraphs[k].runs) out += r.text;
    }
    return out;
}

}  // namespace rtf
