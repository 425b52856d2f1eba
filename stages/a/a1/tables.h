// Tvr_A1: reads the corpus, cuts it into calibrated text segments ("A0_STC")
// and codes them for the dictionary stage ("A1_STC"). Three passes, always in
// this order: LIT_CORPUS (first pass: starred lines, text blocks, fragments,
// segments into "A0_segm0"), LUCE (calibrated segments into "A0_STC") and
// LIT_STC (coded segments into "A1_STC" and the report section).
//
// The routines exchange their data through one A1Tables, so that a test can
// fill one, call a routine and look at it. Texts are Windows-1252 bytes;
// string literals given to the record I/O and the stop are UTF-8 source text.
#pragma once

#include "stages/common/seal.h"
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/file_read.h"

namespace tvr {
class StageContext;
}

namespace a1 {

// ------------------------------------------------------------ limits

inline constexpr int kMaxLineLength = 1500;  // a corpus line this long stops the stage
inline constexpr int kLongLine =
    1460;  // a line this long does not fit in a window of 1500 with its margin of 40
inline constexpr int kBlockFlushAfter = 600;   // such a line past this position first closes the block
inline constexpr int kBlockClose = 8000;       // a block that reaches this position is handed over
inline constexpr int kSlashedLine = 400;       // a longer text line gets "/" after it
inline constexpr int kSlashedPosition = 1500;  // ... so does a line ending at this block position
inline constexpr int kLineCopy = 250;          // columns of a line judged for "*"
inline constexpr int kStarredWidth = 240;      // a starred line must end before this column
// The record of a starred line carries its text's number ("**** *a" becomes
// "**** *-0001 *a", a numbered line "12 *a" becomes "**** *-12 *a"): seven
// columns more than the user wrote.
inline constexpr int kNumberColumns = 7;
inline constexpr int kLongestStarredLine = kStarredWidth - 1 - kNumberColumns;  // 232 of the user's characters
inline constexpr int kRecordWidth = 256;       // a record of the stage's text files
// A thematic line and the starred line of its text make one record: this
// many of the user's characters together.
inline constexpr int kLongestThematicWithStarred = kRecordWidth - kNumberColumns;  // 249
inline constexpr int kFragmentWidth = 240;     // fragments and segments stay below this length
inline constexpr int kLongWord = 30;           // longer words get a console warning
inline constexpr int kMiddleLength = 120;      // calibrated segments: cut at a strong end after this
inline constexpr int kUpperLength = 255;       // ... and always before this
inline constexpr int kMaxLocutions = 1000;
inline constexpr int kLocutionKeys = 710;
inline constexpr int kMaxSegmentNumber = 99999;  // the five columns of a segment number
// The end-of-line marks of the plan's A12 = 0 to 3 (0: none, a blank).
inline constexpr std::string_view kEndMarks = " ;\xA3$";
// The bounds every program puts on the size of a file derive from these.
static_assert(fsx::kAdmittedSegments == kMaxSegmentNumber && fsx::kSegmentRecordBytes == kRecordWidth);

// Streams of the stage's own files.
namespace units {
inline constexpr int kTable = 14;     // "TVR_CDB", "TVR_COD", "TVR_LOC", one after the other
inline constexpr int kSegments = 20;  // "A0_segm0"
inline constexpr int kStcIn = 1;      // "A0_STC" read back by the later passes
inline constexpr int kStcOut = 11;    // "A0_STC" (LUCE), "A1_STC" (second pass)
}  // namespace units

// File names, one spelling for writers and readers.
namespace files {
inline constexpr std::string_view kA0Stc = "A0_STC";
inline constexpr std::string_view kA1Stc = "A1_STC";
inline constexpr std::string_view kSegments = "A0_segm0";
inline constexpr std::string_view kCdb = "TVR_CDB";
inline constexpr std::string_view kCod = "TVR_COD";
inline constexpr std::string_view kLoc = "TVR_LOC";
inline constexpr std::string_view kSetFolder = "TVR";  // the active dictionary set under the program folder
}  // namespace files

// ------------------------------------------------------------ tables

// A character table: for every byte its replacement character and its code.
// Codes: 0 unknown (becomes a blank), 1 small letter, 2 capital, 3 other
// word character, 4 apostrophe, 5 blank, 6 to 9 punctuation of growing
// strength.
struct CharTable {
    std::array<unsigned char, 256> replacement;
    std::array<std::uint8_t, 256> code;
    int count = 0;  // records taken in (the console count)

