/*
 * Turns the text of a record layout into a flat list of nodes and keeps the result for the life of
 * the process. compiled_slow looks the text up in a map, parses it when it is new, then fills the
 * slot that the inline lookup of the header tests first. The parser is a recursive descent over
 * the code page text: list reads the separators, item one descriptor, and a group becomes a Begin
 * and an End linked by index. A last pass over the nodes derives the restart point and the fixed
 * integer columns.
 */
#include "layout.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/cp1252.h"

namespace io::detail {

void layout_fault(std::string_view layout, const std::string& what) {
    throw std::logic_error("record layout \"" + std::string(layout) + "\": " + what);
}

// Quotes the source as given, since the text is in the code page and gains the literal bytes after
// parsing.
void layout_fault(const Layout& l, const std::string& what) { layout_fault(l.source, what); }

namespace {

// The outer parentheses are level 1, so 15 groups may nest inside them; this also bounds the
// recursion of list and item.
constexpr int kMaxDepth = 16;

class Parser {
public:
    Parser(Layout& l) : l_(l), s_(l.text) {}

    void parse() {
        skip_blanks();
        if (at_end() || s_[i_] != '(') fail("it must begin with \"(\"");
        ++i_;
        int top = -1;  // last top-level group
        list(1, top);
        if (at_end() || s_[i_] != ')') fail("unbalanced parentheses");
        ++i_;
        skip_blanks();
        if (!at_end()) fail("text after the closing parenthesis");
        Node stop;
        stop.op = Op::Stop;
        l_.nodes.push_back(stop);
        // A reused layout restarts at its last top-level group, count included: "(i5,2(a3))" gives
        // Int, Begin, Alpha, End, Stop, and revert is 1. Without a group it restarts at node 0.
        l_.revert = top >= 0 ? top : 0;
        for (std::size_t k = 0; k < l_.nodes.size(); ++k) {
            if (l_.is_data(l_.nodes[k])) {
                l_.has_data = true;
                if (static_cast<int>(k) >= l_.revert) l_.revert_has_data = true;
            }
        }
        plan_int_fields();
    }

    void plan_int_fields() {
        std::uint32_t col = 0;
        for (const Node& n : l_.nodes) {
            if (n.op == Op::Stop) break;
            // An X node carries its count in w, with rep 1, so w alone moves the column.
            if (n.op == Op::Skip) {
                col += static_cast<std::uint32_t>(n.w);
            } else if (n.op == Op::Int && n.w <= 18) {
                for (int r = 0; r < n.rep; ++r) {
                    l_.fields.push_back({col, static_cast<std::uint32_t>(n.w), n.d});
                    col += static_cast<std::uint32_t>(n.w);
                }
            } else {
                l_.fields.clear();
                return;
            }
        }
        // A layout of X alone has no field and does not count as int_only.
        l_.int_only = !l_.fields.empty();
        l_.width = col;
    }

private:
    bool at_end() const { return i_ >= s_.size(); }
    void skip_blanks() {
        while (!at_end() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    [[noreturn]] void fail(const std::string& what) { layout_fault(l_, what); }

    // Needs a character at i_. The cast matters: toupper is undefined for the negative values that
    // code page bytes above 127 take in a signed char.
    char upper() const { return static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_]))); }

    bool digit() const { return !at_end() && s_[i_] >= '0' && s_[i_] <= '9'; }

    // Returns 0 when no digit stands here, so callers test digit() first where a number is
    // required. Blanks between digits are skipped: "1 2" reads as 12. The limit is tested at each
    // digit, so v cannot overflow.
    int number() {
        long v = 0;
        while (true) {
            skip_blanks();
            if (!digit()) break;
            v = v * 10 + (s_[i_] - '0');
            if (v > 100000) fail("number too large");
            ++i_;
        }
        return static_cast<int>(v);
    }

