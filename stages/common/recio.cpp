/*
 * Turns typed items into text or binary records and back, steered by layouts compiled into lists
 * of nodes. An entry function looks up layout and unit, then run_output or run_input walks the
 * nodes while a Cursor walks the items; integer-only layouts can take the shorter write_ints and
 * read_ints. Output grows in an OutRecord and goes to an emit callback, input comes from a Source.
 * Reads end in an Rd, which becomes a StageStop unless the caller's Branches covers it. The shared
 * output record, list line and list style outlive a call, so one write must finish before the next
 * begins.
 */
#include "recio.h"

#include <cstring>
#include <stdexcept>

#include "fields.h"
#include "layout.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "seal.h"
#include "units.h"

namespace io {
namespace detail {
namespace {

// Message texts are UTF-8 in this source and must leave it as cp1252, so literals with accents go
// through here. Names and record bytes are joined to the result as they stand and must not be
// converted again.
std::string msg(std::string_view utf8) { return cp1252::from_source(utf8); }

// ------------------------------------------------------------- items

// Walks the elements of the items in order.
struct Cursor {
    std::span<const Item> items;
    // i is the item and j the element inside it. Whenever i passes a finished item, j goes back to
    // 0.
    std::size_t i = 0, j = 0;

    // Must be called before item() and advance(): it steps over items with no elements, such as an
    // empty array, and is therefore not const. Without that step item() could hand out an element
    // that does not exist.
    bool has() {
        while (i < items.size() && items[i].count == 0) ++i;
        return i < items.size();
    }
    const Item& item() const { return items[i]; }
    void advance() {
        if (++j >= items[i].count) {
            ++i;
            j = 0;
        }
    }
};

const char* kind_name(Kind k) {
    switch (k) {
        case Kind::I32:
        case Kind::I64:
            return "an integer";
        case Kind::F32:
        case Kind::F64:
            return "a real";
        case Kind::Bool:
            return "a logical";
        default:
            return "a text";
    }
}

bool is_int(Kind k) { return k == Kind::I32 || k == Kind::I64; }
bool is_real(Kind k) { return k == Kind::F32 || k == Kind::F64; }
bool is_text(Kind k) {
    return k == Kind::Char || k == Kind::Text || k == Kind::Bytes || k == Kind::Source || k == Kind::String;
}

// A scalar carries its value in the item itself and ignores j; an array carries a pointer whose
// element type must agree with the kind. real_of works the same way.
std::int64_t int_of(const Item& it, std::size_t j) {
    if (!it.array) return it.iv;
    if (it.kind == Kind::I32) return static_cast<const std::int32_t*>(it.cp)[j];
    return static_cast<const std::int64_t*>(it.cp)[j];
}

double real_of(const Item& it, std::size_t j) {
    if (!it.array) return it.fv;
    if (it.kind == Kind::F32) return static_cast<const float*>(it.cp)[j];
    return static_cast<const double*>(it.cp)[j];
}

// The bytes of a text element; `tmp` holds a converted literal.
std::string_view text_of(const Item& it, std::size_t j, std::string& tmp) {
    switch (it.kind) {
        case Kind::Text:
            return static_cast<const Text*>(it.cp)[it.array ? j : 0].view();
        case Kind::Char:
            return std::string_view(static_cast<const char*>(it.cp) + (it.array ? j : 0), 1);
        case Kind::Bytes:
            return std::string_view(static_cast<const char*>(it.cp), it.len);
        case Kind::Source: {
            std::string_view s(static_cast<const char*>(it.cp), it.len);
            if (all_ascii(s)) return s;
            tmp = cp1252::from_source(s);
            return tmp;
        }
        default:
            return {};
    }
}

// Raised when the kind of an item does not suit the layout node that has to take it. Input and
// output share it, so both word the fault alike.
[[noreturn]] void mismatch(const Layout& l, const Node& n, const Item& it) {
    const char* d = n.op == Op::Int     ? "I"
                    : n.op == Op::Hex   ? "Z"
                    : n.op == Op::Fixed ? "F"
                    : n.op == Op::Exp   ? "E"
                                        : "A";
    layout_fault(l, std::string(d) + " cannot take " + kind_name(it.kind));
}

// --------------------------------------------------------------- output

// The record being built; T can move back over it.
struct OutRecord {
    std::string rec;
    // Next column to write, counted from 0. It may lie beyond the end of rec, because T only moves
    // it; the gap is filled when something is written there.
    std::size_t pos = 0;

