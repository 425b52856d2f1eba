// Where the lines of the correspondence analysis go: the console, the
// listing "C3_AFC." and the report. A routine that computes also tells
// what it did, in the order the lines run; a test that only looks at the
// numbers turns every stream off.
#pragma once

#include <climits>
#include <string_view>

#include "stages/common/recio.h"
#include "stages/common/stage.h"

namespace c3 {

inline constexpr int kNoUnit = INT_MIN;

struct Out {
    int console = io::Console;
    int listing = kNoUnit;
    int report = kNoUnit;

    static Out off() { return Out{kNoUnit, kNoUnit, kNoUnit}; }

    template <class... T>
    void con(std::string_view layout, const T&... items) const {
        if (console != kNoUnit) io::write(console, layout, items...);
    }
    template <class... T>
    void lst(std::string_view layout, const T&... items) const {
        if (listing != kNoUnit) io::write(listing, layout, items...);
    }
    template <class... T>
    void rap(std::string_view layout, const T&... items) const {
        if (report != kNoUnit) io::write(report, layout, items...);
    }
    // Free layout.
    template <class... T>
    void con_free(const T&... items) const {
        if (console != kNoUnit) io::write_list(console, items...);
    }
    template <class... T>
    void lst_free(const T&... items) const {
        if (listing != kNoUnit) io::write_list(listing, items...);
    }
    template <class... T>
    void rap_free(const T&... items) const {
        if (report != kNoUnit) io::write_list(report, items...);
    }
};

// Every stop of Tvr_C3's own routines carries the marker "C3#".
[[noreturn]] inline void stop(tvr::TextArg message) { tvr::S_ARRET(message, "C3#"); }

}  // namespace c3
