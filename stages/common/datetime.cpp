/*
 * Supplies the clock and its fixed-width texts; today() and time_of_day() go through now(), so a
 * fixed value governs them too.
 */
#include "datetime.h"

#include <cstdio>
#include <ctime>

namespace io {
namespace {
std::optional<DateTime> g_fixed;
}

DateTime now() {
    if (g_fixed) return *g_fixed;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    DateTime d;
    // `tm_mon` counts from 0 and `tm_year` from 1900.
    d.date = {tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900};
    d.time = {tm.tm_hour, tm.tm_min, tm.tm_sec};
    return d;
}

// Two separate calls can fall on either side of midnight; a matching pair needs one now().
Date today() { return now().date; }
TimeOfDay time_of_day() { return now().time; }

void set_fixed_now(std::optional<DateTime> fixed) { g_fixed = fixed; }

std::string date_text(const Date& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2d/%2d/%2d", d.day % 100, d.month % 100, d.year % 100);
    return buf;
}

std::string time_text(const TimeOfDay& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

int seconds_of_day(const TimeOfDay& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

int elapsed_seconds(int start, int end) {
    int d = end - start;
    // From 86390 to 10 the difference is -86380, which gives 20 seconds.
    return d < 0 ? d + 86400 : d;
}

}  // namespace io