    void clear() {
        rec.clear();
        pos = 0;
    }
    // Reserves n columns at pos and moves pos behind them. With "abc" in rec and pos 1, a request
    // for 4 overwrites "bc" and grows the record to 5; with pos 9, columns 3 to 8 are first filled
    // with blanks. Columns added for the field itself hold zero bytes, so the caller must fill all
    // n, and must do so before the record grows again and moves the pointer.
    char* field(std::size_t n) {
        if (pos == rec.size()) {
            rec.resize(pos + n);
        } else {
            if (pos > rec.size()) rec.resize(pos, ' ');
            if (pos + n > rec.size()) rec.resize(pos + n);
        }
        char* p = rec.data() + pos;
        pos += n;
        return p;
    }
    void put(const char* s, std::size_t n) {
        // Nothing to write must leave the record alone: field(0) would still pad it out to pos, so
        // an empty text after T would lengthen the record.
        if (n) std::memcpy(field(n), s, n);
    }
    void blanks(std::size_t n) {
        if (n) std::memset(field(n), ' ', n);
    }
};

void put_element(const Layout& l, const Node& n, const Item& it, std::size_t j, OutRecord& o) {
    switch (n.op) {
        case Op::Int:
            if (!is_int(it.kind)) mismatch(l, n, it);
            put_int(o.field(static_cast<std::size_t>(n.w)), n.w, n.d, int_of(it, j));
            return;
        case Op::Hex: {
            if (!is_int(it.kind)) mismatch(l, n, it);
            std::int64_t v = int_of(it, j);
            // Values that fit in 32 bits are shown as a 32-bit pattern even when they come from a
            // 64-bit item: -1 gives FFFFFFFF and not sixteen F. 4294967296 does not fit and keeps
            // its 64 bits, giving 100000000.
            std::uint64_t u = it.kind == Kind::I32 || (v >= INT32_MIN && v <= INT32_MAX)
                                  ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v))
                                  : static_cast<std::uint64_t>(v);
            put_hex(o.field(static_cast<std::size_t>(n.w)), n.w, u);
            return;
        }
        case Op::Fixed:
            if (!is_real(it.kind)) mismatch(l, n, it);
            put_fixed(o.field(static_cast<std::size_t>(n.w)), n.w, n.d, real_of(it, j));
            return;
        case Op::Exp:
            if (!is_real(it.kind)) mismatch(l, n, it);
            put_exp(o.field(static_cast<std::size_t>(n.w)), n.w, n.d, real_of(it, j));
            return;
        case Op::Alpha: {
            if (!is_text(it.kind)) mismatch(l, n, it);
            std::string tmp;
            std::string_view s = text_of(it, j, tmp);
            // A negative width stands for A without a number: the text takes as many columns as it
            // has bytes.
            if (n.w < 0) {
                o.put(s.data(), s.size());
            } else {
                auto w = static_cast<std::size_t>(n.w);
                // A text that is too long keeps its left end, one that is too short is pushed to
                // the right: "abc" gives "ab" in A2 and two blanks followed by "abc" in A5.
                if (s.size() >= w) {
                    o.put(s.data(), w);
                } else {
                    o.blanks(w - s.size());
                    o.put(s.data(), s.size());
                }
            }
            return;
        }
        default:
            return;
    }
}

// Interprets the nodes with ip as the program counter and calls emit once for each finished
// record. The record passed to emit is the buffer itself, cleared for the next one, so a caller
// that needs it later must copy it. With no items, the text in front of the first data node still
// makes a record.
template <class Emit>
void run_output(const Layout& l, std::span<const Item> items, OutRecord& o, Emit&& emit) {
    Cursor cur{items};
    o.clear();
    struct Group {
        int begin, left;
    } stack[20];
    int sp = 0;
    int ip = 0;
    const Node* nodes = l.nodes.data();
    while (true) {
        const Node& n = nodes[ip];
        switch (n.op) {
            case Op::Int:
            case Op::Hex:
            case Op::Fixed:
            case Op::Exp:
            case Op::Alpha:
                for (int r = 0; r < n.rep; ++r) {
                    // The items ran out in the middle of the layout. What was written before this
                    // node stays: a single item 7 under I3,' x ',I3 gives "  7 x ". Nodes from
                    // here on are not carried out.
                    if (!cur.has()) {
                        emit(o.rec);
                        return;
                    }
                    put_element(l, n, cur.item(), cur.j, o);
                    cur.advance();
                }
                ++ip;
                break;
            case Op::Skip:
                o.blanks(static_cast<std::size_t>(n.w));
                ++ip;
                break;
            case Op::Tab:
                // T counts columns from 1, so T1 is position 0. Only the position moves; a T at
                // the end of a layout does not lengthen the record.
                o.pos = static_cast<std::size_t>(n.w - 1);
                ++ip;
                break;
            case Op::Lit:
                o.put(l.text.data() + n.lit, n.lit_len);
                ++ip;
                break;
            case Op::Slash:
                // Each slash ends one record, so two in a row after some data emit that data and
                // then an empty record.
                for (int r = 0; r < n.rep; ++r) {
                    emit(o.rec);
                    o.clear();
                }
                ++ip;
                break;
            case Op::Begin:
                stack[sp++] = {ip, n.rep};
                ++ip;
                break;
            case Op::End:
                // The count falls at the end of a pass, so a group with repeat count 3 runs three
                // times. Going back lands just behind its Begin, since passing Begin again would
                // push a second entry.
                if (--stack[sp - 1].left > 0) {
                    ip = stack[sp - 1].begin + 1;
                } else {
                    --sp;
                    ++ip;
                }
                break;
            case Op::Stop:
                // The layout is used up. If items remain, the record is emitted and the walk goes
                // on from l.revert with a new one, so three items under a lone I5 make three
                // records.
                if (!cur.has()) {
                    emit(o.rec);
                    return;
                }
                // Without a data node in the part to be repeated no item would ever be taken, and
                // the loop would emit records without end.
                if (!l.revert_has_data) layout_fault(l, "items are left but the layout takes none");
                emit(o.rec);
                o.clear();
                // The stack is emptied before the jump, so l.revert has to name a node outside all
                // groups or the Begin of one. A target inside a group would meet its End with
                // nothing on the stack.
                sp = 0;
                ip = l.revert;
                break;
        }
    }
}

OutRecord& out_record() {
    // Kept between calls so that its room is reused. Both formatting loops clear it on entry,
    // which means an emit callback must not start another write that uses it.
    static OutRecord o;
    return o;
}

// ---------------------------------------------------------------- input

// Where records come from: a unit, or a text (internal records).
struct Source {
    Unit* unit = nullptr;
    std::string_view text;
    // Set once the text has been handed out: a text counts as exactly one record, and asking for a
    // second one is the end, or a bad record under end_as_bad.
    bool given = false;
    bool end_as_bad = false;  // direct access: no second record