    CharTable() {
        replacement.fill(' ');
        code.fill(0);
    }
    char repl(char c) const { return static_cast<char>(replacement[static_cast<unsigned char>(c)]); }
    int code_of(char c) const { return code[static_cast<unsigned char>(c)]; }
    void set(char c, char r, int k) {
        replacement[static_cast<unsigned char>(c)] = static_cast<unsigned char>(r);
        code[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(k);
    }
};

struct Locution {
    std::string text;    // the line as read, its first 32 characters
    std::string joined;  // the same with the blanks of the locution turned into "-"
    int length = 0;      // characters of the locution
    int link = 0;        // next entry (1-based) of the same bucket, 0 at the end
};

// What the search needs of a locution, the entries of a key side by side,
// so that most candidates are judged without reaching for their text.
struct LocutionCandidate {
    std::uint64_t head = 0;       // the first head_length characters, under head_mask
    std::uint64_t head_mask = 0;
    int entry = 0;                // 1-based
    int length = 0;
    int head_length = 0;          // characters a match compares plainly first (at most 8; 0: none, mask 0)
    int compared = 0;             // characters a match compares: the length, less a prefix's "<"
    bool prefix = false;          // the locution ends with "<"
    // The longest length of its key's candidates up to this one, in the
    // order of the chain: a search from a position where this is too long
    // stops before this candidate.
    int reach = 0;
    int first_blank = -1;  // position (from 0) of the first blank of the text, among the compared characters
};

struct LocutionTable {
    std::vector<Locution> entries;               // entry i is entries[i - 1]
    std::array<int, kLocutionKeys + 1> heads{};  // first entry of each key, 0 for none
    bool present = false;
    // Each key's entries in the order of its chain: those of key k are
    // candidates[first_candidate[k]] up to candidates[first_candidate[k + 1]] (excluded).
    std::vector<LocutionCandidate> candidates;
    std::array<int, kLocutionKeys + 2> first_candidate{};
    // A text matches only the candidates whose first blank is where its own
    // first blank is: each key's candidates are also grouped by that
    // position, each group in the order of the chain. Bit b of
    // blank_positions[k]: key k has a group for position b; its groups are
    // groups[first_group[k]] on, by position, and group g's candidates are
    // candidates[members[groups[g]]] up to candidates[members[groups[g + 1]]]
    // (excluded). A key with a candidate that has no first blank (a table
    // that parse_loc did not check) has none: its whole chain is searched.
    std::array<std::uint32_t, kLocutionKeys + 1> blank_positions{};
    std::array<int, kLocutionKeys + 1> first_group{};
    std::array<bool, kLocutionKeys + 1> whole_chain{};
    std::vector<int> groups;
    std::vector<std::uint16_t> members;
};

// Bucket key of a pair of first letters (1 to 26 each).
inline int locution_key(int first, int second) { return 26 * first + second; }

// One record of the fragment work file: a text fragment ended by a
// separator of the given code, or a starred record (code 10).
struct Fragment {
    int code = 0;
    std::string text;
};
inline constexpr int kStarredRecord = 10;

// The corpus file, decoded piece by piece as it is read: as UTF-8 when
// cp1252::reads_as_utf8 says so of the whole file (a byte-order mark
// dropped, each byte that is no part of a UTF-8 character read on its own
// as Windows-1252), else as Windows-1252 bytes. open() reads the file through once
// to judge it; the text is then read again in pieces, so that neither the
// file nor its text is ever held whole (fresh memory is dear: a page touched
// for the first time costs more than decoding it).
class CorpusFile {
public:
    CorpusFile() = default;
    ~CorpusFile();
    CorpusFile(const CorpusFile&) = delete;
    CorpusFile& operator=(const CorpusFile&) = delete;

    // False when the file cannot be opened or read.
    bool open(const std::string& path);
    // Appends the next piece of text to `out`; false at the end of the file.
    // A read failure after open() raises the stage stop.
    bool next(std::string& out);

    bool was_utf8() const { return was_utf8_; }
    bool had_bom() const { return bom_; }
    std::size_t lacking() const { return lacking_; }  // characters that became a blank
    // Read as UTF-8: the bytes taken on their own as Windows-1252, and the
    // line (from 1) of the first of them (0 when none).
    std::size_t invalid() const { return invalid_; }
    std::size_t first_invalid_line() const { return first_invalid_line_; }
    // Read as Windows-1252: the valid UTF-8 characters it holds (each read
    // as two characters or more), and the line (from 1) of the first.
    std::size_t utf8_characters() const { return utf8_characters_; }
    std::size_t first_utf8_line() const { return first_utf8_line_; }
    // What the file is not (UTF-16 or CR-only line ends, judged from its
    // first bytes; NUL bytes anywhere): the line checks would name a wrong
    // cause.
    cp1252::TextFault fault() const { return fault_; }
    // The offsets in the text read so far (the pieces one after the other)
    // of the letters that a ligature's letters added to it ("ﬁ" is one
    // character of the user's, "fi" two of the text): lines are measured as
    // the user typed them.
    const std::vector<std::size_t>& added_letters() const { return added_; }
    // The offsets in the text read so far of the byte after each character
    // that the reading dropped (a combining mark joined to its letter, a
    // zero-width character): a column is counted as the user typed it.
    const std::vector<std::size_t>& dropped_characters() const { return dropped_; }
    // The print of the bytes that next() read, "size:hash" as the runner
    // prints a file, once it has read them to the end; empty before.
    std::string print() const;

private:
    std::size_t read_piece();  // raw bytes after the carry; 0 at the end

