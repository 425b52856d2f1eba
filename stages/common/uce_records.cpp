/*
 * Writes, reads and parses records whose text is spread over several lines. No line count is
 * stored: a line filled to its full width means that another follows, so the writer and both
 * readers must agree on the head width and the text per line. The readers join the lines into one
 * UceRecord, whose text the parse functions split into numbers and text, or into a header's key
 * and starred words. class_mark_text forms the mark that parse_uci_header takes off again.
 */
#include "stages/common/uce_records.h"

#include <algorithm>
#include <istream>

#include "stages/common/fields.h"
#include "stages/common/units.h"

namespace tvr {

namespace {

constexpr std::size_t kPerLine = static_cast<std::size_t>(kUceTextPerLine);

// True when a line of a record of this many lines is filled to its full
// width, so that a continuation line follows.
bool line_is_full(std::size_t length, int lines_before, UceLayout layout) {
    // Just the first line carries the head, so its full width is the head plus kPerLine; later
    // lines hold text alone.
    const std::size_t full =
        lines_before == 0 ? static_cast<std::size_t>(uce_head_columns(layout)) + kPerLine : kPerLine;
    return length == full;
}

// Adds a line to a record; true when another line must follow.
bool add_line(UceRecord& record, std::string_view line, UceLayout layout) {
    const bool full = line_is_full(line.size(), record.lines, layout);
    record.line.append(line);
    ++record.lines;
    // A header ends with its line, even when that line happens to have the full width.
    return full && !record.is_header();
}

}  // namespace

// Corpus has a class field more: 4+1+3+1+3+1 = 13 columns against 4+1+3+1 = 9, the blank before
// the text included. Writer and parser both rest on these widths.
int uce_head_columns(UceLayout layout) { return layout == UceLayout::Corpus ? 13 : 9; }

int clamp_uce_score(int score) { return std::clamp(score, kMinUceScore, kMaxUceScore); }

void write_uce_record(int unit, UceLayout layout, int uce, int cls, int score, std::string_view text) {
    // A text that would end exactly at the end of a line gets one blank more,
    // so that a full line always announces a continuation line.
    const bool pad = !text.empty() && text.size() % kPerLine == 0;
    // A text of 2 * kPerLine characters thus gets a third line holding one blank; without it a
    // reader would take the next record's first line as a continuation. An empty text needs no
    // blank, as its line is the head alone.
    const std::size_t length = text.size() + (pad ? 1 : 0);
    // The text's character at i, the added blank included.
    auto copy_text = [&](char* out, std::size_t from, std::size_t n) {
        // On a line that holds just the added blank, from equals text.size() and nothing is
        // copied.
        const std::size_t own = from < text.size() ? std::min(n, text.size() - from) : 0;
        if (own > 0) std::copy_n(text.data() + from, own, out);
        std::fill(out + own, out + n, ' ');
    };
    const std::size_t first = std::min(length, kPerLine);
    const int s = clamp_uce_score(score);
    io::detail::Unit& u = io::detail::unit(unit);
    if (!u.plain_text()) {
        std::string padded_text(text);
        if (pad) padded_text += ' ';
        const std::string_view all = padded_text;
        if (layout == UceLayout::Corpus) {
            io::write(unit, "(I4,2(A,I3),A,A)", uce, " ", cls, " ", s, " ", all.substr(0, first));
        } else {
            io::write(unit, "(I4,A,I3,A,A)", uce, " ", s, " ", all.substr(0, first));
        }
        for (std::size_t at = kPerLine; at < all.size(); at += kPerLine)
            io::write(unit, "(a)", all.substr(at, kPerLine));
        return;
    }
    // A plain file: the fields written straight into its buffer, as the
    // layouts "(I4,2(A,I3),A,A)" and "(I4,A,I3,A,A)" give them.
    const std::size_t head = static_cast<std::size_t>(uce_head_columns(layout));
    char* out = u.record_space(head + first);
    io::detail::put_int(out, 4, -1, uce);
    std::size_t at = 4;
    if (layout == UceLayout::Corpus) {
        out[at++] = ' ';
        io::detail::put_int(out + at, 3, -1, cls);
        at += 3;
    }
    out[at++] = ' ';
    io::detail::put_int(out + at, 3, -1, s);
    at += 3;
    out[at++] = ' ';
    copy_text(out + at, 0, first);
    u.record_done();
    for (std::size_t from = kPerLine; from < length; from += kPerLine) {
        const std::size_t n = std::min(kPerLine, length - from);
        copy_text(u.record_space(n), from, n);
        u.record_done();
    }
}

UceRecordReader::UceRecordReader(std::istream& in, UceLayout layout) : in_(in), layout_(layout) {}

bool UceRecordReader::read_line(std::string& line) {
    line.clear();
    if (!in_.good()) return false;
    std::getline(in_, line);
    // A last line without a line end sets eof too but has characters, so it still counts as read.
    if (in_.bad() || (in_.eof() && line.empty())) return false;
    // Counted before the carriage return is dropped, so that offsets follow the stream: "abc\r\n"
    // moves pos_ by 5, while the line returned has 3 characters.
    pos_ += static_cast<long long>(line.size()) + (in_.eof() ? 0 : 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool UceRecordReader::next(UceRecord& record) {
    record = UceRecord{};
    record.offset = pos_;
    std::string line;
    if (!read_line(line)) return false;
    bool more = add_line(record, line, layout_);
    // A file cut after a full line ends the record there.
    while (more && read_line(line)) more = add_line(record, line, layout_);
    record.end = pos_;
    return true;
}

io::Rd read_uce_record(int unit, UceLayout layout, UceRecord& record) {
    record = UceRecord{};
    std::string line;
    if (io::Rd rd = io::try_read(unit, "(a)", line); rd != io::Rd::Ok) return rd;
    bool more = add_line(record, line, layout);
    while (more) {
        const io::Rd rd = io::try_read(unit, "(a)", line);
        // The end of the file after a full line closes the record; other failures are passed on,
        // with the lines read so far left in record.
        if (rd == io::Rd::End) break;
        if (rd != io::Rd::Ok) return rd;
        more = add_line(record, line, layout);
    }
    return io::Rd::Ok;
}

bool parse_uce_line(std::string_view record, UceLayout layout, UceLine& out) {
    UceLine r;
    const std::size_t head = static_cast<std::size_t>(uce_head_columns(layout));
    // The blank before a three-column field is read as the first column of an I4 field, so 12
    // columns give three numbers and 8 give two. The head's last blank is left out.
    const std::string_view numbers = record.substr(0, std::min(record.size(), head - 1));
    const io::Rd rd = layout == UceLayout::Corpus
                          ? io::try_read_internal(numbers, "(3i4)", r.uce, r.cls, r.score)
                          : io::try_read_internal(numbers, "(2i4)", r.uce, r.score);
    if (rd != io::Rd::Ok) return false;
    r.text = record.size() > head ? record.substr(head) : std::string_view{};
    out = r;
    return true;
}

// From "0012 *ab *x_1 *K_3" come the number 12, the key ab, the starred word *x_1 and the class
// mark 3. A failed parse leaves out as it was.
bool parse_uci_header(std::string_view record, UciHeader& out) {
    UciHeader h;
    if (record.size() < 6 || record[5] != '*') return false;
    if (io::try_read_internal(record.substr(0, 4), "(i4)", h.number) != io::Rd::Ok) return false;
    const std::string_view rest = record.substr(6);
    const std::size_t key_end = std::min(rest.find(' '), rest.size());
    h.key = rest.substr(0, key_end);
    std::size_t at = key_end;
    while (at < rest.size()) {
        while (at < rest.size() && rest[at] == ' ') ++at;
        if (at == rest.size()) break;
        const std::size_t end = std::min(rest.find(' ', at), rest.size());
        h.starred.push_back(rest.substr(at, end - at));
        at = end;
    }
    if (!h.starred.empty()) {
        const std::string_view last = h.starred.back();
        if (last.size() == 4 && last.substr(0, 2) == "*K") {
            std::string digits(last.substr(2));
            if (digits[0] == '_') digits[0] = ' ';
            int cls = 0;
            // A mark outside 1 to 62, or one that does not read as a number, stays among the
            // starred words.
            if (io::try_read_internal(digits, "(i2)", cls) == io::Rd::Ok && cls >= 1 && cls <= 62) {
                h.class_mark = cls;
                h.starred.pop_back();
            }
        }
    }
    out = std::move(h);
    return true;
}

// Class 3 gives " *K_3" and class 12 gives " *K12". The underscore keeps the mark one word of four
// characters; a blank there would split it when the header is parsed.
std::string class_mark_text(int cls) {
    std::string two = io::format("(i2)", cls);
    if (two[0] == ' ') two[0] = '_';
    return " *K" + two;
}

}  // namespace tvr