    Rd next(std::string_view& rec) {
        if (unit) return unit->next_record(rec);
        if (given) return end_as_bad ? Rd::Bad : Rd::End;
        given = true;
        rec = text;
        return Rd::Ok;
    }
};

std::string_view columns(std::string_view rec, std::size_t pos, std::size_t w) {
    // A record shorter than its layout is no error: "12345" read at position 3 for 4 columns gives
    // "45", and a start beyond the end gives an empty field. The test also keeps substr from
    // throwing when pos is past the end.
    if (pos >= rec.size()) return {};
    return rec.substr(pos, w);
}

bool store_int(const Item& it, std::size_t j, std::int64_t v) {
    if (it.kind == Kind::I32) {
        // A value out of range makes the field malformed and leaves the variable as it was,
        // instead of being cut to 32 bits.
        if (v < INT32_MIN || v > INT32_MAX) return false;
        static_cast<std::int32_t*>(it.p)[it.array ? j : 0] = static_cast<std::int32_t>(v);
    } else {
        static_cast<std::int64_t*>(it.p)[it.array ? j : 0] = v;
    }
    return true;
}

void store_real(const Item& it, std::size_t j, double v) {
    if (it.kind == Kind::F32)
        static_cast<float*>(it.p)[it.array ? j : 0] = static_cast<float>(v);
    else
        static_cast<double*>(it.p)[it.array ? j : 0] = v;
}

void store_text(const Item& it, std::size_t j, std::string_view s, std::size_t width) {
    switch (it.kind) {
        case Kind::Text:
            static_cast<Text*>(it.p)[it.array ? j : 0].assign(s);
            return;
        case Kind::Char:
            // An empty field, as met beyond the end of a short record, reads as a blank.
            static_cast<char*>(it.p)[it.array ? j : 0] = s.empty() ? ' ' : s[0];
            return;
        case Kind::String: {
            auto* str = static_cast<std::string*>(it.p);
            str->assign(s);
            // A string has no length of its own, so the width of the field gives it one: three
            // characters left in the record under A5 become a string of five. A width of 0 asks
            // for no padding.
            if (str->size() < width) str->resize(width, ' ');
            return;
        }
        default:
            return;
    }
}

// How many characters the variable takes. A std::string answers npos, and get_element then uses
// the width of the field or, without a width, the rest of the record.
std::size_t declared_length(const Item& it, std::size_t j) {
    if (it.kind == Kind::Text) return static_cast<const Text*>(it.p)[it.array ? j : 0].size();
    if (it.kind == Kind::Char) return 1;
    return std::string::npos;  // std::string: the rest of the record
}

// Reads one element; false when the field is malformed.
bool get_element(const Layout& l, const Node& n, const Item& it, std::size_t j, std::string_view rec,
                 std::size_t& pos) {
    switch (n.op) {
        case Op::Int:
        case Op::Hex: {
            if (!is_int(it.kind)) mismatch(l, n, it);
            std::string_view f = columns(rec, pos, static_cast<std::size_t>(n.w));
            // The position moves on before the field is parsed and by the full width, even when
            // the record ended inside the field, so later fields keep their columns.
            pos += static_cast<std::size_t>(n.w);
            std::int64_t v;
            if (!(n.op == Op::Int ? parse_int(f, v) : parse_hex(f, v))) return false;
            return store_int(it, j, v);
        }
        case Op::Fixed:
        case Op::Exp: {
            if (!is_real(it.kind)) mismatch(l, n, it);
            std::string_view f = columns(rec, pos, static_cast<std::size_t>(n.w));
            pos += static_cast<std::size_t>(n.w);
            double v;
            if (!parse_real(f, n.d, v)) return false;
            store_real(it, j, v);
            return true;
        }
        case Op::Alpha: {
            // Bytes and Source describe text for output and store_text has no case for them, so
            // reading into one is a fault of the layout's caller and not of the data.
            if (!is_text(it.kind) || it.kind == Kind::Bytes || it.kind == Kind::Source) mismatch(l, n, it);
            std::size_t len = declared_length(it, j);
            if (n.w < 0) {
                // The comparison comes first because the subtraction is unsigned and would wrap
                // around once T or a skip has moved pos beyond the record.
                if (len == std::string::npos) len = pos < rec.size() ? rec.size() - pos : 0;
                store_text(it, j, columns(rec, pos, len), 0);
                pos += len;
                return true;
            }
            auto w = static_cast<std::size_t>(n.w);
            if (len == std::string::npos) {
                store_text(it, j, columns(rec, pos, w), w);
            } else if (w >= len) {
                store_text(it, j, columns(rec, pos + (w - len), len), 0);
            } else {
                store_text(it, j, columns(rec, pos, w), 0);
            }
            pos += w;
            return true;
        }
        default:
            return true;
    }
}

struct InputFailure {
    // Filled when a field turns out malformed, for the message. It is a view that owns no bytes,
    // so it must be used before the source moves to another record.
    std::string_view record;
};

// Counterpart of run_output, with the same group stack and the same return to l.revert. Elements
// are stored as they are read, so after End or Bad the variables ahead of the failure already hold
// new values.
Rd run_input(const Layout& l, std::span<const Item> items, Source& src, InputFailure& failure) {
    Cursor cur{items};
    std::string_view rec;
    // The first record is taken before any item is looked at, so a read with no items still uses
    // up one record.
    Rd r = src.next(rec);
    if (r != Rd::Ok) return r;
    std::size_t pos = 0;
    struct Group {
        int begin, left;
    } stack[20];
    int sp = 0;
    int ip = 0;
    const Node* nodes = l.nodes.data();
    while (true) {
        const Node& n = nodes[ip];
        switch (n.op) {
            case Op::Int:
            case Op::Hex:
            case Op::Fixed:
            case Op::Exp:
            case Op::Alpha:
                for (int k = 0; k < n.rep; ++k) {
                    // The list is satisfied, and the rest of the record is dropped: the next read
                    // starts on a new record.
                    if (!cur.has()) return Rd::Ok;
                    if (!get_element(l, n, cur.item(), cur.j, rec, pos)) {
                        failure.record = rec;
                        return Rd::Bad;
                    }
                    cur.advance();
                }
                ++ip;
                break;
            case Op::Skip:
                pos += static_cast<std::size_t>(n.w);
                ++ip;
                break;
            case Op::Tab:
                pos = static_cast<std::size_t>(n.w - 1);
                ++ip;
                break;
            case Op::Lit:
                // A literal is not compared with the input; its columns are passed over.
                pos += n.lit_len;
                ++ip;
                break;
            case Op::Slash:
                for (int k = 0; k < n.rep; ++k) {
                    r = src.next(rec);
                    if (r != Rd::Ok) return r;
                    pos = 0;
                }
                ++ip;
                break;
            case Op::Begin:
                stack[sp++] = {ip, n.rep};
                ++ip;
                break;
            case Op::End:
                if (--stack[sp - 1].left > 0) {
                    ip = stack[sp - 1].begin + 1;
                } else {
                    --sp;
                    ++ip;
                }
                break;
            case Op::Stop:
                // Tested before the next record is asked for, so a list that ends together with
                // the layout does not use up one record too many or run into the end of the file.
                if (!cur.has()) return Rd::Ok;
                if (!l.revert_has_data) layout_fault(l, "items are left but the layout takes none");
                r = src.next(rec);
                if (r != Rd::Ok) return r;
                pos = 0;
                sp = 0;
                ip = l.revert;
                break;
        }
    }
}

std::string shown(std::string_view rec) {
    std::string s(rec.substr(0, 80));
    if (rec.size() > 80) s += "...";
    return s;
}

[[noreturn]] void stop_end(const Unit& u) {
    throw StageStop(msg("### Fin de fichier inattendue : ") + u.display_name() + run_again({u.path()}));
}

[[noreturn]] void stop_bad(const Unit& u, std::string_view layout, std::string_view rec) {
    throw StageStop(msg("### Enregistrement illisible dans ") + u.display_name() + msg(" (enregistrement ") +
                    std::to_string(u.records_before()) + msg(", format ") + std::string(layout) + ") : \"" +
                    shown(rec) + "\"" + run_again({u.path()}));
}

// Decides which outcomes go back to the caller. An end of file stops the stage only when the
// caller gave no branch at all, a bad record stops it unless both were given. Ok passes through
// untouched.
Rd settle(Rd r, Branches b, const Unit& u, std::string_view layout, std::string_view rec) {
    if (r == Rd::End && b == Branches::None) stop_end(u);
    if (r == Rd::Bad && b != Branches::Both) stop_bad(u, layout, rec);
    return r;
}

// The screen lines are buffered like any stream. Unit 6 and the default
// unit may both write to standard output, each with its own buffer: before
// one of them takes a line, the other gives up what it holds, so that the
// lines keep their order.
Unit& writable(int number) {
    if (number == Terminal) {
        flush_console_on_standard_output();
        return terminal_output();
    }
    Unit& u = unit(number);
    if (number == Console) {
        // The console has a path only while it is redirected to a file. Without one it shares
        // standard output with the terminal, whose waiting lines must go first.
        if (u.path().empty()) terminal_output().flush();
    }
    return u;
}

// A keyboard read shows first whatever is waiting for the screen.
Unit& readable(int number) {
    if (number == Terminal) {
        flush_screen();
        return terminal_input();
    }
    return unit(number);
}

// Refuses units that formatted sequential transfers cannot use. Misuse by the calling code is a
// logic_error here and throughout, while trouble with a file or its contents is a StageStop.
void sequential_text(const Unit& u) {
    if (u.unformatted())
        throw std::logic_error("record I/O: unit " + std::to_string(u.number()) + " is unformatted");
    if (u.record_length() > 0)
        throw std::logic_error("record I/O: unit " + std::to_string(u.number()) + " is a direct-access file");
}

// ----------------------------------------------------------- free layout

ListStyle g_style = ListStyle::Columns12;

// A number of a free-layout line, right-aligned in its width. An integer
// is made here, digit by digit, without a string of its own: the screen
// of some stages takes hundreds of thousands of such lines.
class FreeNumber {
public:
    FreeNumber(const Item& it, std::size_t j) {
        std::size_t width;
        switch (it.kind) {
            case Kind::I32:
            case Kind::I64:
                set_int(int_of(it, j));
                // The value 42 comes out behind ten blanks in the first style and behind nine in
                // the other.
                width = g_style == ListStyle::Columns12 ? 12 : 11;
                break;
            case Kind::F32:
                real_ = free_real(real_of(it, j), 7);
                text_ = real_;
                width = 15;
                break;
            case Kind::F64:
                real_ = free_real(real_of(it, j), 15);
                text_ = real_;
                width = 24;
                break;
            default:  // Bool
                text_ = it.iv != 0 ? "T" : "F";
                width = 2;
                break;
        }
        // A number longer than its width is written in full without padding, so nothing is cut off
        // or replaced by stars.
        pad_ = text_.size() >= width ? 0 : width - text_.size();
    }
    // text_ may point into digits_ or real_ of this very object. A copy would keep pointing into
    // the first one, hence none is allowed.
    FreeNumber(const FreeNumber&) = delete;
    FreeNumber& operator=(const FreeNumber&) = delete;