    // Items up to the closing parenthesis of this level. "/" separates
    // items by itself ("(/a/)", "(2i12//)"); a comma may also stand by it.
    void list(int depth, int& top) {
        if (depth > kMaxDepth) fail("groups nested too deeply");
        enum { Start, AfterComma, AfterItem, AfterSlash } state = Start;
        while (true) {
            skip_blanks();
            if (at_end()) fail("unbalanced parentheses");
            char c = s_[i_];
            if (c == ')') {
                // Only a comma makes an item due: "(i5,)" is refused, while "()" and "(i5/)" pass.
                if (state == AfterComma) fail("empty item before \")\"");
                return;
            }
            if (c == ',') {
                if (state == Start || state == AfterComma) fail("empty item before \",\"");
                ++i_;
                state = AfterComma;
                continue;
            }
            if (c == '/') {
                add_slash(1);
                ++i_;
                state = AfterSlash;
                continue;
            }
            // A plain "/" was handled above and needs no comma before it; a counted one such as
            // "2/" starts with a digit and does need it after an item.
            if (state == AfterItem) fail(std::string("a comma is missing before \"") + c + "\"");
            state = item(depth, top) ? AfterSlash : AfterItem;
        }
    }

    // One item; true when it was a counted "/".
    bool item(int depth, int& top) {
        int rep = 1;
        bool counted = false;
        if (digit()) {
            rep = number();
            counted = true;
            if (rep < 1) fail("a count must be at least 1");
        }
        skip_blanks();
        if (at_end()) fail("unfinished item");
        char c = upper();
        if (c == '(') {
            ++i_;
            int begin = static_cast<int>(l_.nodes.size());
            Node b;
            b.op = Op::Begin;
            b.rep = rep;
            l_.nodes.push_back(b);
            int inner_top = -1;
            list(depth + 1, inner_top);
            // The inner list returns with i_ still on the parenthesis that ended it.
            ++i_;  // ')'
            Node e;
            e.op = Op::End;
            e.jump = begin;
            l_.nodes.push_back(e);
            // The Begin node is reached by index, as the nodes added inside the group may have
            // moved the vector's storage.
            l_.nodes[begin].jump = static_cast<int>(l_.nodes.size()) - 1;
            if (depth == 1) top = begin;
            return false;
        }
        if (c == '/') {
            ++i_;
            add_slash(rep);
            return true;
        }
        if (c == '\'' || c == '"') {
            std::string lit = quoted(c);
            // A repeated text is unrolled into one node per copy, so a Lit node keeps rep at 1.
            for (int k = 0; k < rep; ++k) add_lit(lit);
            return false;
        }
        if (c == 'H') {
            if (!counted) fail("H needs a count");
            ++i_;
            // The count is in bytes of the code page text, one per character, taken as they stand:
            // blanks, quotes and parentheses included.
            if (i_ + rep > s_.size()) fail("H runs past the end");
            add_lit(s_.substr(i_, rep));
            i_ += rep;
            return false;
        }
        ++i_;
        Node n;
        n.rep = rep;
        switch (c) {
            case 'I':
                n.op = Op::Int;
                n.w = width(true);
                // Without a point d stays -1, which means no minimum of digits.
                if (dot()) n.d = number();
                break;
            case 'Z':
                n.op = Op::Hex;
                n.w = width(true);
                break;
            case 'F':
                n.op = Op::Fixed;
                n.w = width(true);
                if (!dot()) fail("F needs w.d");
                n.d = number();
                break;
            case 'E':
                n.op = Op::Exp;
                n.w = width(true);
                if (!dot()) fail("E needs w.d");
                n.d = number();
                if (n.d < 1) fail("E needs at least one digit");
                break;
            case 'A':
                n.op = Op::Alpha;
                skip_blanks();
                n.w = digit() ? width(true) : -1;
                break;
            case 'X':
                n.op = Op::Skip;
                // The count becomes the width: "3X" is one skip of 3 columns, and "X" alone skips
                // 1.
                n.w = rep;
                n.rep = 1;
                break;
            case 'T':
                if (counted) fail("T takes no count");
                n.op = Op::Tab;
                n.w = width(true);
                break;
            case 'B':
                skip_blanks();
                if (at_end() || upper() != 'N') fail("unknown descriptor B");
                ++i_;
                return false;  // blanks in numbers are always ignored
            default:
                // i_ is already past the letter, hence the index one back, which shows it in its
                // original case.
                fail(std::string("unknown descriptor \"") + s_[i_ - 1] + "\"");
        }
        l_.nodes.push_back(n);
        return false;
    }