    int fd_ = -1;
    bool utf8_ = false;      // the text is decoded as UTF-8
    bool was_utf8_ = false;  // ... and held a non-ASCII character or a byte-order mark
    bool bom_ = false;
    std::size_t lacking_ = 0;
    std::size_t invalid_ = 0;
    std::size_t first_invalid_line_ = 0;
    std::size_t utf8_characters_ = 0;
    std::size_t first_utf8_line_ = 0;
    cp1252::TextFault fault_ = cp1252::TextFault::None;
    bool first_ = true;       // the next piece is the first of the file
    std::size_t decoded_ = 0;  // bytes of text given so far
    std::vector<std::size_t> added_;
    std::vector<std::size_t> dropped_;
    std::string raw_;         // bytes as read
    std::size_t carry_ = 0;   // bytes of raw_ kept for the next piece (a character cut by the read)
    // The bytes of the reading that makes the results (the one after the
    // census of open()): what the stage read, whatever the file holds now.
    io::seal::StreamHash hash_;
    std::int64_t hashed_ = 0;
    bool hashing_ = false;
    bool read_whole_ = false;
};

// The blanks of a line of the corpus (Windows-1252): the space first, the
// tab, the no-break space, and the vertical tab and form feed that text
// exported from a document keeps. A character the code page lacks (an
// ideographic or other Unicode space among them) is read as a space.
inline constexpr std::string_view kBlanks = " \t\xA0\v\f";

// A line of the corpus (Windows-1252) as the stage takes it: the soft
// hyphen (0xAD) is nothing, a backtick between two letters is an apostrophe
// ("L`école"), a blank (kBlanks) before the first word or after the last is
// a space (a line of blanks alone is all spaces), and in a line that holds
// "*" in its first 256 columns from its first word (a starred line, or one
// judged as such) every blank is a space, as the character table has them.
// `line` itself when nothing changes, else a view of `room`. The editor's
// check reads lines so too.
std::string_view fold_line(std::string_view line, std::string& room);

// The corpus as lines (CR LF and LF both end a line), read forward with
// one step back, as the first pass reads it.
// The lines are found as they are read: no table of all lines is held, and
// from a file only the text from the oldest line a step back may return to
// is held. A line read stays valid until the next read.
class CorpusLines {
public:
    CorpusLines() = default;
    // `added`: the sorted offsets of letters that ligatures added to the
    // text (CorpusFile::added_letters).
    explicit CorpusLines(std::string text, std::vector<std::size_t> added = {})
        : text_(std::move(text)), own_added_(std::move(added)) {}
    explicit CorpusLines(CorpusFile& file) : file_(&file) {}
    std::optional<std::string_view> read();
    void back();
    int number() const { return number_; }  // line number of the last line read, from 1
    // The letters that ligatures added to the last line read: its length
    // less these is its length as the user typed it.
    int added() const { return added_in_line_; }
    // The column (from 1) of the byte `at` (from 0) of the last line read as
    // the user typed it: a ligature one character, a combining mark and a
    // zero-width character one each.
    int typed_column(std::size_t at) const;
    // Whether the last line read held a carriage return alone (not before
    // its line feed): read as a blank, the line still one line.
    bool lone_cr() const { return lone_cr_; }

private:
    bool more();  // takes the next piece of the file in; false at its end
    std::size_t end() const { return base_ + text_.size(); }