    std::size_t size() const { return pad_ + text_.size(); }
    void append_to(std::string& rec) const {
        // From a row of blanks: a plain copy, not a fill call.
        static constexpr char kBlanks[] = "                        ";
        static_assert(sizeof kBlanks > 24, "the widest number takes 24 columns");
        rec.append(kBlanks, pad_);
        rec.append(text_);
    }

private:
    void set_int(std::int64_t v) {
        // Negated as an unsigned number, because the lowest 64-bit value has no positive
        // counterpart. It gives 9223372036854775808, and its 19 digits and sign fit the 24 places
        // of digits_.
        std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        char* const end = digits_ + sizeof digits_;
        char* p = end;
        // Digits come out last first, so they are laid down from the end of the buffer. The test
        // stands at the bottom so that zero still gives one digit.
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (v < 0) *--p = '-';
        text_ = std::string_view(p, static_cast<std::size_t>(end - p));
    }

    char digits_[24];
    std::string real_;
    std::string_view text_;
    std::size_t pad_ = 0;
};

template <class Emit>
void run_list(std::span<const Item> items, Emit&& emit) {
    constexpr std::size_t kLine = 80;
    // One line's room kept from call to call: some stages write hundreds of
    // thousands of screen lines. The line is handed on before the next call.
    static std::string room;
    std::string& rec = room;
    // Every line starts with one blank, which counts towards the 80 columns. An empty item list
    // therefore still writes a line holding just that blank.
    rec.assign(1, ' ');
    bool after_number = false;
    std::string tmp;
    Cursor cur{items};
    while (cur.has()) {
        const Item& it = cur.item();
        if (is_text(it.kind)) {
            std::string_view t = text_of(it, cur.j, tmp);
            if (g_style == ListStyle::Wrap80) {
                // Cuts a long text into full lines: of 100 characters at the start of a line, 79
                // follow the leading blank and the other 21 go to the next line. A line already at
                // 80 has no room, is emitted as it is, and the text starts on the next. No step
                // lets rec grow past 80 before this point, which the unsigned difference relies
                // on; an empty text must not break the line.
                while (!t.empty() && t.size() >= kLine - rec.size()) {
                    std::size_t room = kLine - rec.size();
                    rec.append(t.substr(0, room));
                    t.remove_prefix(room);
                    emit(rec);
                    rec.assign(1, ' ');
                }
            }
            rec.append(t);
            after_number = false;
        } else {
            const FreeNumber s(it, cur.j);
            if (g_style == ListStyle::Wrap80) {
                // One more blank after a number, except at the start of a line.
                std::size_t extra = after_number ? 1 : 0;
                // A number is not split between lines. Single-precision values take 15 columns, so
                // five of them fill a line exactly, 1 + 15 + 4 * 16 = 80, and the sixth starts a
                // new one. The second test avoids emitting an empty line ahead of a number too
                // wide for any line.
                if (rec.size() + extra + s.size() > kLine && rec.size() > 1) {
                    emit(rec);
                    rec.assign(1, ' ');
                    extra = 0;
                }
                rec.append(extra, ' ');
            }
            s.append_to(rec);
            after_number = true;
        }
        cur.advance();
    }
    emit(rec);
}

// Free-layout input: values separated by blanks, commas or line ends.
Rd run_list_input(std::span<const Item> items, Source& src, InputFailure& failure) {
    std::string_view rec;
    Rd r = src.next(rec);
    if (r != Rd::Ok) return r;
    std::size_t pos = 0;
    Cursor cur{items};
    // Runs of separators count as one, so "1,,2" gives two values, 1 and 2. Quotes have no special
    // meaning, and a text item takes one token.
    auto sep = [](char c) { return c == ' ' || c == ',' || c == '\t'; };
    while (cur.has()) {
        while (pos < rec.size() && sep(rec[pos])) ++pos;
        // The line is used up, or was blank from the start. The current item stays where it is and
        // is looked for in the next record, so one list may spread over several lines.
        if (pos >= rec.size()) {
            r = src.next(rec);
            if (r != Rd::Ok) return r;
            pos = 0;
            continue;
        }
        std::size_t start = pos;
        while (pos < rec.size() && !sep(rec[pos])) ++pos;
        std::string_view tok = rec.substr(start, pos - start);
        const Item& it = cur.item();
        bool ok = true;
        if (is_int(it.kind)) {
            std::int64_t v;
            ok = parse_int(tok, v) && store_int(it, cur.j, v);
        } else if (is_real(it.kind)) {
            double v;
            // There is no layout to give a number of decimals, so -1 stands in its place.
            ok = parse_real(tok, -1, v);
            if (ok) store_real(it, cur.j, v);
        } else if (it.kind == Kind::Text || it.kind == Kind::Char || it.kind == Kind::String) {
            store_text(it, cur.j, tok, 0);
        } else {
            throw std::logic_error("record I/O: free-layout read into " + std::string(kind_name(it.kind)));
        }
        if (!ok) {
            failure.record = rec;
            return Rd::Bad;
        }
        cur.advance();
    }
    return Rd::Ok;
}

// ---------------------------------------------------------- unformatted

void append_binary(std::string& out, const Item& it) {
    std::string tmp;
    auto raw = [&](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
    for (std::size_t j = 0; j < it.count; ++j) {
        switch (it.kind) {
            case Kind::I32: {
                auto v = static_cast<std::int32_t>(int_of(it, j));
                raw(&v, 4);
                break;
            }
            case Kind::I64: {
                std::int64_t v = int_of(it, j);
                raw(&v, 8);
                break;
            }
            case Kind::F32: {
                auto v = static_cast<float>(real_of(it, j));
                raw(&v, 4);
                break;
            }
            case Kind::F64: {
                double v = real_of(it, j);
                raw(&v, 8);
                break;
            }
            case Kind::Bool: {
                std::int32_t v = it.iv != 0;
                raw(&v, 4);
                break;
            }
            default: {
                std::string_view s = text_of(it, j, tmp);
                raw(s.data(), s.size());
                break;
            }
        }
    }
}

// Takes the elements of one item off the front of payload, which the caller passes on to the next
// item. False means that too few bytes were left; elements before that point are already stored.
bool take_binary(std::string_view& payload, const Item& it) {
    for (std::size_t j = 0; j < it.count; ++j) {
        auto take = [&](void* dst, std::size_t n) {
            if (payload.size() < n) return false;
            std::memcpy(dst, payload.data(), n);
            payload.remove_prefix(n);
            return true;
        };
        std::size_t k = it.array ? j : 0;
        switch (it.kind) {
            case Kind::I32:
                if (!take(static_cast<std::int32_t*>(it.p) + k, 4)) return false;
                break;
            case Kind::I64:
                if (!take(static_cast<std::int64_t*>(it.p) + k, 8)) return false;
                break;
            case Kind::F32:
                if (!take(static_cast<float*>(it.p) + k, 4)) return false;
                break;
            case Kind::F64:
                if (!take(static_cast<double*>(it.p) + k, 8)) return false;
                break;
            case Kind::Char:
                if (!take(static_cast<char*>(it.p) + k, 1)) return false;
                break;
            case Kind::Text: {
                Text& t = static_cast<Text*>(it.p)[k];
                // A Text takes as many bytes as its own length, so its size must be set before the
                // read and match what was written.
                if (payload.size() < t.size()) return false;
                t.assign(payload.substr(0, t.size()));
                payload.remove_prefix(t.size());
                break;
            }
            case Kind::String:
                // A string has no length to go by and takes all that is left, so it belongs at the
                // end of the item list.
                static_cast<std::string*>(it.p)->assign(payload);
                payload = {};
                break;
            default:
                throw std::logic_error("record I/O: unformatted read into " +
                                       std::string(kind_name(it.kind)));
        }
    }
    return true;
}

// --------------------------------------------- integer-only layouts

bool all_ints(std::span<const Item> items, bool input) {
    for (const Item& it : items) {
        if (input ? it.kind != Kind::I32 : !is_int(it.kind)) return false;
    }
    return true;
}

Rd read_ints(const Layout& l, std::span<const Item> items, Unit& u, InputFailure& failure) {
    std::string_view rec;
    if (items.size() == 1 && items[0].array) {
        // One array, the usual read of a table: its elements in a row.
        auto* const dst = static_cast<std::int32_t*>(items[0].p);
        const std::size_t count = items[0].count;
        std::size_t j = 0;
        // Ten elements under a layout of four fields take three records, with 4, 4 and 2 values.
        // The count is checked after a full record as well, so an array of eight does not ask for
        // a third.
        do {
            Rd r = u.next_record(rec);
            if (r != Rd::Ok) return r;
            for (const IntField& f : l.fields) {
                // Comes before the field is parsed: the unused fields of the last record may hold
                // anything and must not make the read fail.
                if (j == count) return Rd::Ok;
                if (!int_field(rec, f.offset, f.width, dst[j])) {
                    failure.record = rec;
                    return Rd::Bad;
                }
                ++j;
            }
        } while (j < count);
        return Rd::Ok;
    }
    Cursor cur{items};
    do {
        Rd r = u.next_record(rec);
        if (r != Rd::Ok) return r;
        for (const IntField& f : l.fields) {
            if (!cur.has()) return Rd::Ok;
            const Item& it = cur.item();
            auto* dst = static_cast<std::int32_t*>(it.p) + (it.array ? cur.j : 0);
            if (!int_field(rec, f.offset, f.width, *dst)) {
                failure.record = rec;
                return Rd::Bad;
            }
            cur.advance();
        }
    } while (cur.has());
    return Rd::Ok;
}

inline void int_text(char* out, std::uint32_t w, int min_digits, std::int64_t v) {
    // Quick way for plain values of up to nine digits. If the field is too narrow, as for 1234 in
    // three columns, digits remain when p reaches out; put_int then writes the whole field again,
    // over what was put there. The loop writes before it tests, so w must be at least 1.
    if (min_digits < 0 && v >= 0 && v < 1000000000) {
        auto u = static_cast<std::uint32_t>(v);
        char* p = out + w;
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && p > out);
        if (u == 0) {
            while (p > out) *--p = ' ';
            return;
        }
    }
    put_int(out, static_cast<int>(w), min_digits, v);
}

// Must give the same records as run_output for these layouts, since write_items chooses between
// the two by layout and items alone.
template <class Emit>
void write_ints(const Layout& l, std::span<const Item> items, OutRecord& o, Emit&& emit) {
    Cursor cur{items};
    o.clear();
    while (true) {
        for (const IntField& f : l.fields) {
            // The blanks in front of a field are written before the items are checked, just as
            // run_output carries out a skip before it finds that no item is left.
            if (o.rec.size() < f.offset) o.rec.resize(f.offset, ' ');
            if (!cur.has()) {
                emit(o.rec);
                return;
            }
            std::size_t at = o.rec.size();
            o.rec.resize(at + f.width);
            int_text(o.rec.data() + at, f.width, f.min_digits, int_of(cur.item(), cur.j));
            cur.advance();
        }
        // Blanks behind the last field belong to the record when the layout was gone through to
        // its end, even if the items end there too.
        if (o.rec.size() < l.width) o.rec.resize(l.width, ' ');
        emit(o.rec);
        if (!cur.has()) return;
        o.rec.clear();
    }
}

}  // namespace