    int width(bool required) {
        skip_blanks();
        if (!digit()) {
            if (required) fail("a width is missing");
            return 0;
        }
        int w = number();
        if (w < 1) fail("a width must be at least 1");
        return w;
    }

    // Consumes the point and stops on the first digit after it, so the number() that follows
    // cannot take missing digits for 0.
    bool dot() {
        skip_blanks();
        if (!at_end() && s_[i_] == '.') {
            ++i_;
            skip_blanks();
            if (!digit()) fail("digits are missing after \".\"");
            return true;
        }
        return false;
    }

    // A doubled quote stands for one and does not end the text: 'l''an' gives l'an. The other kind
    // of quote needs no doubling.
    std::string quoted(char q) {
        ++i_;
        std::string out;
        while (true) {
            if (at_end()) fail("unfinished quoted text");
            if (s_[i_] == q) {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                    out += q;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return out;
            }
            out += s_[i_++];
        }
    }

    void add_slash(int rep) {
        Node n;
        n.op = Op::Slash;
        n.rep = rep;
        l_.nodes.push_back(n);
    }

    // Literal bytes wait in pool_ because s_ refers to the layout's text: appending there now
    // would move the end that at_end() tests. The offset already counts from where the pool will
    // land: with 10 bytes of text and 3 in the pool, the next literal is at 13.
    void add_lit(const std::string& lit) {
        Node n;
        n.op = Op::Lit;
        n.lit = static_cast<std::uint32_t>(l_.text.size() + pool_.size());
        n.lit_len = static_cast<std::uint32_t>(lit.size());
        pool_ += lit;
        l_.nodes.push_back(n);
    }

public:
    std::string pool_;  // literal bytes, appended to the text after parsing

private:
    Layout& l_;
    const std::string& s_;
    std::size_t i_ = 0;
};

// The text must be set before parsing and stay unchanged until the pool is appended, or the
// literal offsets would be wrong.
std::unique_ptr<Layout> parse(std::string_view source) {
    auto l = std::make_unique<Layout>();
    l->source.assign(source);
    l->text = cp1252::from_source(source);
    Parser p(*l);
    p.parse();
    l->text += p.pool_;
    return l;
}

// Entries are never removed and each layout has its own allocation, so references and pointers to
// one stay valid when the map grows.
std::unordered_map<std::string, std::unique_ptr<Layout>>& all_layouts() {
    static std::unordered_map<std::string, std::unique_ptr<Layout>> all;
    return all;
}

}  // namespace

// The size goes with the mask 255 in both lookups. Layouts that share a slot replace each other
// there, but stay in the map.
LayoutSlot g_layout_slots[256];

const Layout& compiled_slow(std::string_view layout) {
    auto& all = all_layouts();
    std::string key(layout);
    auto it = all.find(key);
    // parse runs before the insertion, so a malformed layout throws without leaving an entry, and
    // throws again at the next call.
    if (it == all.end()) it = all.emplace(key, parse(layout)).first;
    // Must stay the same computation as in compiled(), or the slot filled here would not be the
    // one it looks at.
    auto h = (reinterpret_cast<std::uintptr_t>(layout.data()) >> 3) ^ layout.size();
    LayoutSlot& s = g_layout_slots[h & 255];
    s.ptr = layout.data();
    s.len = layout.size();
    // Points to the map's copy, not the caller's bytes: the comparison in compiled() can then
    // notice that another text now lies at the same address.
    s.text = it->second->source.data();
    s.layout = it->second.get();
    return *s.layout;
}

}  // namespace io::detail
