// Where the lines of a stage's routines go: the console, a listing, the
// report, the screen (the program's own output, not redirected in batch
// mode). A routine that computes also tells what it did, line by line, in
// the order the lines run; a test that only looks at the numbers turns
// every output off.
#pragma once

#include <climits>
#include <string_view>

#include "stages/common/recio.h"

namespace tvr {

// An output that is off.
inline constexpr int kNoUnit = INT_MIN;

struct Out {
    int console = io::Console;
    int listing = kNoUnit;
    int report = kNoUnit;
    int screen = io::Terminal;

    static Out off() { return Out{kNoUnit, kNoUnit, kNoUnit, kNoUnit}; }

    template <class... T>
    void con(std::string_view layout, const T&... items) const {
        to(console, layout, items...);
    }
    template <class... T>
    void lst(std::string_view layout, const T&... items) const {
        to(listing, layout, items...);
    }
    template <class... T>
    void rap(std::string_view layout, const T&... items) const {
        to(report, layout, items...);
    }
    template <class... T>
    void scr(std::string_view layout, const T&... items) const {
        to(screen, layout, items...);
    }
    template <class... T>
    void both(std::string_view layout, const T&... items) const {
        con(layout, items...);
        lst(layout, items...);
    }
    // Free layout.
    template <class... T>
    void con_free(const T&... items) const {
        to_free(console, items...);
    }
    template <class... T>
    void lst_free(const T&... items) const {
        to_free(listing, items...);
    }
    template <class... T>
    void rap_free(const T&... items) const {
        to_free(report, items...);
    }
    template <class... T>
    void scr_free(const T&... items) const {
        to_free(screen, items...);
    }
    template <class... T>
    void both_free(const T&... items) const {
        con_free(items...);
        lst_free(items...);
    }
    // An empty line.
    void con_empty() const { con("(a)", ""); }
    void lst_empty() const { lst("(a)", ""); }

private:
    template <class... T>
    static void to(int unit, std::string_view layout, const T&... items) {
        if (unit != kNoUnit) io::write(unit, layout, items...);
    }
    template <class... T>
    static void to_free(int unit, const T&... items) {
        if (unit != kNoUnit) io::write_list(unit, items...);
    }
};

}  // namespace tvr