// ------------------------------------------------------------ entries

void write_items(int unit, std::string_view layout, std::span<const Item> items) {
    const Layout& l = compiled(layout);
    Unit& u = writable(unit);
    sequential_text(u);
    auto put = [&](std::string_view rec) { u.put_record(rec); };
    if (l.int_only && all_ints(items, false))
        write_ints(l, items, out_record(), put);
    else
        run_output(l, items, out_record(), put);
}

void write_one_int(int unit, std::string_view layout, std::int64_t v, bool wide) {
    const Layout& l = compiled(layout);
    Unit* u = find_unit(unit);
    // Shortcut for a single integer: the field is formed directly in the unit's own buffer,
    // without an item list or an OutRecord. Each byte of the l.width reserved must be set before
    // record_done. Other layouts, and units that are not open or not plain text, go through
    // write_items.
    if (l.int_only && l.fields.size() == 1 && u && u->plain_text()) {
        const IntField& f = l.fields[0];
        char* p = u->record_space(l.width);
        std::memset(p, ' ', f.offset);
        int_text(p + f.offset, f.width, f.min_digits, v);
        std::memset(p + f.offset + f.width, ' ', l.width - f.offset - f.width);
        u->record_done();
        return;
    }
    Item it;
    it.kind = wide ? Kind::I64 : Kind::I32;
    it.iv = v;
    write_items(unit, layout, std::span<const Item>(&it, 1));
}