    CorpusFile* file_ = nullptr;
    std::string text_;                   // text_[0] is the corpus offset base_
    std::size_t base_ = 0;
    std::size_t next_ = 0;               // start of the next line
    bool past_end_ = false;              // a read met the end
    std::array<std::size_t, 4> back_{};  // starts of the last lines read, for the steps back
    int backs_ = 0;                      // how many of them are kept
    int number_ = 0;
    std::string folded_;                 // the last line read, when fold_line changed it
    std::string cr_room_;                // the last line read, its lone carriage returns made blanks
    bool lone_cr_ = false;
    std::vector<std::size_t> own_added_;  // of a text given whole
    int added_in_line_ = 0;
    std::size_t line_start_ = 0;         // start of the last line read
};

// A line is judged from its first word, whatever blanks stand before it:
// the offset of that word (the line's size for a blank line), and the line
// from there on.
std::size_t first_word(std::string_view line);
std::string_view from_first_word(std::string_view line);

// A line of the corpus without the blanks (kBlanks) around its words, of
// whatever kinds and in whatever order they stand: the stage and the
// editor's check judge and measure a line by these alone.
struct LineWords {
    std::size_t first = 0;  // offset of its first character that is no blank
    std::size_t end = 0;    // one past its last such character
    bool comment = false;   // "&" stands first: a comment line
    // No word: a line of blanks alone (first == end == the line's size).
    bool blank() const { return first == end; }
    std::size_t length() const { return end - first; }
    // Blank or a comment: no part of the analysis.
    bool passed_over() const { return blank() || comment; }
    // Too long for the stage, measured as typed: `added`, the letters that
    // its ligatures add.
    bool too_long(std::size_t added) const {
        return length() >= static_cast<std::size_t>(kMaxLineLength) + added;
    }
};
LineWords line_words(std::string_view line);

// Reads the corpus file and converts it from UTF-8 when it is UTF-8 (as
// cp1252::read_outside_text), whole.
std::optional<cp1252::DecodedText> read_corpus(const std::string& path);

// What is wrong with a line holding "*" that is no starred line.
enum class StarFault {
    Star,       // a "*" in a line of text
    Number,     // a unit's number out of 1 to 99999999
    FullWidth,  // a unit's number typed in full-width digits
    Separator,  // a starred line whose words a spreadsheet separated by "," or ";"
    // A starred line of its own right after a starred line, which it cannot
    // go on with (a numbered line, or "****" after blanks).
    AfterStarred,
};

// The corpus lines a starred record is made of: from each offset of the
// record on, the line that its characters come from.
class RecordLines {
public:
    void start(int line) { pieces_.assign(1, {0, line}); }
    // The line whose characters are appended from `at` on.
    void append(std::size_t at, int line) { pieces_.push_back({at, line}); }
    // `length` characters of `line` put in at `at`: what stood from there on
    // moves after them.
    void insert(std::size_t at, std::size_t length, int line);
    // The line of the character at `at`.
    int line_at(std::size_t at) const;

private:
    struct Piece {
        std::size_t at;
        int line;
    };
    std::vector<Piece> pieces_;
};

// State of the first pass.
struct FirstPass {
    std::string block;            // the text block; block[p - 1] is position p
    int uci_counter = 0;          // numbers the "**** " lines
    bool thematic = false;        // a thematic line came after the last "**** " line
    int lines_read = 0;           // non-blank, non-comment lines taken in
    int line_number = 0;          // of the corpus file, for the messages
    long fragments_at_star = -1;  // fragment count at the last starred record, -1 before any
    bool star_error = false;      // a line held "*" without being a valid starred line
    int star_errors = 0;          // ... how many such lines
    int first_star_error = 0;     // the line of the first of them
    int first_star_column = 0;    // ... and the column of its "*" (0: not said)
    StarFault star_fault = StarFault::Star;  // ... and what was wrong with it
    char star_error_separator = ',';         // ... the separator of a spreadsheet's starred line
    // Starred lines read with a word without "*" joined to the unit's
    // number or to the starred word before it ("**** *a_1 mot *b_0" is read
    // "*a_1_mot *b_0"): said in a notice, as the editor's check warns of them.
    int joined_words = 0;
    int first_joined_word = 0;    // the line of the first of them
    std::vector<int> joined_word_lines;  // ... the line of each
    // Answers without text: a "****" line followed directly by the next
    // "****" line, left out; the line of each.
    std::vector<int> empty_answer_lines;
    // Starred lines with a star followed by a blank ("* statut_employe",
    // read "*_statut_employe"); the line of each.
    std::vector<int> star_blank_lines;
    // Starred words that are a star alone ("*csp_ouvr *"), left out; the
    // line of each.
    std::vector<int> lone_star_lines;
    // Starred words opened by more than one star ("**sexe_h"), read with
    // one; the line of each.
    std::vector<int> double_star_lines;
    // Thematic lines with a word without "*" joined to the theme before it
    // ("-*theme_travail suite"); the line of each.
    std::vector<int> thematic_joined_lines;
    // Thematic lines without text before the next thematic or starred line,
    // left out; the line of each.
    std::vector<int> empty_thematic_lines;
    // Lines holding a carriage return alone, that ends them as a line feed
    // would; the line of each (as numbered by line feeds).
    std::vector<int> lone_cr_lines;
    int last_record_line = 0;        // the line of the last starred record written
    bool last_record_thematic = false;  // ... made by a thematic line
    bool text_since_record = false;     // a text line came after it
    RecordLines record_lines;     // of the starred record being built
    std::string current_star;     // the last starred record of a "**** " or numbered line
    int current_star_added = 0;   // letters that ligatures added to it
    int line_added = 0;           // ... to the line being read
    int star_added = 0;           // ... to the starred record being built
    int current_star_line = 0;    // its line of the corpus; 0 for the default unit
};

class Calibrator;
class SegmentJoiner;

struct A1Tables {
    // Plan line "A1": case of letters, end-of-line mark, "-*" lines.
    int A11 = 0;
    int A12 = 0;
    int A13 = 0;
    char end_mark = ' ';

