// Where the lines of Tvr_D3 go: the console, the report and the listing
// "D3_CAH". A routine writes what it did in the order it happens; a test
// that only looks at numbers turns the outputs off.
#pragma once

#include <climits>
#include <string_view>

#include "stages/common/recio.h"

namespace d3 {

inline constexpr int kNoUnit = INT_MIN;

struct Out {
    int console = io::Console;
    int report = kNoUnit;
    int listing = kNoUnit;

    static Out off() { return Out{kNoUnit, kNoUnit, kNoUnit}; }

    template <class... T>
    void con(std::string_view layout, const T&... items) const {
        if (console != kNoUnit) io::write(console, layout, items...);
    }
    template <class... T>
    void rep(std::string_view layout, const T&... items) const {
        if (report != kNoUnit) io::write(report, layout, items...);
    }
    template <class... T>
    void lst(std::string_view layout, const T&... items) const {
        if (listing != kNoUnit) io::write(listing, layout, items...);
    }
    // Free layout.
    template <class... T>
    void con_free(const T&... items) const {
        if (console != kNoUnit) io::write_list(console, items...);
    }
    template <class... T>
    void rep_free(const T&... items) const {
        if (report != kNoUnit) io::write_list(report, items...);
    }
    template <class... T>
    void lst_free(const T&... items) const {
        if (listing != kNoUnit) io::write_list(listing, items...);
    }
    // An empty console line.
    void con_blank() const { con("(a)", ""); }
};

}  // namespace d3