// The direct path parses the first field straight into v and ignores any further ones, as a list
// of one item would. settle is called just when something went wrong.
Rd read_one_int(int unit, std::string_view layout, std::int32_t& v, Branches branches) {
    const Layout& l = compiled(layout);
    Unit* u = find_unit(unit);
    if (l.int_only && u && u->plain_text()) {
        std::string_view rec;
        Rd r = u->next_record(rec);
        if (r == Rd::Ok && !int_field(rec, l.fields[0].offset, l.fields[0].width, v)) r = Rd::Bad;
        return r == Rd::Ok ? r : settle(r, branches, *u, layout, rec);
    }
    Item it;
    it.kind = Kind::I32;
    it.p = &v;
    it.cp = &v;
    return read_items(unit, layout, std::span<const Item>(&it, 1), branches);
}

Rd read_items(int unit, std::string_view layout, std::span<const Item> items, Branches branches) {
    const Layout& l = compiled(layout);
    Unit& u = readable(unit);
    sequential_text(u);
    InputFailure failure;
    Rd r;
    if (l.int_only && all_ints(items, true)) {
        r = read_ints(l, items, u, failure);
    } else {
        Source src;
        src.unit = &u;
        r = run_input(l, items, src, failure);
    }
    return settle(r, branches, u, layout, failure.record);
}

