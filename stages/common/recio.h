// Record I/O of the stage programs: numbered streams (units) that stay open
// for the whole process, and records written and read whole with a layout
// in the stages' format notation ("(20I5)", "(2x,4i2)", "(1H$,a,i6,1x,a)").
//
//   io::open(1, path, io::Status::Old);
//   io::write(6, "(1X,A,'éliminé')", word);
//   if (io::try_read(1, "(a)", line) == io::Rd::End) ...
//   while (io::read_more(3, "(20I5)", std::span(values))) ...
//   io::read_internal(plan_line, "(2x,4i2)", a, b, c, d);
//   io::write_list(6, " Nombre de classes retenues :", n);
//
// Layouts. Descriptors (case ignored): Iw, Iw.m, Fw.d, Ew.d (output), Zw,
// A, Aw, nX, Tc, nH..., '...' ('' inside stands for one apostrophe), "/",
// BN, repeat counts on descriptors and nested groups. Every write produces
// whole records and every read consumes whole records. Output stops at the
// first data descriptor with no item left (the literals and "/" before it
// still act); items left at the end of the layout start a new record and
// reuse the layout from its last top-level group (with its count), or from
// its start. Input records shorter than the layout read as if padded with
// blanks; longer ones are cut. Numeric input fields ignore blanks, and a
// blank field reads 0. A value too wide for its output field prints as
// asterisks. F output omits the leading zero when it does not fit
// (F5.4 of 0.8765 is ".8765"), and F w.0 ends with the point ("  13.").
// A layout is parsed once and cached. A malformed layout, or an item that
// its descriptor cannot take (a text for I), throws std::logic_error with
// the layout text: that is a fault of the program, not of the data.
//
// Encoding. Files hold Windows-1252 bytes. Layouts and string literal
// items (const char arrays) are source text in UTF-8 and are converted to
// Windows-1252 (once per layout, at parse time), so "(1X,A,'éliminé')"
// writes the byte 0xE9. std::string, std::string_view, char pointers and
// Text items are bytes already in the code page and are written as they
// are. The console (unit 6, and Terminal) is written in UTF-8 and keyboard
// input is read as UTF-8 and converted.
//
// Records end with CR LF on output; on input a record ends at LF and a CR
// in front of it is dropped.
//
// Failures. A file that cannot be opened, an end of file met by a read that
// names no end branch, a malformed number met by a read that names no
// bad-record branch: each raises StageStop with a "### " message naming the
// file. Reads that name branches return Rd instead. A file opened Old is
// told apart: missing ("### Fichier introuvable"), or there but not readable
// as a file (a folder, a FIFO, a link loop, no permission) or far larger
// than any file of an analysis ("### Fichier illisible", with the reason),
// and its last line cut before its line end stops any read that reaches it
// ("### Fichier endommagé") unless the open allows it.
//
// Items. Output: any integer type, float (the 4-byte reals), double, bool,
// char, Text, std::string, std::string_view, string literals, and arrays
// (std::span, std::vector, std::array, C arrays) of int, long, float,
// double, char, Text. Input: references to int, long, long long, float,
// double, char, Text, std::string, and the same arrays (a temporary span
// such as std::span(v).subspan(3, 10) is fine). A char is a text of length
// 1; "(5000a1)" reads into a span of char. A std::string read with A takes
// the rest of the record, with Aw exactly w columns.
//
// The units are process-wide state for one thread, as the stages run.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "stop.h"
#include "text.h"

