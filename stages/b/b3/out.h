// Where the lines of one classification go: the console and the listing
// "B3_cdh.". A routine that computes also tells what it did, line by line,
// in the order the lines run; a test that only looks at the numbers turns
// both off.
#pragma once

#include <climits>
#include <string_view>

#include "stages/common/recio.h"

namespace b3 {

inline constexpr int no_unit = INT_MIN;

struct Out {
    int console = io::Console;
    int listing = no_unit;

    static Out off() { return Out{no_unit, no_unit}; }

    template <class... T>
    void con(std::string_view layout, const T&... items) const {
        if (console != no_unit) io::write(console, layout, items...);
    }
    template <class... T>
    void lst(std::string_view layout, const T&... items) const {
        if (listing != no_unit) io::write(listing, layout, items...);
    }
    template <class... T>
    void both(std::string_view layout, const T&... items) const {
        con(layout, items...);
        lst(layout, items...);
    }
    // Free layout.
    template <class... T>
    void con_free(const T&... items) const {
        if (console != no_unit) io::write_list(console, items...);
    }
    template <class... T>
    void lst_free(const T&... items) const {
        if (listing != no_unit) io::write_list(listing, items...);
    }
    template <class... T>
    void both_free(const T&... items) const {
        con_free(items...);
        lst_free(items...);
    }
};

}  // namespace b3