void write_direct_items(int unit, long record, std::string_view layout, std::span<const Item> items) {
    const Layout& l = compiled(layout);
    // The parameter unit hides the function of that name, which therefore needs its qualifier.
    Unit& u = detail::unit(unit);
    if (u.record_length() <= 0)
        throw std::logic_error("record I/O: unit " + std::to_string(unit) + " is not a direct-access file");
    if (record < 1) throw std::logic_error("record I/O: record number " + std::to_string(record));
    int n = 0;
    std::string one;
    run_output(l, items, out_record(), [&](std::string_view rec) {
        // Later records are only counted. The first has to be copied, because the callback sees a
        // buffer that is cleared and filled again.
        if (n++ == 0) one.assign(rec);
    });
    if (n > 1) layout_fault(l, "a direct-access record is one record");
    auto recl = static_cast<std::size_t>(u.record_length());
    if (one.size() > recl) layout_fault(l, "the record is longer than " + std::to_string(recl));
    // Direct records have a fixed length, so a short one is filled up with blanks: 12 columns in a
    // file of 80-byte records get 68 of them.
    one.resize(recl, ' ');
    u.write_direct(record, one);
}

Rd read_direct_items(int unit, long record, std::string_view layout, std::span<const Item> items,
                     Branches branches) {
    const Layout& l = compiled(layout);
    Unit& u = detail::unit(unit);
    if (u.record_length() <= 0)
        throw std::logic_error("record I/O: unit " + std::to_string(unit) + " is not a direct-access file");
    std::string_view rec;
    Rd r = u.read_direct(record, rec);
    InputFailure failure;
    if (r == Rd::Ok) {
        Source src;
        src.text = rec;
        // A layout that asks for a second record reads beyond what a direct record can hold. That
        // is reported as a bad record, since no end of file is involved.
        src.end_as_bad = true;
        r = run_input(l, items, src, failure);
    }
    // End and Bad are treated alike here, unlike in settle: a caller must have given both branches
    // to get either of them back.
    if (r != Rd::Ok && branches != Branches::Both)
        throw StageStop(msg("### Enregistrement ") + std::to_string(record) + msg(" illisible dans ") +
                        u.display_name() + msg(" (format ") + std::string(layout) + ")" +
                        run_again({u.path()}));
    return r;
}

std::string format_items(std::string_view layout, std::span<const Item> items, bool single_record) {
    const Layout& l = compiled(layout);
    std::string out;
    int n = 0;
    // A record of its own, so that formatting a text leaves the shared one alone.
    OutRecord o;
    run_output(l, items, o, [&](std::string_view rec) {
        // A single record is returned bare and a second one is a fault of the layout; otherwise
        // each record, the last included, ends with a carriage return and line feed.
        if (single_record) {
            if (n > 0) layout_fault(l, "an internal record is one record");
            out.assign(rec);
        } else {
            out.append(rec);
            out += "\r\n";
        }
        ++n;
    });
    return out;
}

Rd read_internal_items(std::string_view record, std::string_view layout, std::span<const Item> items,
                       Branches branches) {
    const Layout& l = compiled(layout);
    Source src;
    src.text = record;
    InputFailure failure;
    Rd r = run_input(l, items, src, failure);
    if (r != Rd::Ok && branches != Branches::Both)
        throw StageStop(msg("### Lecture impossible de \"") + shown(record) + msg("\" avec le format ") +
                        std::string(layout));
    return r;
}

void write_list_items(int unit, std::span<const Item> items) {
    Unit& u = writable(unit);
    sequential_text(u);
    run_list(items, [&](std::string_view rec) { u.put_record(rec); });
}

Rd read_list_items(int unit, std::span<const Item> items, Branches branches) {
    Unit& u = readable(unit);
    sequential_text(u);
    Source src;
    src.unit = &u;
    InputFailure failure;
    Rd r = run_list_input(items, src, failure);
    return settle(r, branches, u, "*", failure.record);
}

Rd read_list_internal_items(std::string_view text, std::span<const Item> items, Branches branches) {
    Source src;
    src.text = text;
    InputFailure failure;
    Rd r = run_list_input(items, src, failure);
    if (r != Rd::Ok && branches != Branches::Both)
        throw StageStop(msg("### Lecture impossible de \"") + shown(text) + "\"");
    return r;
}

void write_bin_items(int unit, std::span<const Item> items) {
    Unit& u = detail::unit(unit);
    if (!u.unformatted())
        throw std::logic_error("record I/O: unit " + std::to_string(unit) + " is formatted");
    // All items are gathered into one payload first, so one call makes one record however many
    // items it has.
    std::string payload;
    for (const Item& it : items) append_binary(payload, it);
    u.put_binary(payload);
}

Rd read_bin_items(int unit, std::span<const Item> items, Branches branches) {
    Unit& u = detail::unit(unit);
    if (!u.unformatted())
        throw std::logic_error("record I/O: unit " + std::to_string(unit) + " is formatted");
    std::string_view payload;
    Rd r = u.next_binary(payload);
    if (r == Rd::Ok) {
        // The items share one view that shrinks as they take their bytes. Bytes left over at the
        // end are ignored, so a list shorter than the record is accepted; a longer one makes the
        // record bad.
        for (const Item& it : items)
            if (!take_binary(payload, it)) {
                r = Rd::Bad;
                break;
            }
    }
    if (r == Rd::End && branches == Branches::None) stop_end(u);
    if (r == Rd::Bad && branches != Branches::Both)
        throw StageStop(msg("### Enregistrement trop court dans ") + u.display_name() +
                        msg(" (enregistrement ") + std::to_string(u.records_before()) + ")" +
                        run_again({u.path()}));
    return r;
}

}  // namespace detail

// --------------------------------------------------------------- files

namespace {

bool do_open(int unit, const std::string& path, const OpenOptions& o, std::string* error) {
    if (unit == Console || unit == Terminal)
        throw std::logic_error("record I/O: unit " + std::to_string(unit) +
                               " is the console (see redirect_console)");
    if (unit < 0) throw std::logic_error("record I/O: unit " + std::to_string(unit));
    if (o.record_length < 0)
        throw std::logic_error("record I/O: record length " + std::to_string(o.record_length));
    detail::Unit& u = detail::open_unit(unit);
    if (!u.open_file(path, o, error)) {
        // The unit was registered before the file was opened. Dropping it on failure keeps is_open
        // and path_of from reporting a unit that has no file.
        detail::drop_unit(unit);
        return false;
    }
    return true;
}

}  // namespace