namespace io {

// Outcome of a read that names its branches.
enum class Rd { Ok, End, Bad };

// Console output (or "output_from_tavelor" in batch mode).
inline constexpr int Console = 6;
// The default unit: standard output on write, the keyboard on read; never
// redirected (the screen lines and the boxed messages go there).
inline constexpr int Terminal = -1;

// ---------------------------------------------------------------- files

enum class Status {
    None,     // an existing file is used from its beginning, a missing one is created
    Old,      // the file must exist
    New,      // the file must not exist; it is created
    Scratch,  // a nameless temporary file, gone when closed or when the process ends
    Replace,  // created, or emptied when it exists
};

enum class Form { Formatted, Unformatted };

struct OpenOptions {
    Status status = Status::None;
    Form form = Form::Formatted;
    // Fixed record length for a formatted direct-access file (records are
    // addressed by number from 1); 0 for a sequential file.
    int record_length = 0;
    // For an Old formatted sequential file: its last line may end without a
    // line end (the key list ends with "$" alone, a file the user writes).
    // Otherwise such a line is a file cut short and stops the stage: every
    // record the stages and the dictionary generator write has its end.
    bool open_last_line = false;
    // For an Old file that people write (open_last_line): how its text is
    // taken, as the corpus is. Lines: a UTF-8 byte-order mark dropped, every
    // carriage return before a line end dropped (CR LF, CR CR LF), empty
    // lines at the end of the file dropped. Decoded: the same, and a text
    // that reads as UTF-8 converted to the code page (a character that the
    // code page lacks becomes a blank). A UTF-16 file, NUL bytes or line
    // ends of a carriage return alone stop the stage naming the file and the
    // line. A file that needs none of this is read as it lies.
    enum class Hand { AsItLies, Lines, Decoded } hand = Hand::AsItLies;
};

// A file that people write by hand, which a text editor may save without
// a line end after its last line, with a byte-order mark, or with other
// line ends: the dictionaries of a language set and their copies in the
// corpus folder, the plans, the control files of the main program and of
// outside procedures. Their bytes are not decoded: paths in them are the
// file system's own. The files the stages write keep the check.
inline constexpr OpenOptions kWrittenByHand{
    .status = Status::Old, .open_last_line = true, .hand = OpenOptions::Hand::Lines};
// The same for a file of words (the dictionaries, "DICIN"), whose text may
// also be saved in UTF-8.
inline constexpr OpenOptions kWordsByHand{
    .status = Status::Old, .open_last_line = true, .hand = OpenOptions::Hand::Decoded};
// A file that the stages write and the main program may write again, read
// whole lines or not (the trace): no line is taken differently.
inline constexpr OpenOptions kLastLineOpen{.status = Status::Old, .open_last_line = true};

// The text of a file people write, as the stages take it (OpenOptions::hand):
// `text` the bytes to read, `changed` false when they are the file's own;
// `fault` "ligne N : what is wrong" (UTF-8) when the file cannot be taken.
struct HandText {
    std::string text;
    bool changed = false;
    std::string fault;
};
HandText hand_text(std::string_view bytes, bool decode);

// A stop raised while a file people write was taken in (a table of the
// language set, "DICIN"): the same stop, its message followed by the file
// and, when known (above 0), the line: "### A2: ERREUR DANS TVR_VI
// (…/Tvr_vi, ligne 12)". A message that names the file already is kept.
[[noreturn]] void stop_in_hand_file(const StageStop& stop, const std::string& path, long line);

// Opens `path` (resolved ignoring case) on `unit`; a unit that is open is
// closed first. A failure raises StageStop.
void open(int unit, const std::string& path, OpenOptions options = {});
void open(int unit, const std::string& path, Status status);
// Status as the stages write it: "", "OLD", "NEW", "SCRATCH", "UNKNOWN"
// (case ignored). A malformed status is a logic_error.
void open(int unit, const std::string& path, std::string_view status);
// Formatted or unformatted scratch file (no name).
void open_scratch(int unit, Form form = Form::Formatted);
// Unformatted sequential work file of binary records.
void open_unformatted(int unit, const std::string& path, Status status = Status::None);
// Formatted direct-access file of fixed record length.
void open_direct(int unit, const std::string& path, int record_length, Status status = Status::None);
// As open(), returning false instead of stopping the stage; a file opened
// Old that is there but cannot be read still stops it, with the reason.
bool try_open(int unit, const std::string& path, OpenOptions options = {});

// Closes the unit (nothing when it is not open); with `remove` the file is
// deleted. A scratch file is always deleted.
void close(int unit, bool remove = false);
// Closes every unit (the frame calls it at the end of a stage).
void close_all();

bool is_open(int unit);
// The path of the file open on the unit ("" for none or a scratch file).
std::string path_of(int unit);

void rewind(int unit);     // back to the first record
void backspace(int unit);  // back one record; after the end of the file, to the end of its last record
void endfile(int unit);    // cuts the file after the current position
void flush(int unit);

// Existence test by name, ignoring case.
bool exists(const std::string& path);
// Renames a file (names resolved ignoring case); false when it fails. The
// file keeps what the process noted of it: written by the stage, it is
// sealed under its new name.
bool rename(const std::string& from, const std::string& to);

// Replaces the file `path` (or creates it) with `contents` in one step: a
// stop, a kill or a full disk leaves the old file or the new one, never a
// part of one. A failure raises StageStop naming the file and the reason.
// For the fault injection it is one operation.
void replace_whole(const std::string& path, std::string_view contents);
// Whether the file `path` holds exactly `contents` (false when it cannot
// be read).
bool holds_exactly(const std::string& path, std::string_view contents);
// replace_whole, unless the file already holds exactly `contents`: then it
// is left untouched (neither written nor flushed to disk again). Returns
// whether it was written.
bool replace_whole_if_changed(const std::string& path, std::string_view contents);
// replace_whole_if_changed without the flush to the disk: for a file that
// carries its own check, whose reader tells one left cut or empty by a
// crash from a whole one.
bool replace_checked_if_changed(const std::string& path, std::string_view contents);

// Sends unit 6 to the file `path` (batch mode), written from its start
// (an earlier longer content is cut), in UTF-8. close(6) sends it back to
// standard output.
void redirect_console(const std::string& path);

// ---------------------------------------------------------- list output

// Free layout (list-directed output): each stage sets its style once.
enum class ListStyle {
    // Stage A, Tvr_Debut, Tvr_Fin: a leading blank, texts as they stand,
    // integers right-aligned in 12 columns, no line wrapping.
    Columns12,
    // Stages B to D: a leading blank, room up to column 80; integers in 11
    // columns, a number that follows a number gets one more blank; a number
    // that does not fit starts a new line; a text that does not fit fills the
    // line and goes on after the leading blank of the next one.
    Wrap80,
};
void set_list_style(ListStyle style);
ListStyle list_style();
// In both styles a float takes 15 columns and a double 24, right-aligned,
// with 7 (float) or 15 (double) significant digits: fixed notation from 0.1
// up to 10^6 (float) or 10^14 (double), "       12.50000", else
// "   1.234567E+08"; a bool is "T" or "F" in 2 columns.

// ----------------------------------------------------------------- items

namespace detail {

enum class Kind : std::uint8_t { I32, I64, F32, F64, Bool, Char, Text, Bytes, Source, String, Nothing };

// One item of a read or write: a scalar (count 1) or an array.
struct Item {
    Kind kind = Kind::Nothing;
    bool array = false;
    std::size_t count = 1;     // elements
    const void* cp = nullptr;  // output data (or Text*, bytes)
    void* p = nullptr;         // input data
    std::size_t len = 0;       // bytes of Bytes / Source
    std::int64_t iv = 0;       // scalar integer output value
    double fv = 0;             // scalar real output value
};

template <class T>
struct is_span : std::false_type {};
template <class T, std::size_t E>
struct is_span<std::span<T, E>> : std::true_type {};

template <class T>
constexpr Kind elem_kind() {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, char>)
        return Kind::Char;
    else if constexpr (std::is_same_v<U, bool>)
        return Kind::Bool;
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 4)
        return Kind::I32;
    else if constexpr (std::is_integral_v<U> && sizeof(U) == 8)
        return Kind::I64;
    else if constexpr (std::is_same_v<U, float>)
        return Kind::F32;
    else if constexpr (std::is_same_v<U, double>)
        return Kind::F64;
    else if constexpr (std::is_same_v<U, Text>)
        return Kind::Text;
    else
        return Kind::Nothing;
}

