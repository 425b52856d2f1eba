// Tvr_A3: the dictionary of reduced forms "A3_DICB" with its categorical
// keys, the index "A3_is" from forms to reduced forms, and the listings
// "A3_hapax" and "A3_DICB.tri".
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "stages/a/a2/a23_lines.h"

namespace tvr {
class StageContext;
}

namespace a3 {

inline constexpr int kMaxLines = 9999;    // lines of "A3_DICB"
inline constexpr int kMaxStarred = 1000;  // starred-word lines of one pass
inline constexpr int kMaxGroup = 3000;    // entries merged into one line
inline constexpr int kMaxEntry = 50001;   // entry numbers of "A2_DICO"
inline constexpr int kWindow = 3000;      // frequencies counted one by one
inline constexpr long kMaxFrequency = 9999;
inline constexpr int kMaxListed = 999;  // lines of "A3_DICB.tri"

// The 63 category codes: blank, "A"-"Z", "0"-"9", "a"-"z".
bool is_key_code(char c);

// The value of each category (0 rejected, 1 analysed, 2 supplementary);
// a code absent from the list has the value 0.
struct KeyList {
    std::array<int, 256> value{};
    int of(char code) const { return value[static_cast<unsigned char>(code)]; }
};

// Reads the lines of the key list up to its end, a line that cannot be
// read or a line whose code is "$"; `shown` gets each line as the report
// shows it. Stops on a code outside the 63 and on a value other than 0, 1
// and 2.
KeyList read_key_list(const std::vector<std::string>& lines, std::vector<std::string>* shown = nullptr);
// The key list read from a file (for the checks of the dictionary sets).
KeyList load_key_list(const std::string& path);
// The key list read whole reaches its closing "$" line: without it the list
// was cut (its keys after the cut would silently count as 0). Stops the
// stage naming the file, and for the corpus folder's copy (`corpus_copy`)
// what makes it whole.
void check_key_list_end(const std::vector<std::string>& lines, const std::string& path, bool corpus_copy = false);

// A line of the final "A2_DICO" as the dictionary of reduced forms reads it
// (held in place: the dictionary has up to 50000 lines).
struct DicoLine {
    long number = 0;
    long frequency = 0;
    char type = ' ';
    std::array<char, 4> key_field{};  // columns 12-15; the key letter is the last
    std::array<char, 19> reduced{};   // columns 17-35
    char key() const { return key_field[3]; }
    std::string_view key_text() const { return {key_field.data(), key_field.size()}; }
    std::string_view reduced_text() const { return {reduced.data(), reduced.size()}; }
};
// Read with "(2I5,A,A,1X,A)"; a malformed number stops the stage.
std::vector<DicoLine> parse_dico(const std::vector<std::string>& lines);

// The lines of the dictionary of forms as the passes read them, from the
// first one again at each pass.
class DicoSource {
public:
    virtual ~DicoSource() = default;
    virtual void restart() = 0;
    // The next line, null after the last; valid until the next call.
    virtual const DicoLine* next() = 0;
    // The largest entry number of the lines (at least 1).
    virtual long highest() const = 0;
};

// The lines of a file open on a unit, read again at each pass rather than
// held (the dictionary has up to 50000 lines). A malformed number stops
// the stage when the source is made, before any pass.
class DicoFile : public DicoSource {
public:
    explicit DicoFile(int unit);
    void restart() override;
    const DicoLine* next() override;
    long highest() const override { return highest_; }

private:
    int unit_;
    DicoLine line_;
    long highest_ = 1;
};

struct Thresholds {
    int fmin = 1;        // minimum frequency of a reduced form
    int fmins = 1;       // minimum frequency of a starred word
    int fmax = kWindow;  // maximum frequency of an analysed form
};

// Records of one width end to end in one block: the tens of thousands of
// lines a pass may give take one allocation, not a string each.
class FixedRecords {
public:
    explicit FixedRecords(std::size_t width) : width_(width) {}
    std::size_t size() const { return text_.size() / width_; }
    std::string_view operator[](std::size_t i) const { return {text_.data() + i * width_, width_}; }
    // `record` has the width.
    void push_back(std::string_view record) { text_.append(record); }
    void reserve(std::size_t records) { text_.reserve(records * width_); }
    // No records, keeping the room already taken.
    void clear() { text_.clear(); }
    std::vector<std::string> strings() const {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
        return out;
    }

private:
    std::size_t width_;
    std::string text_;
};

inline constexpr std::size_t kDicbWidth = 33;   // a line of "A3_DICB"
inline constexpr std::size_t kHapaxWidth = 19;  // a line of "A3_hapax": the reduced form

// What the passes give: the file contents and the counts of the last pass.
struct Dicb {
    FixedRecords lines{kDicbWidth};   // "A3_DICB"
    FixedRecords hapax{kHapaxWidth};  // "A3_hapax"
    std::vector<int> line_of;        // line of each entry number 1..highest (index 0 unused), 0 beyond
    int highest = 1;
    int na = 0, nr = 0, ns = 0;
    long supplementary = 0, analysable = 0, outside = 0;
    Thresholds used;  // the thresholds of the last pass
    int passes = 0;
};

// The passes of CDICB over the dictionary of forms, raising FMINS when more
// than 1000 starred words, FMIN when too many analysed forms, are written.
Dicb build_dicb(const std::vector<DicoLine>& dico, const KeyList& keys, Thresholds t);
Dicb build_dicb(DicoSource& dico, const KeyList& keys, Thresholds t);

// The lines of "A3_DICB.tri" after its two header lines: the forms above a
// threshold that doubles until fewer than 1000 remain, by decreasing
// frequency, analysed forms first.
std::vector<std::string> tri_freq(const std::vector<std::string>& dicb, int& threshold);
std::vector<std::string> tri_freq(const a23::LineBlock& dicb, int& threshold);

// "A3_is": the count, then the line of each entry, 20 values a record.
std::vector<std::string> index_records(const Dicb& d);

// The stage routines, over the files of the corpus folder.
void CDICB(tvr::StageContext& ctx);
void TRI_FREQ(tvr::StageContext& ctx);
void work(tvr::StageContext& ctx);

}  // namespace a3