void open(int unit, const std::string& path, OpenOptions options) {
    std::string error;
    if (!do_open(unit, path, options, &error)) throw StageStop(error);
}

void open(int unit, const std::string& path, Status status) { open(unit, path, OpenOptions{status}); }

void open(int unit, const std::string& path, std::string_view status) {
    // Blanks are removed and case is ignored, so "old " means Status::Old. The cast to unsigned
    // char is needed because toupper is undefined for negative values other than EOF. An unknown
    // word is an error of the calling code.
    std::string s;
    for (char c : status)
        if (c != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Status st;
    if (s.empty() || s == "UNKNOWN")
        st = Status::None;
    else if (s == "OLD")
        st = Status::Old;
    else if (s == "NEW")
        st = Status::New;
    else if (s == "SCRATCH")
        st = Status::Scratch;
    else if (s == "REPLACE")
        st = Status::Replace;
    else
        throw std::logic_error("record I/O: open status \"" + std::string(status) + "\"");
    open(unit, path, OpenOptions{st});
}

void open_scratch(int unit, Form form) { open(unit, "", OpenOptions{Status::Scratch, form}); }

void open_unformatted(int unit, const std::string& path, Status status) {
    open(unit, path, OpenOptions{status, Form::Unformatted});
}

void open_direct(int unit, const std::string& path, int record_length, Status status) {
    if (record_length < 1)
        throw std::logic_error("record I/O: record length " + std::to_string(record_length));
    open(unit, path, OpenOptions{status, Form::Formatted, record_length});
}

// Returns false for the caller to deal with a file that could not be opened. The two checks that
// can still stop the stage apply to Status::Old alone; with another status the reason for the
// failure is dropped.
bool try_open(int unit, const std::string& path, OpenOptions options) {
    std::string error;
    if (do_open(unit, path, options, &error)) return true;
    // Only a missing file is the caller's to handle: one that is there but
    // cannot be read would otherwise pass for missing.
    if (options.status == Status::Old && !path.empty() && fsx::exists(path)) throw StageStop(error);
    // A file that a stage of this analysis wrote and that is gone is no
    // missing input its reader may go without.
    if (options.status == Status::Old && !path.empty() && seal::recorded_but_gone(path))
        throw StageStop(missing_message(path));
    return false;
}

void close(int unit, bool remove) {
    if (unit == Terminal) {
        // The terminal cannot be closed: its waiting lines are shown, and remove has no effect.
        detail::terminal_output().flush();
        return;
    }
    if (detail::find_unit(unit) == nullptr) return;
    if (unit == Console) {
        // The console goes back to standard output.
        detail::drop_unit(unit, remove);
        // The unit is looked up again, because the one dropped just before must no longer be used.
        detail::unit(Console).flush();
        return;
    }
    detail::drop_unit(unit, remove);
}

void close_all() {
    for (int n : detail::open_unit_numbers()) detail::drop_unit(n);
    detail::unit(Console).flush();
    detail::terminal_output().flush();
}

bool is_open(int unit) { return unit == Terminal || detail::find_unit(unit) != nullptr; }

std::string path_of(int unit) {
    detail::Unit* u = detail::find_unit(unit);
    return u ? u->path() : std::string();
}

void rewind(int unit) { detail::unit(unit).rewind(); }
void backspace(int unit) { detail::unit(unit).backspace(); }
void endfile(int unit) { detail::unit(unit).endfile(); }
// A unit that is not open is passed over in silence.
void flush(int unit) {
    if (unit == Terminal)
        detail::terminal_output().flush();
    else if (detail::Unit* u = detail::find_unit(unit))
        u->flush();
}

bool exists(const std::string& path) { return fsx::exists(path); }

bool rename(const std::string& from, const std::string& to) {
    // The old name has to be resolved before the move and the new one after it, each while the
    // file bears it. The record of the change is made only once the move has succeeded.
    const std::string old_name = fsx::resolve(from);
    if (!fsx::rename(from, to)) return false;
    seal::note_renamed(old_name, fsx::resolve(to));
    return true;
}

void redirect_console(const std::string& path) {
    // Lines still waiting were written for the screen, so they go out before the console changes
    // its destination.
    detail::flush_screen();
    detail::Unit& u = detail::open_unit(Console);
    std::string error;
    if (!u.open_file(path, OpenOptions{Status::Replace}, &error)) {
        // After a failure the console must not stay tied to a file that was not opened.
        detail::drop_unit(Console);
        throw StageStop(error);
    }
}

void set_list_style(ListStyle style) { detail::g_style = style; }
ListStyle list_style() { return detail::g_style; }

void stop_in_file(std::string_view message, const std::string& path) {
    // The message alone is converted; the path is appended as the caller gave it.
    if (path.empty()) throw StageStop(detail::msg(message));
    throw StageStop(detail::msg(message) + " : " + path + detail::run_again({path}));
}

void stop_in_files(std::string_view message, const std::string& path_a, const std::string& path_b) {
    // stop_in_file always throws, so these lines do not fall through. With both paths missing, the
    // first one ends in a stop that carries just the message.
    if (path_a.empty()) stop_in_file(message, path_b);
    if (path_b.empty()) stop_in_file(message, path_a);
    throw StageStop(detail::msg(message) + " : " + path_a + " et " + path_b +
                    detail::run_again({path_a, path_b}));
}

// For callers that took an outcome back through their branches and then decide to stop after all.
// Whatever is not End is reported as an unreadable record, so it should not be called with Ok.
void stop_on(int unit, Rd outcome) {
    detail::Unit* u = detail::find_unit(unit);
    std::string name = u ? u->display_name() : "unit " + std::to_string(unit);
    const std::string again = u ? detail::run_again({name}) : std::string();
    if (outcome == Rd::End) throw StageStop(detail::msg("### Fin de fichier inattendue : ") + name + again);
    throw StageStop(detail::msg("### Enregistrement illisible dans ") + name + again);
}

}  // namespace io