template <class T>
Item array_item(T* data, std::size_t n) {
    constexpr Kind k = elem_kind<T>();
    static_assert(k != Kind::Nothing && k != Kind::Bool, "unsupported array element type");
    Item it;
    it.kind = k;
    it.array = true;
    it.count = n;
    it.cp = data;
    if constexpr (!std::is_const_v<T>) it.p = data;
    return it;
}

// Output items.
template <class T>
Item out_item(const T& v) {
    using U = std::remove_cvref_t<T>;
    Item it;
    if constexpr (std::is_same_v<U, bool>) {
        it.kind = Kind::Bool;
        it.iv = v ? 1 : 0;
    } else if constexpr (std::is_same_v<U, char>) {
        it.kind = Kind::Char;
        it.cp = &v;
    } else if constexpr (std::is_integral_v<U>) {
        it.kind = sizeof(U) <= 4 ? Kind::I32 : Kind::I64;
        it.iv = static_cast<std::int64_t>(v);
    } else if constexpr (std::is_same_v<U, float>) {
        it.kind = Kind::F32;
        it.fv = v;
    } else if constexpr (std::is_floating_point_v<U>) {
        it.kind = Kind::F64;
        it.fv = static_cast<double>(v);
    } else if constexpr (std::is_same_v<U, Text>) {
        it.kind = Kind::Text;
        it.cp = &v;
    } else if constexpr (std::is_array_v<U> &&
                         std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>) {
        // A string literal: source text in UTF-8.
        it.kind = Kind::Source;
        it.cp = v;
        it.len = std::char_traits<char>::length(v);
        if (it.len >= std::extent_v<U>) it.len = std::extent_v<U>;
    } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
        std::string_view s = v;
        it.kind = Kind::Bytes;
        it.cp = s.data();
        it.len = s.size();
    } else if constexpr (is_span<U>::value) {
        return array_item(v.data(), v.size());
    } else if constexpr (std::is_array_v<U>) {
        return array_item(&v[0], std::extent_v<U>);
    } else if constexpr (requires {
                             v.data();
                             v.size();
                         }) {
        return array_item(v.data(), v.size());
    } else {
        static_assert(sizeof(U) == 0, "unsupported output item");
    }
    return it;
}

