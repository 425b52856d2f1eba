#include "stages/b/b1/bsort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "stages/b/b1/filter.h"
#include "stages/b/b1/records.h"
#include "stages/common/stage.h"
#include "stages/common/recio.h"
#include "stages/common/units.h"

namespace b1 {

namespace {

constexpr int kMaxFa = max_uce_analysed;
constexpr int kMaxR = max_uce_items;
constexpr int kPairBase = 2000;

[[noreturn]] void bad_item(const Uce& u, int place, int value) {
    io::write_list(io::Terminal, u.stc, place, value, u.r());
    io::write(io::Terminal, "(3H ->,(1x,10i4))", u.items);
    tvr::stop("### B1: BSORT: Erreur dans KIDO(boucle 10)");
}

// " proc. BSORT -nuce=" and -n, laid as the list write lays a text and an
// integer after it (right-aligned in the style's width), and sent to the
// screen as it sends a line. Made here rather than by the general list
// writer: the screen takes this line for most selected u.c.e., hundreds of
// thousands of times on a large corpus.
void write_nuce_line(io::detail::Unit& screen, int n) {
    constexpr std::string_view kText = " proc. BSORT -nuce=";
    const int width = io::list_style() == io::ListStyle::Columns12 ? 12 : 11;
    char line[kText.size() + 12];
    std::memcpy(line, kText.data(), kText.size());
    put_field(line + kText.size(), width, -n);  // an int's digits and sign fit 11 columns
    io::detail::flush_console_on_standard_output();
    screen.put_record(std::string_view(line, kText.size() + static_cast<std::size_t>(width)));
}

// The pairs of consecutive words of each phrase (a run of items ending with
// a separator), words without a line of "B1_DICB" skipped.
void write_pairs(B1Tables& t, const Uce& u, int n) {
    // The lines of the phrase so far; kept from call to call (one
    // allocation for the stage), never more than the items of a u.c.e.
    static std::vector<int> phrase;
    if (phrase.size() < u.items.size()) phrase.resize(u.items.size());
    int* const words = phrase.data();
    std::size_t count = 0;
    io::detail::Unit& screen = io::detail::terminal_output();
    for (int k = u.s; k < u.r(); ++k) {
        const int item = u.items[static_cast<std::size_t>(k)];
        if (item >= 1 && item <= 9) {
            if (count >= 2) {
                if (t.write_messages) write_nuce_line(screen, n);
                if (t.write_files) write_pair_records(units::kCple, -n, std::span<const int>(words, count), kPairBase);
                t.counters.pairs += static_cast<int>(count) - 1;
            }
            count = 0;
        } else if (const int line = t.is[static_cast<std::size_t>(item)]; line > 0) {
            words[count++] = line;
        }
    }
}

}  // namespace

bool BSORT(B1Tables& t, Uce& u, Mode mode, int b15, int b16) {
    const int r = u.r();
    if (u.counted > r || u.counted_s != u.s) u.counted = 0;
    if (u.counted == 0) {
        u.occ = u.fa = u.sum = 0;
        u.counted_s = u.s;
    }
    for (int k = u.counted; k < r; ++k) {
        const int item = u.items[static_cast<std::size_t>(k)];
        if (item < 1 || item > max_forms) bad_item(u, k + 1, item);
        if (k >= u.s && item >= 10) ++u.occ;
        const int line = t.is[static_cast<std::size_t>(item)];
        if (line >= 1 && line <= t.na) ++u.fa;
        if (line > 0 && t.mark[static_cast<std::size_t>(line)]) ++u.sum;
    }
    u.counted = r;
    const int occ = u.occ, fa = u.fa, sum = u.sum;
    const int last = r > 0 ? u.items.back() : 0;
    const bool long_enough = occ >= b16 && last >= b15;
    if (mode == Mode::StcEnd && last < 9 && fa < kMaxFa && r < kMaxR && !long_enough) return false;
    if (r == u.s) return false;

    ++t.counters.counted;
    if (!filter_selects(t.filter, sum, fa)) {
        u.items.resize(static_cast<std::size_t>(u.s));
        u.counted = 0;
        u.first_stc = 0;
        return true;
    }
    Counters& c = t.counters;
    const int n = ++c.selected;
    c.sum_fa += fa;
    c.largest_fa = std::max(c.largest_fa, fa);
    c.largest_r = std::max(c.largest_r, r);
    const Closing why = mode == Mode::UciEnd ? Closing::TextEnd
                        : long_enough             ? Closing::Length
                        : fa >= kMaxFa            ? Closing::Analysed
                        : r >= kMaxR              ? Closing::Items
                        : last == 9               ? Closing::Dollar
                        : last >= 10              ? Closing::WordEnd
                                                  : Closing::Length;
    ++c.closed_by[static_cast<std::size_t>(why)];

    if (t.write_files) {
        const std::array<int, 3> head{u.ordinal, n, r};
        write_ints(units::kDonn, 5, {head, u.items});
        static constexpr std::array<int, 8> kTuceWidths{5, 5, 8, 5, 5, 4, 4, 2};
        write_fields(units::kTuce, "(2i5,i8,2i5,2i4,i2)", kTuceWidths,
                     std::array{n, u.ordinal, u.uci, u.first_stc, u.stc, fa, occ, last >= 1 && last <= 9 ? last : 0});
        for (int item : u.items)
            ++t.occurrences[static_cast<std::size_t>(t.is[static_cast<std::size_t>(item)])];
    }
    u.first_stc = 0;
    if (r > u.s + 1) write_pairs(t, u, n);
    u.items.resize(static_cast<std::size_t>(u.s));
    u.counted = 0;
    return true;
}

}  // namespace b1
