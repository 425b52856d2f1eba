// Dates and times as the stages write them.
#pragma once

#include <optional>
#include <string>

namespace io {

struct Date {
    int day = 1, month = 1, year = 2000;  // year in full
};
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};
struct DateTime {
    Date date;
    TimeOfDay time;
};

// The local date and time of day.
DateTime now();
Date today();
TimeOfDay time_of_day();

// Makes now() return a fixed value (tests); nullopt restores the clock.
void set_fixed_now(std::optional<DateTime> fixed);

// "dd/mm/yy", each field I2 (a one-digit value has a blank in front; the
// year as its last two digits: 2005 gives " 5").
std::string date_text(const Date& d);
// "hh:mm:ss", zeros in front.
std::string time_text(const TimeOfDay& t);
// Hours × 3600 + minutes × 60 + seconds.
int seconds_of_day(const TimeOfDay& t);
// end − start, with 86400 added to a negative difference (a run that
// passes midnight once).
int elapsed_seconds(int start, int end);

}  // namespace io