// Input items.
template <class T>
Item in_item(T&& v) {
    using U = std::remove_cvref_t<T>;
    Item it;
    if constexpr (is_span<U>::value) {
        static_assert(!std::is_const_v<typename U::element_type>, "input span of const elements");
        return array_item(v.data(), v.size());
    } else {
        static_assert(std::is_lvalue_reference_v<T&&> && !std::is_const_v<std::remove_reference_t<T>>,
                      "input items are modifiable variables");
        if constexpr (std::is_same_v<U, std::string>) {
            it.kind = Kind::String;
            it.p = &v;
        } else if constexpr (std::is_array_v<U>) {
            return array_item(&v[0], std::extent_v<U>);
        } else if constexpr (requires {
                                 v.data();
                                 v.size();
                             } &&
                             !std::is_same_v<U, Text>) {
            return array_item(v.data(), v.size());
        } else {
            constexpr Kind k = elem_kind<U>();
            static_assert(k != Kind::Nothing && k != Kind::Bool, "unsupported input item");
            it.kind = k;
            it.p = &v;
            it.cp = &v;
        }
    }
    return it;
}

enum class Branches { None, End, Both };

void write_items(int unit, std::string_view layout, std::span<const Item> items);
Rd read_items(int unit, std::string_view layout, std::span<const Item> items, Branches branches);
void write_direct_items(int unit, long record, std::string_view layout, std::span<const Item> items);
Rd read_direct_items(int unit, long record, std::string_view layout, std::span<const Item> items,
                     Branches branches);
std::string format_items(std::string_view layout, std::span<const Item> items, bool single_record);
Rd read_internal_items(std::string_view record, std::string_view layout, std::span<const Item> items,
                       Branches branches);
void write_list_items(int unit, std::span<const Item> items);
Rd read_list_items(int unit, std::span<const Item> items, Branches branches);
Rd read_list_internal_items(std::string_view text, std::span<const Item> items, Branches branches);
void write_bin_items(int unit, std::span<const Item> items);
Rd read_bin_items(int unit, std::span<const Item> items, Branches branches);

// Single-integer records ("(i5)", "(i8)") are the hot path of the larger
// files: they bypass the item list.
void write_one_int(int unit, std::string_view layout, std::int64_t v, bool wide);
Rd read_one_int(int unit, std::string_view layout, std::int32_t& v, Branches branches);

template <class... T>
constexpr bool one_int_out() {
    if constexpr (sizeof...(T) != 1) {
        return false;
    } else {
        return ((std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)&&...);
    }
}