    CharTable cdb;        // first pass
    CharTable cod;        // second pass
    CharTable cod_split;  // cod with the apostrophe as a splitter (case rule)
    CharTable cod_words;  // cod with the apostrophe as a small letter (case rule)
    LocutionTable loc;
    // The coding tables above are read (LIT_COD_LOC), and so is, for every
    // byte, whether the second pass surely codes it as a letter of a word:
    // a segment holding one such byte is never coded to nothing.
    bool coding_read = false;
    std::array<bool, 256> codes_as_word{};

    // The fragment work file. When the stage runs, the fragments are joined
    // into segments block by block (joiner) and the segments calibrated as
    // they are written (calibrator): only the fragments of the current
    // block, and the last starred record that no text followed yet, are
    // held, and a corpus over the segment limit stops as soon as it is
    // passed. A test that calls the routines one by one leaves both null.
    std::vector<Fragment> fragments;
    long fragment_count = 0;  // fragments emitted, written or not
    std::vector<std::string> spare_texts;  // texts of fragments joined already, kept for their room
    SegmentJoiner* joiner = nullptr;
    std::shared_ptr<Calibrator> calibrator;
    FirstPass pass;

    int starred_lines = 0;        // starred records turned into lines of "A0_segm0"
    int segments = 0;             // segment lines of "A0_segm0"
    int calibrated_segments = 0;  // "A0_STC"
    int coded_segments = 0;       // "A1_STC"
    int cut_segments = 0;         // coded segments cut to the record width

    // Work room of the coding routines, used again from one call to the
    // next, so that coding a block or a segment allocates nothing.
    struct Scratch {
        std::string coded;    // CODE_TEXTE's output
        std::string segment;  // CODE_STC's text
        std::vector<int> word_start, word_initial;
    } scratch;
    // The same room for the look at a calibrated segment as it is written,
    // while the first pass still reads the coded block in `scratch`.
    Scratch lookahead;

