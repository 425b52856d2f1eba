// The records of the files of characteristic context units: "D1_UCE." +
// identifier (the whole classified corpus) and the per-class files
// "D1_UCE_" / "D1_UCE=" + class letter + "." + identifier.
//
// Two kinds of record, both starting with a number right-aligned in columns
// 1-4:
// - a u.c.i. header: " *" in columns 5-6, the u.c.i. key from column 7 up to
//   its first blank, the starred words (each a blank and the word), and in
//   "D1_UCE." and "D1_let." the class mark " *K" + the class in two
//   characters ("_3", "12") when the u.c.i. has a class 1-62;
// - a u.c.e. line: in "D1_UCE." a blank, the class (columns 6-8), a blank,
//   the score (columns 10-12), a blank and the text from column 14; in a
//   class file a blank, the score (columns 6-8), a blank and the text from
//   column 10. Each characteristic form of the class has "#" just before it.
//
// A u.c.e. text longer than 5000 characters goes on over continuation lines
// of 5000 characters. A line filled to its full width (the head columns and
// 5000 characters, or 5000 characters) is always followed by a continuation
// line: the writer adds one blank to a text whose length is a multiple of
// 5000, so that a reader knows a record's end from the length of its lines
// alone. Every reader of these files reads them record by record through
// this module, continuation lines joined.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "stages/common/recio.h"

namespace tvr {

// The file of the whole classified corpus, followed by the identifier.
inline constexpr std::string_view kUceFileName = "D1_UCE.";

// Text characters on one line of a u.c.e. record.
inline constexpr int kUceTextPerLine = 5000;
// A score has three columns: larger values are written as 999 (and smaller
// ones as -99), so that no reader meets asterisks.
inline constexpr int kMaxUceScore = 999;
inline constexpr int kMinUceScore = -99;

enum class UceLayout {
    Corpus,  // "D1_UCE.": "(I4,2(A,I3),A,(5000A1))", text from column 14
    Class,   // a class file: "(I4,A,I3,A,(5000A1))", text from column 10
};

// Columns before the text on the first line of a u.c.e. record: 13 or 9.
int uce_head_columns(UceLayout layout);

int clamp_uce_score(int score);

// Writes one u.c.e. record; `cls` is not written in the Class layout. The
// score is clamped to three columns.
void write_uce_record(int unit, UceLayout layout, int uce, int cls, int score, std::string_view text);

// One record of the file, its continuation lines joined.
struct UceRecord {
    std::string line;      // the record without line ends
    long long offset = 0;  // byte offset of its first line (stream reader only)
    long long end = 0;     // byte offset after its last line end (stream reader only)
    int lines = 0;         // lines of the file it took

    // A u.c.i. header holds "*" in column 6; a u.c.e. line never does.
    bool is_header() const { return line.size() >= 6 && line[5] == '*'; }
};

// Reads the records of a file opened in binary mode; offsets are byte
// offsets in the stream. CR LF and LF line ends are both read.
class UceRecordReader {
public:
    UceRecordReader(std::istream& in, UceLayout layout);
    // The next record; false at the end of the stream.
    bool next(UceRecord& record);

private:
    bool read_line(std::string& line);

    std::istream& in_;
    UceLayout layout_;
    long long pos_ = 0;
};

// The next record from a unit of the record I/O (offsets are not filled).
io::Rd read_uce_record(int unit, UceLayout layout, UceRecord& record);

// The fields of a u.c.e. record. In the Class layout `cls` is 0. False when
// a number column does not hold a number.
struct UceLine {
    int uce = 0;
    int cls = 0;
    int score = 0;
    std::string_view text;  // from column 14 (Corpus) or 10 (Class)
};
bool parse_uce_line(std::string_view record, UceLayout layout, UceLine& out);

// The fields of a u.c.i. header of "D1_UCE.", of a class file or of
// "D1_let.". The class mark is taken from the last word when that word is
// "*K" followed by the class in two characters, "_" standing for a leading
// blank; it is 0 when there is none.
struct UciHeader {
    int number = 0;
    std::string_view key;                   // from column 7 up to the first blank
    std::vector<std::string_view> starred;  // the starred words, class mark left out
    int class_mark = 0;
};
bool parse_uci_header(std::string_view record, UciHeader& out);

// The class mark of a class (1-62): " *K" and the class in two characters.
std::string class_mark_text(int cls);

}  // namespace tvr