template <class... T>
constexpr bool one_int_in() {
    if constexpr (sizeof...(T) != 1) {
        return false;
    } else {
        return ((std::is_lvalue_reference_v<T> && std::is_same_v<std::remove_reference_t<T>, int>)&&...);
    }
}

template <class... T>
auto out_items(const T&... v) {
    return std::array<Item, sizeof...(T)>{out_item(v)...};
}
template <class... T>
auto in_items(T&&... v) {
    return std::array<Item, sizeof...(T)>{in_item(std::forward<T>(v))...};
}

}  // namespace detail

// ------------------------------------------------------ formatted records

// Writes the items on `unit` with `layout`.
template <class... T>
void write(int unit, std::string_view layout, const T&... items) {
    if constexpr (detail::one_int_out<T...>()) {
        detail::write_one_int(unit, layout, static_cast<std::int64_t>(items)..., (sizeof(T) + ...) > 4);
    } else {
        auto a = detail::out_items(items...);
        detail::write_items(unit, layout, a);
    }
}

// Reads the items from `unit` with `layout`; the end of the file and a
// malformed record stop the stage.
template <class... T>
void read(int unit, std::string_view layout, T&&... items) {
    if constexpr (detail::one_int_in<T...>()) {
        detail::read_one_int(unit, layout, items..., detail::Branches::None);
    } else {
        auto a = detail::in_items(std::forward<T>(items)...);
        detail::read_items(unit, layout, a, detail::Branches::None);
    }
}

// A read that names both branches: Ok, End or Bad.
template <class... T>
Rd try_read(int unit, std::string_view layout, T&&... items) {
    if constexpr (detail::one_int_in<T...>()) {
        return detail::read_one_int(unit, layout, items..., detail::Branches::Both);
    } else {
        auto a = detail::in_items(std::forward<T>(items)...);
        return detail::read_items(unit, layout, a, detail::Branches::Both);
    }
}

// A read that names the end branch only: false at the end of the file; a
// malformed record stops the stage.
template <class... T>
bool read_more(int unit, std::string_view layout, T&&... items) {
    if constexpr (detail::one_int_in<T...>()) {
        return detail::read_one_int(unit, layout, items..., detail::Branches::End) == Rd::Ok;
    } else {
        auto a = detail::in_items(std::forward<T>(items)...);
        return detail::read_items(unit, layout, a, detail::Branches::End) == Rd::Ok;
    }
}

// ------------------------------------------------- direct-access records

// Record `record` (from 1) of a direct-access unit. Writing beyond the end
// fills the records between with blanks. Reading a record that was never
// written is Bad.
template <class... T>
void write_direct(int unit, long record, std::string_view layout, const T&... items) {
    auto a = detail::out_items(items...);
    detail::write_direct_items(unit, record, layout, a);
}
template <class... T>
void read_direct(int unit, long record, std::string_view layout, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    detail::read_direct_items(unit, record, layout, a, detail::Branches::None);
}
template <class... T>
Rd try_read_direct(int unit, long record, std::string_view layout, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_direct_items(unit, record, layout, a, detail::Branches::Both);
}

// ------------------------------------------------------ internal records

// Applies a layout to a text instead of a file: "(2x,4i2)" on a plan line.
// The text is one record, padded with blanks as far as the layout reads;
// asking for a second record ("/") is the end of the file.
template <class... T>
void read_internal(std::string_view record, std::string_view layout, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    detail::read_internal_items(record, layout, a, detail::Branches::None);
}
template <class... T>
Rd try_read_internal(std::string_view record, std::string_view layout, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_internal_items(record, layout, a, detail::Branches::Both);
}

// The one record that the layout makes of the items ("(6HA2_dic,i1)" with
// 1 gives "A2_dic1"). A layout that makes more than one record is a
// logic_error.
template <class... T>
std::string format(std::string_view layout, const T&... items) {
    auto a = detail::out_items(items...);
    return detail::format_items(layout, a, true);
}
// Into a text: padded with blanks or cut to its declared length.
template <class... T>
void write_internal(Text& target, std::string_view layout, const T&... items) {
    auto a = detail::out_items(items...);
    target = detail::format_items(layout, a, true);
}
template <class... T>
void write_internal(std::string& target, std::string_view layout, const T&... items) {
    auto a = detail::out_items(items...);
    target = detail::format_items(layout, a, true);
}
// All the records the layout makes, each ended by CR LF (for tests and for
// building files in memory).
template <class... T>
std::string format_records(std::string_view layout, const T&... items) {
    auto a = detail::out_items(items...);
    return detail::format_items(layout, a, false);
}