    // The corpus as read: converted from UTF-8, how many characters the code
    // page lacked, and the bytes read on their own as Windows-1252 with the
    // line of the first.
    bool corpus_was_utf8 = false;
    std::size_t lacking = 0;
    std::size_t invalid_bytes = 0;
    std::size_t first_invalid_line = 0;
    // Read as Windows-1252: the UTF-8 characters it held and the line of the
    // first (a corpus of two encodings, its UTF-8 part the smaller).
    std::size_t utf8_characters = 0;
    std::size_t first_utf8_line = 0;
};

// ------------------------------------------------------------ eight at a time

// The loops over the characters of a word look at eight of them at once:
// the length of a word is the text's whim, and a loop that stops after the
// last letter of each word costs a mispredicted branch per word, more than
// looking up the few characters past it.
namespace word8 {
static_assert(std::endian::native == std::endian::little, "the first character is the low byte");

// table[p[0]] .. table[p[7]] in one word, table[p[0]] in its low byte.
inline std::uint64_t lookup(const unsigned char* p, const unsigned char* table) {
    std::uint64_t v = 0;
    for (int b = 0; b < 8; ++b) v |= static_cast<std::uint64_t>(table[p[b]]) << (8 * b);
    return v;
}

// How many bytes of v, from its low byte, come before its first zero byte
// (8 when it has none). The lowest flag of this test is exact: a borrow only
// runs upwards from a zero byte.
inline int nonzero_prefix(std::uint64_t v) {
    const std::uint64_t z = (v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull;
    return z == 0 ? 8 : std::countr_zero(z) >> 3;
}

// For every byte, 1 when its code (in a table of codes 0 to 9) is one of
// `codes` (bit k for code k), else 0; built again only when the table's
// contents or the codes change (tables are plain arrays that their users,
// tests among them, may set directly).
class CodeFlags {
public:
    const unsigned char* of(const std::array<std::uint8_t, 256>& code, unsigned codes) {
        if (!built_ || codes != codes_ || std::memcmp(code_.data(), code.data(), code.size()) != 0) {
            code_ = code;
            codes_ = codes;
            for (std::size_t x = 0; x < 256; ++x) flags_[x] = static_cast<unsigned char>((codes >> code[x]) & 1u);
            built_ = true;
        }
        return flags_.data();
    }

private:
    bool built_ = false;
    unsigned codes_ = 0;
    std::array<std::uint8_t, 256> code_{};
    std::array<unsigned char, 256> flags_{};
};
}  // namespace word8

// ------------------------------------------------------------ routines

// The notice of a UTF-8 corpus holding bytes that are no part of a UTF-8
// character: how many, and the line of the first (console and report).
std::string invalid_bytes_notice(const A1Tables& t);
// The notice of a corpus read as Windows-1252 that holds UTF-8 characters:
// how many, and the line of the first (console and report).
std::string utf8_characters_notice(const A1Tables& t);
// The starred lines read with a word joined to the word before it, each
// named by its line, with what to do (console and report).
std::string joined_words_notice(const A1Tables& t);
// Every notice of the first pass on a corpus read otherwise than typed
// (answers without text left out, words joined, a blank after a star), each
// naming its lines and what to do: on the console, in the report and at the
// end of the run. Windows-1252.
std::vector<std::string> reading_notices(const A1Tables& t);

// The stop for a line holding "*" that is no starred line: its number (and
// the column of a stray "*", where known), what is wrong with it and how
// many other lines are in that case.
std::string star_outside_starred_line(int line_number, StarFault fault, int others, char separator = ',',
                                      int column = 0);
// What is wrong with such a line (UTF-8, without the line): the stage and
// the editor's check say it alike.
std::string star_fault_text(StarFault fault, char separator = ',');
inline constexpr const char* kFullWidthNumber =
    "numéro en chiffres « pleine chasse », qui ne sont pas des chiffres ! Tapez-le en chiffres 0 à 9";
inline constexpr const char* kStarOutsideStarredLine =
    "« * » hors d'une ligne étoilée ! Ôtez-la du texte (une ligne étoilée commence par « **** » ou par son "
    "numéro, et sa suite par « * » en première colonne)";
// A starred line as a spreadsheet exports it: its words separated by ","
// or ";" wherever the separator stands ("****,*id_001,*sexe_h",
// "**** *id_000,*sexe_h", "**** *id_1 *sexe_h,,"), its cells quoted or not
// ("\"****\",\"*a_1\""). A line opening (after blanks and quotes) with four
// stars, with a unit's number, or, for the line that goes on with a starred
// line (`continuation`), with "*"; a separator that stands right after the
// stars, the number, or before a starred word, another separator or the end
// of the line. The separator, or 0 for any other line.
char spreadsheet_separator(std::string_view line, bool continuation = false);
// A line that opens a starred line of its own: "****" (after blanks) or a
// unit's number from 1 to 99999999 followed by a blank in its first nine
// columns.
bool opens_starred_line(std::string_view line);
// The stop of a starred line that is the last line of the corpus (UTF-8,
// without the line).
// A starred or thematic line whose ligatures, written in their letters,
// make it longer than its record, though it is within its limit as typed
// (UTF-8, without the line).
std::string ligatures_too_long(bool thematic);
inline constexpr const char* kStarredLineAtEnd =
    "ligne étoilée en fin de fichier ! Ajoutez le texte de son unité après elle, ou ôtez-la";
// Appends to a starred record in its numbered form the line `raw` that goes
// on with it, from column k (1-based, blank) of the record on. A "****"
// line gives its starred words, its "****" being no word; its words
// without "*" right after the "****" join the unit's number as on a line
// of their own: they are put after the number (and the words without "*"
// already there), so that the words of the lines before stay as written.
// The offset and length of what was put there (npos and 0 when nothing).
struct MovedWords {
    std::size_t at = std::string::npos;
    std::size_t length = 0;
};
MovedWords append_continuation(std::string& record, std::size_t k, std::string_view raw);
// A starred record as the analysis reads it: runs of blanks made one, a
// blank that opens no starred word made "_" (one "_" when the next word
// already begins with one).
std::string starred_record_as_read(std::string_view record);
// In a starred record in its numbered form ("**** *-0001 *a_1 mot *b_0"),
// the first word without "*" that the record joins to the word before it
// where that word is the unit's number or a starred word that has its
// modality already ("*a_1": the unit would lose it), as the offset of the
// word; npos when there is none. ("*age 2" is a modality typed with a blank,
// read "*age_2" as meant.)
// `from`: the offset from which a word is looked for.
std::size_t joined_word(std::string_view record, std::size_t from = 0);
// What the stage's notice and the editor's check say of a starred line
// read with a word without "*" joined to the word before it (UTF-8).
std::string joined_words_notice(int lines, int first_line);
// In a starred record in its numbered form, from the offset `from`, the
// first star followed by a blank and then a word without "*" ("* mot",
// read "*_mot"); npos when there is none.
std::size_t star_before_blank(std::string_view record, std::size_t from = 0);
// "la ligne 5", "lignes 5, 9 et 12", the first ten and how many others.
std::string line_numbers_text(const std::vector<int>& lines);
// The notices of the first pass (UTF-8), each with its count, its lines and
// what to do.
std::string empty_answers_notice(const std::vector<int>& lines);
std::string joined_words_lines_notice(const std::vector<int>& lines);
std::string star_blank_notice(const std::vector<int>& lines);
std::string lone_star_notice(const std::vector<int>& lines);
std::string double_star_notice(const std::vector<int>& lines);
std::string thematic_joined_notice(const std::vector<int>& lines);
std::string empty_thematic_notice(const std::vector<int>& lines);
std::string lone_cr_notice(const std::vector<int>& lines);
// In a starred record, from the offset `from`, the starred words that are
// stars alone ("*a * *b", "*a *"): the offset of each. A star followed by a
// word ("* mot") is none.
std::vector<std::size_t> lone_stars(std::string_view record, std::size_t from = 0);
// ... the words opened by more than one star ("**sexe_h"): the offset of
// each word's first star.
std::vector<std::size_t> double_stars(std::string_view record, std::size_t from = 0);
// ... the first word without "*" (nor "_"): on a thematic line, joined to
// the theme before it; npos when there is none.
std::size_t word_without_star(std::string_view record, std::size_t from = 0);
// The record with those words left out and those stars made one, as the
// stage reads it.
std::string without_star_slips(std::string_view record, std::size_t from = 0);

// The stage's work: the three passes.
void work(tvr::StageContext& ctx);

// Character, coding and locution tables.
enum class Pass { First, Second };
CharTable parse_cdb(std::span<const std::string> records, bool lowering);
CharTable parse_cod(std::span<const std::string> records, int A11);
LocutionTable parse_loc(std::span<const std::string> records);
void LIT_CDB(A1Tables& t, std::string_view corpus_folder);
void LIT_COD_LOC(A1Tables& t, std::string_view corpus_folder);
// The coding tables of the second pass ("TVR_COD", "TVR_LOC"), as read.
struct CodingTables {
    CharTable cod;
    LocutionTable loc;
    int A11 = 1;  // the plan's rule of capitals they were read for
};
// Takes them, and their A11, for the second pass: the tables derived from
// them too.
void use_coding(A1Tables& t, CodingTables coding);
// Codes text with the table; returns the coded characters and sets
// last_code to the code of the last character handled.
std::string CODE_TEXTE(std::string_view text, const CharTable& table, Pass pass, int& last_code);
// The same in `room` (used again from one call to the next); the view
// stays valid until room's next use.
std::string_view CODE_TEXTE(std::string_view text, const CharTable& table, Pass pass, int& last_code,
                            std::string& room);
// Lower case of a Windows-1252 letter, or 0 when the byte has no small letter.
char lower_cp1252(char c);

// First pass.
void LIT_CORPUS(tvr::StageContext& ctx, A1Tables& t);
void first_pass(A1Tables& t, CorpusLines& corpus);
// False when the next line opens a starred line of its own ("****"): the
// starred line has no text, an answer left out.
bool SUITE_ETOILE(A1Tables& t, CorpusLines& corpus, std::string& line);
// A line holding "*" out of a starred line: the stage stops at the end of the
// pass, naming the first such line and counting the others.
void note_star_error(FirstPass& s, int line_number, StarFault fault, char separator = ',', int column = 0);
// A starred or thematic line holding a carriage return alone: said once.
void note_lone_cr(FirstPass& s, int line_number);
void LIGNE_ETOILE(A1Tables& t, std::string line, int mode);
// `columns`: the columns copied, more than 250 where ligatures added letters.
std::string COPIE_LIGNE(std::string_view source, int columns = kLineCopy);
int FIN_LIGNE(std::string_view block, int first, int last);

// Fragments and segments.
void COUPE_FRAG(A1Tables& t, std::string_view block);
void ECRIT_FRAG(A1Tables& t, std::string_view fragment, int code);
void def_uce(A1Tables& t, int strong = 7);
void ECRIT_SEGM(std::string_view text, int length, int& count, Calibrator* calibrator = nullptr);
// def_uce one fragment at a time: take() the fragments in order, then
// finish() once.
class SegmentJoiner {
public:
    // `write`: the segments and the starred lines go to "A0_segm0" (a count
    // of the segments alone writes nothing).
    explicit SegmentJoiner(A1Tables& t, int strong = 7, bool write = true)
        : t_(t), strong_(strong), write_(write) {
        t.segments = 0;
    }
    void take(const Fragment& rec);
    // The text still held becomes the last segment; then the count of
    // starred lines goes to the console and the trace.
    void finish();
    // finish() without its console and trace lines.
    void flush();
    // Takes the fragments held, all but a last starred record when
    // `keep_last_star` (the next starred line may still replace it).
    void take_held(bool keep_last_star);

private:
    void reset() { acc_len_ = best_ = best_code_ = second_ = second_code_ = 0; }
    char at(int pos) const { return pos >= 1 && pos <= static_cast<int>(acc_.size()) ? acc_[pos - 1] : ' '; }
    void segment(std::string_view text, int length);