// ------------------------------------------------------------ free layout

// One list-directed write, in the style of set_list_style().
template <class... T>
void write_list(int unit, const T&... items) {
    auto a = detail::out_items(items...);
    detail::write_list_items(unit, a);
}

// Numbers (and blank-free words for texts) separated by blanks, commas or
// line ends; a read goes on over as many records as it needs.
template <class... T>
void read_list(int unit, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    detail::read_list_items(unit, a, detail::Branches::None);
}
template <class... T>
Rd try_read_list(int unit, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_list_items(unit, a, detail::Branches::Both);
}
// From a text; running out of values is End.
template <class... T>
Rd try_read_list_internal(std::string_view text, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_list_internal_items(text, a, detail::Branches::Both);
}

// ------------------------------------------------------ unformatted files

// One binary record per write: integers and reals in their machine form,
// texts as their bytes. A read takes the items from the front of the next
// record; a record shorter than the items is Bad.
template <class... T>
void write_bin(int unit, const T&... items) {
    auto a = detail::out_items(items...);
    detail::write_bin_items(unit, a);
}
template <class... T>
void read_bin(int unit, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    detail::read_bin_items(unit, a, detail::Branches::None);
}
template <class... T>
Rd try_read_bin(int unit, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_bin_items(unit, a, detail::Branches::Both);
}
template <class... T>
bool read_bin_more(int unit, T&&... items) {
    auto a = detail::in_items(std::forward<T>(items)...);
    return detail::read_bin_items(unit, a, detail::Branches::End) == Rd::Ok;
}

// A file that is not there: "### Fichier introuvable : <path>", followed,
// for a file that a stage of the run writes, by the step to run again.
std::string missing_message(const std::string& path);
// Stops with missing_message() when the file is not there: an input of the
// run that its reader may not take as empty.
void stop_if_missing(const std::string& path);
// Whether an input that its reader may go without is there; stops as
// stop_if_missing() when the seals record it as written for this analysis.
bool optional_input_present(const std::string& path);
// An input whose records its writer could not have written: "### Fichier
// endommagé : <path> (<what>)", followed, for a file that a stage of the
// run writes, by the step to run the analysis again from. `what` is UTF-8
// source text, the path the file system's bytes.
std::string damaged_message(const std::string& path, std::string_view what);
[[noreturn]] void stop_damaged(const std::string& path, std::string_view what);
// Two files of the run that disagree on a total of the corpus that both
// give (u.c.e., forms, u.c.i.): one of them comes from another analysis.
// Both are named with what each says, and the earliest of their steps.
[[noreturn]] void stop_disagreeing(const std::string& path_a, std::string_view a_says, const std::string& path_b,
                                   std::string_view b_says);

// A stage's own stop on a file: its message (UTF-8 source text), then " : "
// and the file's path, and, for a file that a stage of the run writes, the
// step to run the analysis again from.
[[noreturn]] void stop_in_file(std::string_view message, const std::string& path);
// The same for a stop that two files share (either may be the one at
// fault): both paths, joined by " et ", and the earlier of their steps.
// A path left empty is not named.
[[noreturn]] void stop_in_files(std::string_view message, const std::string& path_a,
                                const std::string& path_b);

// The stage stop for a read whose branch the caller does not handle
// ("### Fin de fichier ..." naming the unit's file).
[[noreturn]] void stop_on(int unit, Rd outcome);

// Fault injection, for tests only: nothing sets it in a normal run.
namespace testing {
// From this call on, the n-th operation on a file of a unit (an open, a read
// or a write of the file system, counted together) fails as an input/output
// error would, once; the others go on as usual. 0 switches it off.
void fail_operation(long n);
// Operations counted since the last fail_operation(): a run that did fewer
// than n met no injected failure.
long operations();
}  // namespace testing

}  // namespace io