    A1Tables& t_;
    int strong_;
    bool write_;
    int starred_ = 0;
    // The accumulated text: its first acc_len_ characters; beyond it every
    // character reads as a blank.
    std::string acc_;
    int acc_len_ = 0;
    std::string record_;  // the segment record being written
    int best_ = 0, best_code_ = 0, second_ = 0, second_code_ = 0;
};

// Calibrated segments. The pending lines of the segment being built are
// held in memory (the pending lines of one segment, never the corpus).
struct PendingLine {
    std::string text;  // the line's first L characters
    int strength = 0;  // end strength of its last character
};
// The unit of a calibrator that writes nothing: it only counts.
inline constexpr int kNoOutput = -1;
class Calibrator {
public:
    Calibrator(A1Tables& t, int out) : t_(t), out_(out) {}
    void line(std::string_view record);  // one record of "A0_segm0" as read
    void finish();

private:
    friend void SORTUCE(Calibrator& c, bool whole);
    void hold(std::string_view text, int strength);
    A1Tables& t_;
    int out_;
    // The pending lines are the first live_ of pending_; the others keep
    // their room for the next lines (every line of "A0_segm0" comes here).
    std::vector<PendingLine> pending_;
    int live_ = 0;
    std::string text_;  // the segment being written
    std::string record_;  // ... as its line of "A0_STC" reads
    int count_ = 0;  // pending count: the first lines of pending_ that make the next segment
    int best_line_ = 0;
    int best_strength_ = 0;
    int pending_length_ = 0;
};
void LUCE(tvr::StageContext& ctx, A1Tables& t);
void SORTUCE(Calibrator& c, bool whole);
// Length L of a line of "A0_segm0": the position before its first run of
// seven blanks; end strength of its character L.
int segment_line_length(std::string_view record);
int end_strength(char c);

// The calibrated segments that the stage makes of a corpus, counted as its
// first pass makes them, writing no file: for a check of the corpus before
// a run. The text is the corpus as the stage reads it (Windows-1252, CR LF
// or LF line ends); the values are those of the plan line "A1".
struct SegmentCount {
    int segments = 0;         // calibrated segments, up to the limit
    bool over_limit = false;  // the stage stops for the size of the corpus
    int line = 0;             // ... while it reads this line of the corpus (from 1)
    // The stage stops first for another reason (a line it refuses, whose
    // message this is): the segments after it are not counted.
    std::string other_stop;
};
// With the coding tables the segments that the second pass leaves out (a
// text that codes to nothing, a line of hyphens) are not counted, as the
// stage does not count them; without them every segment is.
// `added`: the sorted offsets of the letters that ligatures added to the
// text (the lines are measured as typed).
SegmentCount count_calibrated_segments(std::string text, const CharTable& cdb, int A12 = 0,
                                       const CodingTables* coding = nullptr,
                                       std::vector<std::size_t> added = {});
// The coding tables of two files (the copies of a corpus folder or those of
// the set), read as LIT_COD_LOC reads them for the plan's A11 (the standard
// plan's by default), writing nothing to the console; nullopt when either
// cannot be read.
std::optional<CodingTables> load_coding(const std::string& cod_path, const std::string& loc_path,
                                        int A11 = 1);
// The character table of a file ("TVR_CDB" of the set or the user's copy),
// read as LIT_CDB reads it; nullopt when it cannot be read.
std::optional<CharTable> load_cdb(const std::string& path, bool lowering = false);

// Second pass.
void LIT_STC(tvr::StageContext& ctx, A1Tables& t);
// The coded text of one calibrated segment as "A1_STC" holds it; empty when
// nothing is to be written.
std::string CODE_STC(A1Tables& t, std::string_view text, int number);
// Whether the second pass writes a coded segment for this line of "A0_STC"
// (a segment line as LUCE writes it): not for a text that opens with "&",
// is blank, or codes to nothing (a line of hyphens, of punctuation alone).
// Such a segment is then neither written to "A0_STC" nor counted, so that
// "A0_STC", "A1_STC" and the count of the trace hold the same segments.
// Needs the coding tables (LIT_COD_LOC); without them every line is kept.
bool second_pass_keeps(A1Tables& t, std::string_view record);
int LONG_LIGNE(std::string_view text);

}  // namespace a1
